// The browser checker (build-web/terasovje-checker.html) in headless Chromium, opened as a
// file: files chosen through its pickers; for a table of cases (valid, every family of failure,
// a file that cannot be read) the report it lets the contestant download is byte for byte the
// native evaluator's, and the failure is marked on the same elements as on vzm-view's page;
// no request leaves the page; the language switch is remembered; files dropped on the page and
// another entry chosen; the page served over HTTP fetches nothing but itself.
//
// Environment: VZM_PAGE (the page), VZM_EVALUATOR, VZM_VIEW (native binaries).
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {
  FAMILIES, need, native, verdictOf, launch, withServedPage, openPage, choose, waitDone, rowOf, downloaded,
  failureMarks, hoverCell,
} = require("./checker_common.js");

const CASES = path.join(__dirname, "..", "e2e", "cases");


// Both ways the worker reads files: waiting on a reader worker (where the browser can suspend
// WebAssembly, as Chromium can), and synchronously, as elsewhere.
for (const reads of ["streamed", "sync"]) {
  test(`every family of failure: the downloaded report is the evaluator's, the marks vzm-view's` +
    ` (${reads} reads)`,
    async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-families-"));
      const browser = await launch(dir);
      try {
        const query = reads === "sync" ? "?reads=sync" : "";
        const { page, requests, errors } = await openPage(browser, query);
        for (const name of FAMILIES) {
          const caseDir = path.join(dir, name);
          fs.mkdirSync(caseDir);
          const input = path.join(caseDir, "input.txt");
          const submission = path.join(caseDir, name + ".txt");
          fs.copyFileSync(path.join(CASES, name, "input.txt"), input);
          fs.copyFileSync(path.join(CASES, name, "submission.txt"), submission);
          const expected = native(input, submission, caseDir);

          await choose(page, "#submission-files", [submission]);
          await choose(page, "#input-file", [input]);
          await waitDone(page);
          const row = await rowOf(page, name + ".txt");
          assert.equal(row.verdict, verdictOf(expected), name);
          assert.deepEqual(await downloaded(page, row.href), expected, name);
          assert.equal((await page.evaluate(() => window.checkerTiming())).rows[0].reads,
            reads === "streamed" ? "suspending" : "sync", name);

          // The picture: the same failure marks as vzm-view's page of the same files.
          await page.click(`tr[data-file="${name}.txt"] td.file`);
          await page.waitForFunction((n) =>
            /** @type {HTMLElement} */ (document.getElementById("detail-title")).textContent === n
            && document.querySelector("#picture #report"), {}, name + ".txt");
          const viewPage = path.join(caseDir, "view.html");
          execFileSync(need("VZM_VIEW"), [input, submission, "-o", viewPage]);
          const inPicture = await failureMarks(page, "#picture");
          const view = await browser.newPage();
          await view.goto("file://" + viewPage);
          const inView = await failureMarks(view, "body");
          await view.close();
          assert.deepEqual(inPicture, inView, name);
          assert.equal(inPicture.length > 0,
            /_fails_(184|185|215|219|178|180|58|64)(_|$)/.test(name),
            name);
          // The report as vzm-view shows it.
          assert.equal(await page.$eval("#picture #report", (e) => e.textContent),
            /** @type {RegExpMatchArray} */ (
              fs.readFileSync(viewPage, "utf8").match(/<pre id="report">([^<]*)<\/pre>/))[1]
              .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"")
              .replace(/&#39;/g, "'").replace(/&amp;/g, "&"), name);
        }
        const outside = requests.filter((u) => !/^(file|data|blob):/.test(u));
        assert.deepEqual(outside, []);
        assert.ok(requests.some((u) => u.startsWith("file:")));
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
}

test("a folder of submissions, a reference, a file that can no longer be read, hover, saving",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-folder-"));
    const examples = path.join(__dirname, "..", "..", "examples");
    const folder = path.join(dir, "S");
    fs.mkdirSync(folder);
    const input = path.join(dir, "input.txt");
    fs.copyFileSync(path.join(examples, "input.txt"), input);
    // Test case 1 in 8 unit boxes (the bundled valid submission has 5), test case 2 in 1 box.
    const valid = fs.readFileSync(path.join(examples, "submission.txt"), "utf8");
    const eight = "123456\nTerasovje\n1\n1 2 3\n0 4 5\n0 6 7\n0 8 0\n" +
      valid.slice(valid.indexOf("\n2\n") + 1);
    fs.writeFileSync(path.join(folder, "a-eight.txt"), eight);
    fs.copyFileSync(path.join(examples, "failing-submission.txt"), path.join(folder, "b-219.txt"));
    fs.writeFileSync(path.join(folder, "c-gone.txt"), "123456\nTerasovje\n");
    fs.writeFileSync(path.join(folder, "d-one.txt"), "123456\nTerasovje\n1\n1 2 3\n0 4 5\n0 6 7\n0 8 0\n");
    const browser = await launch(dir);
    try {
      const { page, requests, errors } = await openPage(browser);
      const client = await page.createCDPSession();
      const downloads = path.join(dir, "downloads");
      fs.mkdirSync(downloads);
      await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

      await choose(page, "#submission-folder", [folder]);
      // Chosen (the browser takes its size and time), then gone from the disk before it is
      // read: the browser can no longer read it.
      await page.waitForFunction(
        () => /** @type {FileList} */ (/** @type {HTMLInputElement} */ (
          document.querySelector("#submission-folder")).files).length === 4);
      assert.equal(await page.$eval("#submission-folder", (i) => Array.from(i.files,
        (f) => f.size).length), 4);
      fs.rmSync(path.join(folder, "c-gone.txt"));
      await choose(page, "#input-file", [input]);
      await waitDone(page);
      const files = await page.$$eval("#results tbody tr", (trs) => trs.map((tr) => tr.dataset.file));
      assert.deepEqual(files, ["S/a-eight.txt", "S/b-219.txt", "S/c-gone.txt", "S/d-one.txt"]);
      const eightRow = await rowOf(page, "S/a-eight.txt");
      assert.equal(eightRow.verdict, "OK");
      // The reference is the best of the files chosen: 8 boxes for test case 1, 1 for test 2.
      assert.deepEqual(eightRow.cells.slice(3, 6), ["8 (1.000)", "1 (1.000)", "2.000"]);
      assert.deepEqual((await rowOf(page, "S/d-one.txt")).cells.slice(3, 6),
        ["8 (1.000)", "", "1.000"]);
      const gone = await rowOf(page, "S/c-gone.txt");
      assert.equal(gone.verdict, "unreadable");
      assert.deepEqual(await downloaded(page, gone.href),
        native(input, path.join(dir, "missing.txt"), dir));
      const failing = await rowOf(page, "S/b-219.txt");
      assert.equal(failing.verdict, "219");
      assert.deepEqual(await downloaded(page, failing.href),
        native(input, path.join(examples, "failing-submission.txt"), dir));

      // The bundled valid submission as the reference: 5 boxes for test case 1.
      await choose(page, "#reference-file", [path.join(examples, "submission.txt")]);
      await waitDone(page);
      assert.deepEqual((await rowOf(page, "S/a-eight.txt")).cells.slice(3, 6),
        ["8 (0.625)", "1 (1.000)", "1.625"]);
      assert.match(await page.$eval("#reference-line", (p) => p.textContent), /submission\.txt/);

      // The failing row's picture: hover over the failing box's cell tells its box.
      await page.click('tr[data-file="S/b-219.txt"] td.file');
      await page.waitForSelector("#picture svg.slice");
      await hoverCell(page, 3, 1, 1);
      assert.equal(await page.$eval("#hover-info", (e) => e.textContent),
        "celica (3, 1, 1): oznaka 3; kvader [3..3, 1..1, 1..2], velikost 1 * 1 * 2");

      // Saved as SVG and PNG.
      await page.click("#save-svg");
      await page.click("#save-png");
      const saved = async (ext) => {
        for (let i = 0; i < 100; i++) {
          const hit = fs.readdirSync(downloads).find((f) => f.endsWith("." + ext));
          if (hit) return fs.readFileSync(path.join(downloads, hit));
          await new Promise((r) => setTimeout(r, 100));
        }
        throw new Error("no ." + ext + " saved");
      };
      const svg = (await saved("svg")).toString("utf8");
      assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
      assert.match(svg, /class="failure/);
      const png = await saved("png");
      assert.deepEqual(png.subarray(1, 4), Buffer.from("PNG"));
      const outside = requests.filter((u) => !/^(file|data|blob):/.test(u));
      assert.deepEqual(outside, []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

// The page's evaluation worker, once its module is ready (the one that shows its module to tests
// as `checkerModule`, web/worker/main.js).
async function evaluationWorker(page) {
  for (let tries = 0; tries < 200; tries++) {
    for (const w of page.workers()) {
      try {
        if (await w.evaluate(() => self.checkerModule !== undefined &&
            self.checkerModule.then(() => true))) {
          return w;
        }
      } catch (e) { /* a worker gone or not yet started */ }
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error("no evaluation worker");
}

test("the module failing on a file, and the worker dying: that row is unexpected, the rest goes on",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-failing-"));
    const examples = path.join(__dirname, "..", "..", "examples");
    const input = path.join(examples, "input.txt");
    const files = ["a.txt", "b.txt", "c.txt", "d.txt"].map((name) => {
      fs.copyFileSync(path.join(examples, "submission.txt"), path.join(dir, name));
      return path.join(dir, name);
    });
    const valid = native(input, files[0], dir);
    const unexpected = fs.readFileSync(
      path.join(CASES, "memory_grid_allocation_fails", "expected.txt"));
    const browser = await launch(dir);
    try {
      const { page, errors } = await openPage(browser);
      // The first worker's module traps on b.txt (as on a fault of the module); the worker that
      // replaces it dies on d.txt (an error nothing catches).
      await (await evaluationWorker(page)).evaluate(async () => {
        const M = await self.checkerModule;
        const run = M.entries.vzm_evaluate;
        M.entries.vzm_evaluate = (at, name) => (M.UTF8ToString(name) === "b.txt"
          ? Promise.reject(new WebAssembly.RuntimeError("unreachable")) : run(at, name));
      });
      await choose(page, "#input-file", [input]);
      await choose(page, "#submission-files", files.slice(0, 3));
      await waitDone(page);
      const verdicts = async () => page.$$eval("#results tbody tr",
        (trs) => trs.map((tr) => tr.dataset.file + " " + tr.dataset.verdict).sort());
      assert.deepEqual(await verdicts(), ["a.txt OK", "b.txt unexpected", "c.txt OK"]);
      assert.deepEqual(await downloaded(page, (await rowOf(page, "b.txt")).href), unexpected);
      assert.deepEqual(await downloaded(page, (await rowOf(page, "c.txt")).href), valid);
      // The scores count every row, whichever worker found it: the failed one scores 0.
      const totals = async () => page.$$eval("#results tbody tr",
        (trs) => trs.map((tr) => tr.dataset.file + " " + tr.querySelector("td.total").textContent)
          .sort());
      assert.deepEqual(await totals(), ["a.txt 2.000", "b.txt 0.000", "c.txt 2.000"]);

      await (await evaluationWorker(page)).evaluate(async () => {
        const M = await self.checkerModule;
        const run = M.entries.vzm_evaluate;
        M.entries.vzm_evaluate = (at, name) => (M.UTF8ToString(name) === "d.txt"
          ? new Promise(() => setTimeout(() => { throw new Error("the worker dies"); }))
          : run(at, name));
      });
      await choose(page, "#submission-files", [files[3], files[0]]);
      await waitDone(page);
      assert.deepEqual(await verdicts(), ["a.txt OK", "d.txt unexpected"]);
      assert.deepEqual(await downloaded(page, (await rowOf(page, "d.txt")).href), unexpected);
      assert.deepEqual(await downloaded(page, (await rowOf(page, "a.txt")).href), valid);
      assert.deepEqual(await totals(), ["a.txt 2.000", "d.txt 0.000"]);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

test("the language: Slovene first, English chosen and remembered; the report stays as it is",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-language-"));
    const examples = path.join(__dirname, "..", "..", "examples");
    const browser = await launch(dir);
    try {
      const { page } = await openPage(browser);
      const heading = () => page.$eval("h1", (h) => h.textContent);
      assert.equal(await page.$eval("html", (h) => h.lang), "sl");
      assert.equal(await heading(), "Terasovje: preverjanje oddaje");
      await choose(page, "#submission-files", [path.join(examples, "failing-submission.txt")]);
      await choose(page, "#input-file", [path.join(examples, "input.txt")]);
      await waitDone(page);
      await page.click('tr[data-file="failing-submission.txt"] td.file');
      await page.waitForSelector("#picture #what");
      const report = await page.$eval("#picture #report", (e) => e.textContent);
      assert.match(await page.$eval("#picture #what", (e) => e.textContent), /^Kvader 3/);

      await page.select("#language", "en");
      assert.equal(await page.$eval("html", (h) => h.lang), "en");
      assert.equal(await heading(), "Terasovje: checking a submission");
      assert.equal(await page.$eval("#results thead th", (th) => th.textContent), "file");
      await page.waitForFunction(() => /^Box 3/.test(
        (document.querySelector("#picture #what") || {}).textContent || ""));
      assert.equal(await page.$eval("#picture #report", (e) => e.textContent), report);

      await page.reload();
      assert.equal(await heading(), "Terasovje: checking a submission");
      await page.select("#language", "sl");
      assert.equal(await heading(), "Terasovje: preverjanje oddaje");
    } finally {
      await browser.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

test("files dropped on the page; another entry of a submission chosen", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-drop-"));
  const examples = path.join(__dirname, "..", "..", "examples");
  const browser = await launch(dir);
  try {
    const { page, errors } = await openPage(browser);
    const files = {
      "input.txt": fs.readFileSync(path.join(examples, "input.txt"), "latin1"),
      "mine.txt": fs.readFileSync(path.join(examples, "submission.txt"), "latin1"),
    };
    // A drop of two files: the one named input is the input, the other a submission.
    await page.evaluate((contents) => {
      const transfer = new DataTransfer();
      for (const [name, text] of Object.entries(contents)) {
        transfer.items.add(new File([text], name, { type: "text/plain" }));
      }
      const area = /** @type {HTMLElement} */ (document.getElementById("choose"));
      area.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true,
        cancelable: true }));
      area.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true,
        cancelable: true }));
    }, files);
    await waitDone(page);
    const row = await rowOf(page, "mine.txt");
    assert.equal(row.verdict, "OK");
    assert.deepEqual(await downloaded(page, row.href),
      native(path.join(examples, "input.txt"), path.join(examples, "submission.txt"), dir));

    // Entry 1 by default, then entry 2 (test case 2, 2 x 2 x 3 cells, one box).
    await page.click('tr[data-file="mine.txt"] td.file');
    await page.waitForSelector("#picture #shown");
    assert.match(await page.$eval("#picture #shown", (p) => p.textContent),
      /^Prikazano: vnos 1 oddaje, testni primer 1;/);
    await page.$eval("#entry", (input) => {
      input.value = "2";
      input.dispatchEvent(new Event("change"));
    });
    await page.waitForFunction(() => /vnos 2 oddaje, testni primer 2 /.test(
      (document.querySelector("#picture #shown") || {}).textContent || ""));
    assert.deepEqual(await page.$$eval("#picture svg.slice", (s) => s.map((e) => e.dataset.z)),
      ["1", "2", "3"]);
    assert.equal(await page.$eval("#entry-count", (e) => e.textContent), "od 2");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("served from a static web host: the page alone is fetched, the rest stays in it", async () => {
  const examples = path.join(__dirname, "..", "..", "examples");
  await withServedPage("checker-http-", launch, async (browser, url) => {
    const page = await browser.newPage();
    const requests = [];
    page.on("request", (r) => requests.push(r.url()));
    await page.goto(url, { waitUntil: "load" });
    await choose(page, "#submission-files", [path.join(examples, "failing-submission.txt")]);
    await choose(page, "#input-file", [path.join(examples, "input.txt")]);
    await waitDone(page);
    assert.equal((await rowOf(page, "failing-submission.txt")).verdict, "219");
    assert.deepEqual(requests.filter((u) => !/^(data|blob):/.test(u)), [url]);
  });
});
