// Times the browser checker against the native evaluator on the same files, alternating, for
// scripts/bench/web.sh.
//
//   node checker_bench.js PAGE EVALUATOR RUNS DIR...
//
// Each DIR holds input.txt, submission.txt and expected.txt (vzm-generate). One headless
// Chromium opens the page as a file; each round runs the native evaluator once, then the page
// once as it reads files in Chromium (through its reader worker) and once with "?reads=sync"
// (synchronous reads, as in a browser that cannot suspend WebAssembly): the submission is
// chosen, the clock starts, the input is chosen, and the clock stops when the row is there (the
// page reads the input, then the submission, like the evaluator). Every report is checked
// against expected.txt. Prints one JSON line per DIR: the median seconds of each, and the median
// share of the page's worker time spent waiting for reads of the Files.
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launch, openPage, choose, rowOf, downloaded } = require("./checker_common.js");

const [page, evaluator, runsText, ...dirs] = process.argv.slice(2);
process.env.VZM_PAGE = path.resolve(page);
const runs = Number(runsText);
const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "checker-bench-"));
  const browser = await launch(scratch);
  let failed = false;
  try {
    for (const dir of dirs) {
      const input = path.join(dir, "input.txt");
      const submission = path.join(dir, "submission.txt");
      const expected = fs.readFileSync(path.join(dir, "expected.txt"));
      const report = path.join(scratch, "report.txt");
      const native = [];
      const modes = { streamed: { query: "", web: [], reading: [] },
        sync: { query: "?reads=sync", web: [], reading: [] } };
      for (let round = 0; round < runs; round++) {
        let t = process.hrtime.bigint();
        execFileSync(evaluator, ["eval", input, submission, report]);
        native.push(Number(process.hrtime.bigint() - t) / 1e9);
        if (!fs.readFileSync(report).equals(expected)) failed = true;

        for (const mode of Object.values(modes)) {
          const { page: tab } = await openPage(browser, mode.query);
          await choose(tab, "#submission-files", [submission]);
          t = process.hrtime.bigint();
          await choose(tab, "#input-file", [input]);
          await tab.waitForFunction(
            () => document.querySelector("table#results").dataset.state === "done",
            { timeout: 600000, polling: 20 });
          mode.web.push(Number(process.hrtime.bigint() - t) / 1e9);
          const row = await rowOf(tab, "submission.txt");
          if (!(await downloaded(tab, row.href)).equals(expected)) failed = true;
          const timing = await tab.evaluate(() => window.checkerTiming());
          const worker = timing.input.ms + timing.rows[0].ms;
          mode.reading.push((timing.input.readMs + timing.rows[0].readMs) / worker);
          await tab.close();
        }
      }
      const bytes = fs.statSync(input).size + fs.statSync(submission).size;
      console.log(JSON.stringify({ dir: path.basename(dir), bytes, native: median(native),
        page: median(modes.streamed.web), reading: median(modes.streamed.reading),
        sync: median(modes.sync.web), syncReading: median(modes.sync.reading),
        correct: !failed }));
    }
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
