// The screenshot of the browser checker in examples/: the bundled example's input, a folder of
// three submissions (one failing), the failing one's picture shown.
//
//   node checker_screenshot.js PAGE OUT.png
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launch, openPage, choose, waitDone, hoverCell } = require("./checker_common.js");

(async () => {
  const [pageFile, out] = process.argv.slice(2);
  process.env.VZM_PAGE = path.resolve(pageFile);
  const examples = path.join(__dirname, "..", "..", "examples");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "checker-shot-"));
  const folder = path.join(dir, "oddaje");
  fs.mkdirSync(folder);
  const valid = fs.readFileSync(path.join(examples, "submission.txt"), "utf8");
  fs.writeFileSync(path.join(folder, "ana.txt"), valid);
  fs.writeFileSync(path.join(folder, "bojan.txt"),
    "123456\nTerasovje\n1\n1 2 3\n0 4 5\n0 6 7\n0 8 0\n" + valid.slice(valid.indexOf("\n2\n") + 1));
  fs.copyFileSync(path.join(examples, "failing-submission.txt"), path.join(folder, "cene.txt"));
  const browser = await launch(dir);
  try {
    const { page } = await openPage(browser);
    await page.setViewport({ width: 1200, height: 1000 });
    await choose(page, "#submission-folder", [folder]);
    await choose(page, "#input-file", [path.join(examples, "input.txt")]);
    await waitDone(page);
    await page.click('tr[data-file="oddaje/cene.txt"] td.file');
    await page.waitForSelector("#picture svg.boxes");
    await hoverCell(page, 3, 1, 2);
    await page.screenshot({ path: out, fullPage: true });
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
})();
