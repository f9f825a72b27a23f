// The browser checker on large files: a run is cancelled while a large submission is read, and
// a generated submission of several hundred MB is evaluated with its progress shown while the
// browser's memory grows by far less than the file (the files are read in buffers or slices).
//
// Environment: VZM_PAGE, VZM_EVALUATOR, VZM_GENERATE (vzm-generate); VZM_BIG_ENTRIES, the
// entries of the large submission (default 100: 689 MB).
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launch, openPage, choose, waitDone, rowOf, downloaded } = require("./checker_common.js");

// Test case 1 of flat-unit (1000 x 1000, a million unit boxes), answered `entries` times.
function bigFiles(dir, entries) {
  execFileSync(process.env.VZM_GENERATE, ["flat-unit", "--tests", "1", path.join(dir, "g")]);
  const input = path.join(dir, "g", "input.txt");
  const one = fs.readFileSync(path.join(dir, "g", "submission.txt"));
  const entry = one.subarray(one.indexOf("Terasovje\n") + "Terasovje\n".length);
  const submission = path.join(dir, "big.txt");
  const fd = fs.openSync(submission, "w");
  fs.writeSync(fd, "123456\nTerasovje\n");
  for (let i = 0; i < entries; i++) fs.writeSync(fd, entry);
  fs.closeSync(fd);
  return { input, submission, bytes: fs.statSync(submission).size };
}

// Memory of the browser and every process it started (kB), from /proc: resident in all, and
// its anonymous part (the processes' own memory, without pages of mapped files).
function treeRss(root) {
  const children = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^[0-9]+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch (e) { /* gone */ }
  }
  const total = { rss: 0, anon: 0, each: {} };
  const walk = (pid) => {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      total.rss += Number((/VmRSS:\s+([0-9]+)/.exec(status) || [0, 0])[1]);
      total.anon += Number((/RssAnon:\s+([0-9]+)/.exec(status) || [0, 0])[1]);
      if (process.env.VZM_MEM_DEBUG) {
        const type = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8")) || [0, "browser"])[1];
        total.each[pid + " " + type] = Number((/RssAnon:\s+([0-9]+)/.exec(status) || [0, 0])[1]);
      }
    } catch (e) { /* gone */ }
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(root);
  return total;
}

test("cancel stops the run; the page goes on with the next files chosen", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-cancel-"));
  const { input, submission } = bigFiles(dir, 30);
  const browser = await launch(dir);
  try {
    const { page, errors } = await openPage(browser);
    await choose(page, "#submission-files", [submission]);
    await choose(page, "#input-file", [input]);
    await page.waitForFunction(() => !document.querySelector("#progress").hidden &&
      document.querySelector("#progress").value > 0, { timeout: 30000 });
    await page.click("#cancel");
    assert.equal(await page.$eval("table#results", (t) => t.dataset.state), "cancelled");
    const row = await page.$eval('tr[data-file="big.txt"]', (tr) => ({
      verdict: tr.hasAttribute("data-verdict"), text: tr.cells[2].textContent,
      link: tr.querySelector("a.report-download") !== null }));
    assert.deepEqual(row, { verdict: false, text: "preklicano", link: false });
    assert.equal(await page.$eval("#cancel", (b) => b.hidden), true);

    // Next: the bundled example, evaluated to the end by the new worker.
    const examples = path.join(__dirname, "..", "..", "examples");
    await choose(page, "#submission-files", [path.join(examples, "submission.txt")]);
    await choose(page, "#input-file", [path.join(examples, "input.txt")]);
    await waitDone(page);
    assert.equal((await rowOf(page, "submission.txt")).verdict, "OK");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Read through the reader worker, the page holds a few buffers of the file at a time: the
// browser's memory grows by far less than an eighth of the file (measured: about 50 MB on
// 689 MB). Read synchronously (where the browser cannot suspend WebAssembly), each slice read
// is left to the garbage collector, which frees them in waves: the growth is that garbage
// (measured: a third to a half of the file), never a copy of the whole file.
for (const [reads, share] of [["streamed", 1 / 8], ["sync", 3 / 4]]) {
  test("a submission of several hundred MB: progress shown, memory far below its size " +
    `(${reads} reads)`,
    async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-big-"));
      const entries = Number(process.env.VZM_BIG_ENTRIES || 100);
      const { input, submission, bytes } = bigFiles(dir, entries);
      const report = path.join(dir, "native.report.txt");
      execFileSync(process.env.VZM_EVALUATOR, ["eval", input, submission, report]);
      const browser = await launch(dir);
      try {
        const { page, errors } = await openPage(browser, reads === "sync" ? "?reads=sync" : "");
        // The input alone first: what stays of it is the task's, not the submission's.
        await choose(page, "#input-file", [input]);
        await page.waitForFunction(() => document.querySelector("#status").textContent !== "");
        await new Promise((r) => setTimeout(r, 500));
        const pid = browser.process().pid;
        const before = treeRss(pid);
        const peak = { ...before };
        const sample = () => {
          const now = treeRss(pid);
          peak.rss = Math.max(peak.rss, now.rss);
          peak.anon = Math.max(peak.anon, now.anon);
          if (process.env.VZM_MEM_DEBUG) console.log(JSON.stringify(now.each));
        };
        const seen = new Set();
        const sampler = setInterval(sample, 100);
        const started = Date.now();
        await choose(page, "#submission-files", [submission]);
        while (await page.$eval("table#results", (t) => t.dataset.state) !== "done") {
          const p = await page.$eval("#progress", (e) => (e.hidden ? 0 : e.value));
          if (p > 0) seen.add(p);
          await new Promise((r) => setTimeout(r, 100));
          assert.ok(Date.now() - started < 300000, "the run takes longer than 5 minutes");
        }
        const seconds = (Date.now() - started) / 1000;
        clearInterval(sampler);
        sample();
        const row = await rowOf(page, "big.txt");
        assert.equal(row.verdict, "OK");
        assert.deepEqual(await downloaded(page, row.href), fs.readFileSync(report));
        const mib = (kb) => (kb / 1024).toFixed(0);
        console.log(`${reads} reads: submission ${(bytes / 1e6).toFixed(0)} MB in ` +
          `${seconds.toFixed(1)} s ` +
          `(${(bytes / 1e6 / seconds).toFixed(0)} MB/s); browser processes: resident ` +
          `${mib(before.rss)} MiB before, peak ${mib(peak.rss)} MiB ` +
          `(+${mib(peak.rss - before.rss)});` +
          ` anonymous ${mib(before.anon)} MiB before, peak ${mib(peak.anon)} MiB ` +
          `(+${mib(peak.anon - before.anon)}); progress seen ${seen.size} times`);
        assert.ok(seen.size >= 2, "progress was shown");
        const grown = (peak.anon - before.anon) * 1024;
        assert.ok(grown < bytes * share, `memory grew by ${grown} bytes for a ${bytes}-byte file`);
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
}
