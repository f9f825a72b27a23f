// The batch's HTML page in headless Chromium: every row is there with its failure line, a click
// on a header sorts the rows by that column (the order checked in the DOM), a failing row links
// to its view page, and nothing a contestant wrote runs as markup.
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

// Test case 1: 3 x 2 (8 unit boxes, or 5 with one 1 x 2 x 2 box); test case 2: one 2 x 2 x 3 box.
const INPUT =
  "Terasovje\n2\n\n1\n3 2\n1 2 2\n0 2 1\n2\n1 1 1\n1 2 2\n\n2\n2 2\n3 3\n3 3\n1\n2 2 3\n";
const FIVE = "1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n";
const EIGHT = "1\n1 2 3\n0 4 5\n0 6 7\n0 8 0\n";
const ONE = "2\n7 7\n7 7\n7 7\n7 7\n7 7\n7 7\n";
const HEAD = "123456\nTerasovje\n";
const SUBMISSIONS = {
  "d-best.txt": HEAD + FIVE + ONE,
  "a-eight.txt": HEAD + EIGHT + ONE,
  "c-half.txt": HEAD + ONE,
  "b-five.txt": HEAD + FIVE,
  "e-219 & <b>.txt": HEAD + "1\n1 2 3\n0 2 4\n0 2 3\n0 2 0\n",
  "f-markup.txt": '<img src=x onerror="window.injected=1">\nTerasovje\n',
  "g-262.txt": HEAD + '<script>window.injected=2</script>\n',
};

function makePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "batch-page-"));
  fs.writeFileSync(path.join(dir, "input.txt"), INPUT);
  fs.mkdirSync(path.join(dir, "S"));
  for (const [name, text] of Object.entries(SUBMISSIONS)) {
    fs.writeFileSync(path.join(dir, "S", name), text);
  }
  fs.mkdirSync(path.join(dir, "out"));
  const batch = /** @type {string} */ (process.env.VZM_BATCH);
  execFileSync(batch, ["input.txt", "S", "S/missing.txt", "--html",
    "out/page.html", "--json", "out.json", "--views", "V"], { cwd: dir });
  const rows = JSON.parse(fs.readFileSync(path.join(dir, "out.json"), "utf8")).rows;
  return { dir, rows };
}

test("the ranking page sorts by a click on any header", async () => {
  const { dir, rows } = makePage();
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: path.join(dir, "profile"),
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    const page = await browser.newPage();
    await page.goto("file://" + path.join(dir, "out", "page.html"), { waitUntil: "load" });
    const table = () => page.$$eval("#ranking tbody tr", (trs) => trs.map((tr) => ({
      failing: tr.classList.contains("failing"),
      cells: Array.from(tr.cells, (td) => td.textContent),
    })));
    const files = async () => (await table()).map((r) => r.cells[1]);
    const byFile = Object.fromEntries(rows.map((r) => [r.file, r]));

    // Every row, in rank order, each with its verdict, boxes and failure line.
    const shown = await table();
    assert.deepEqual(shown.map((r) => r.cells[1]), rows.map((r) => r.file));
    for (const r of shown) {
      const row = byFile[r.cells[1]];
      assert.equal(r.cells[0], String(row.rank));
      assert.equal(r.cells[2], row.contestant);
      assert.equal(r.cells[3], row.verdict);
      assert.equal(r.failing, row.verdict !== "OK", row.file);
      assert.equal(r.cells[r.cells.length - 1], (row.failure ?? "") + (row.view ? " view" : ""));
      row.boxes.forEach((boxes, i) => assert.equal(r.cells[4 + i],
        boxes === null ? "" : String(boxes) + row.scores[i].toFixed(3)));
    }
    assert.ok(rows.filter((r) => r.verdict !== "OK").length >= 4);
    assert.equal(await page.evaluate(() => window.injected), undefined);

    // Each row that failed a check links to its page (relative to the table's folder).
    const links = await page.$$eval("#ranking tbody tr", (trs) => trs.map((tr) => {
      const a = /** @type {HTMLAnchorElement | null} */ (tr.querySelector("a.view"));
      return a ? a.href : null;
    }));
    assert.deepEqual(links, rows.map((r) => (/^[0-9]+$/.test(r.verdict)
      ? "file://" + encodeURI(path.join(dir, r.view)).replace(/#/g, "%23") : null)));

    const headers = await page.$$eval("#ranking thead th", (ths) => ths.map((th) => th.textContent));
    const click = (name) => page.click(`#ranking thead th:nth-child(${headers.indexOf(name) + 1})`);
    const stable = (order, key) => order.slice().sort((a, b) => key(a, b));
    const text = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

    await click("file");
    const ascending = rows.map((r) => r.file).sort(text);
    assert.deepEqual(await files(), ascending);
    await click("file");
    assert.deepEqual(await files(), ascending.slice().reverse());

    // By total, ascending: equal totals keep the order they had (file, descending).
    let before = await files();
    await click("total");
    assert.deepEqual(await files(), stable(before, (a, b) => byFile[a].total - byFile[b].total));
    await click("total");
    before = await files();
    assert.deepEqual(before, stable(before, (a, b) => byFile[b].total - byFile[a].total));

    // By the boxes of test case 1: fewest first, unanswered last in either direction.
    for (const direction of [1, -1]) {
      before = await files();
      await click("1");
      const key = (f) => byFile[f].boxes[0];
      assert.deepEqual(await files(), stable(before, (a, b) => {
        if (key(a) === null || key(b) === null) return Number(key(a) === null) - Number(key(b) === null);
        return direction * (key(a) - key(b));
      }));
    }

    // The first link opens a view page.
    await Promise.all([page.waitForNavigation(), page.click("#ranking tbody a.view")]);
    assert.ok(page.url().startsWith("file://" + path.join(dir, "V") + "/"));
    assert.ok(await page.$eval("body", (body) => body.textContent.includes("Napaka")));
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
