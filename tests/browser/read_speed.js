// How fast a browser's page reads a chosen file on its main thread, the way the checker page's
// own reader does when the page is opened from disk: slices read with Blob.arrayBuffer(), one
// or more at a time, and in a worker with FileReaderSync, as its synchronous reads do. Prints
// MB/s for a few slice sizes and numbers of reads in flight.
//
//   node tests/browser/read_speed.js ENGINE FILE     (ENGINE: chromium, firefox or webkit;
//                                                     WebKit under xvfb-run -a)
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launchEngine } = require("./engines.js");

const PAGE = `<!doctype html><html><body><input type="file" id="f"><script>
async function timeReads(parallel, size) {
  const file = document.getElementById("f").files[0];
  const start = performance.now();
  const inFlight = [];
  let position = 0, total = 0;
  while (position < file.size || inFlight.length > 0) {
    while (inFlight.length < parallel && position < file.size) {
      const end = Math.min(position + size, file.size);
      inFlight.push(file.slice(position, end).arrayBuffer());
      position = end;
    }
    const buffer = await inFlight.shift();
    total += buffer.byteLength;
    if (typeof buffer.transfer === "function") buffer.transfer(0);
  }
  return { ms: performance.now() - start, total };
}
// The same file read in a worker with FileReaderSync, one slice at a time (the page's
// synchronous reads); rejects where the browser refuses (WebKit, for a page opened from disk).
function timeSyncReads(size) {
  const source = "onmessage = (e) => { const [file, size] = e.data;" +
    " const start = performance.now(); let total = 0; try { const reader = new FileReaderSync();" +
    " for (let p = 0; p < file.size; p += size) total += reader.readAsArrayBuffer(" +
    "file.slice(p, Math.min(p + size, file.size))).byteLength;" +
    " postMessage({ ms: performance.now() - start, total }); }" +
    " catch (x) { postMessage({ error: String(x) }); } };";
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
  return new Promise((resolve, reject) => {
    worker.onmessage = (e) => {
      worker.terminate();
      if (e.data.error) reject(new Error(e.data.error)); else resolve(e.data);
    };
    worker.postMessage([document.getElementById("f").files[0], size]);
  });
}
</script></body></html>`;

(async () => {
  const [engine, file] = process.argv.slice(2);
  if (!engine || !file) {
    console.error("usage: node tests/browser/read_speed.js chromium|firefox|webkit FILE");
    process.exit(2);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "read-speed-"));
  fs.writeFileSync(path.join(dir, "page.html"), PAGE);
  const browser = await launchEngine(engine, dir);
  try {
    await browser.load("file://" + path.join(dir, "page.html"));
    await browser.choose("#f", [path.resolve(file)]);
    for (let round = 1; round <= 2; round++) {
      for (const [parallel, size] of [[1, 2 << 20], [2, 2 << 20], [3, 2 << 20], [1, 8 << 20]]) {
        const r = await browser.evaluate((a) => window.timeReads(a[0], a[1]), [parallel, size]);
        console.log(`${engine} round ${round}: ${parallel} in flight, slices of ` +
          `${size >> 20} MiB: ${(r.total / r.ms / 1000).toFixed(0)} MB/s`);
      }
      try {
        const r = await browser.evaluate((size) => window.timeSyncReads(size), 8 << 20);
        console.log(`${engine} round ${round}: FileReaderSync in a worker, slices of 8 MiB: ` +
          `${(r.total / r.ms / 1000).toFixed(0)} MB/s`);
      } catch (e) {
        const why = /** @type {Error} */ (e).message;
        console.log(`${engine} round ${round}: FileReaderSync in a worker: ${why}`);
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(`read_speed: ${e.message}`);
  process.exit(1);
});
