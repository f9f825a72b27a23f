// The three browser engines the checker page is tested in, behind one small interface:
// Debian's Chromium and Firefox ESR through puppeteer-core (Firefox over WebDriver BiDi), and
// WebKit as Debian's WebKitGTK MiniBrowser through WebKitWebDriver and selenium-webdriver (run
// under xvfb-run, which tests/browser/checker.sh adds for it).
//
//   const browser = await launchEngine("firefox", dir);
//   await browser.load(url);                      // one page load
//   await browser.choose("#input-file", [path]);  // files chosen through a picker
//   await browser.evaluate((a) => ..., a);        // a function run in the page (its promise
//                                                 // awaited), its JSON-able answer
//   await browser.waitFor((a) => ..., timeout, a);
//   browser.pid                                   // the browser's root process, for memory
//   await browser.close();
const { spawn } = require("node:child_process");
const net = require("node:net");
const path = require("node:path");

const ENGINES = ["chromium", "firefox", "webkit"];
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function puppeteerEngine(engine, dir) {
  const puppeteer = require("puppeteer-core");
  const options = engine === "firefox"
    ? { browser: /** @type {const} */ ("firefox"), executablePath: "/usr/bin/firefox-esr", headless: true,
      userDataDir: path.join(dir, "profile"), protocolTimeout: 600000 }
    : { executablePath: "/usr/bin/chromium", headless: true, userDataDir: path.join(dir, "profile"),
      protocolTimeout: 600000,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync"] };
  const browser = await puppeteer.launch(options);
  const page = await browser.newPage();
  await page.setViewport({ width: 1300, height: 1000 });
  const errors = [];
  page.on("pageerror", (e) => errors.push(/** @type {Error} */ (e).message));
  return {
    engine,
    errors,
    pid: /** @type {import("node:child_process").ChildProcess} */ (browser.process()).pid,
    load: (url) => page.goto(url, { waitUntil: "load" }),
    async choose(selector, files) {
      const input = /** @type {import("puppeteer-core").ElementHandle<HTMLInputElement>} */ (
        await page.$(selector));
      await input.uploadFile(...files);
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    async waitFor(fn, timeout, ...args) {
      await page.waitForFunction(fn, { timeout, polling: 100 }, ...args);
    },
    select: (selector, value) => page.select(selector, value),
    close: () => browser.close(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

async function webkitEngine() {
  const { Builder, By, Capabilities } = require("selenium-webdriver");
  const port = await freePort();
  const driverProcess = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`],
    { stdio: "ignore" });
  const capabilities = new Capabilities({
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
  });
  /** @type {any} */
  let driver = null;
  for (let tries = 0; !driver; tries++) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities(capabilities).build();
    } catch (e) {
      if (tries >= 50) {
        driverProcess.kill();
        throw e;
      }
      await new Promise((r) => setTimeout(r, 200));
    }
  }
  await driver.manage().setTimeouts({ script: 600000 });
  const evaluate = (fn, ...args) =>
    driver.executeScript(`return (${fn.toString()}).apply(null, arguments);`, ...args);
  return {
    engine: "webkit",
    errors: [],
    pid: driverProcess.pid,
    load: (url) => driver.get(url),
    async choose(selector, files) {
      // WebDriver's way to set a file input: the paths, one a line (added to the files chosen
      // before, so those are cleared first).
      const input = await driver.findElement(By.css(selector));
      await input.clear();
      await input.sendKeys(files.join("\n"));
    },
    evaluate,
    async waitFor(fn, timeout, ...args) {
      const end = Date.now() + timeout;
      while (!(await evaluate(fn, ...args))) {
        if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${fn}`);
        await new Promise((r) => setTimeout(r, 100));
      }
    },
    select: (selector, value) => evaluate((s, v) => {
      const el = document.querySelector(s);
      el.value = v;
      el.dispatchEvent(new Event("change"));
    }, selector, value),
    async close() {
      try {
        await driver.quit();
      } finally {
        driverProcess.kill();
      }
    },
  };
}

function launchEngine(engine, dir) {
  if (engine === "webkit") return webkitEngine();
  if (engine === "chromium" || engine === "firefox") return puppeteerEngine(engine, dir);
  throw new Error("no such engine: " + engine);
}

module.exports = { ENGINES, launchEngine };
