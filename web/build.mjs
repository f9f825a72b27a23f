// Makes the checker's one self-contained page (web/CMakeLists.txt): page.html with page.css and
// the page's script inlined, the script bundled by esbuild from page/main.js. Two more bundles
// go into it as base64 text, from which the page starts its workers via blob: URLs: the reader
// worker's (page/reader_worker.js, READER_SOURCE) and the evaluation worker's (WORKER_SOURCE):
// each build of the module (its WebAssembly binary as a base64 constant and its emscripten
// script, which defines createCheckerModule, kept in a scope of its own), then the bundle of
// worker/main.js. The first build is CHECKER, the Asyncify build (when given) CHECKER_ASYNC;
// each is { wasm, create }. Each bundle runs in strict mode in a function scope of its own.
//
//   node build.mjs MODULE_JS OUT_HTML [ASYNC_MODULE_JS]
import * as esbuild from "esbuild";
import fs from "node:fs";
import path from "node:path";

const web = import.meta.dirname;
const [moduleJs, outHtml, asyncModuleJs] = process.argv.slice(2);
if (!moduleJs || !outHtml) {
  console.error("usage: node build.mjs MODULE_JS OUT_HTML [ASYNC_MODULE_JS]");
  process.exit(2);
}

/** @param {string} name */
const read = (name) => fs.readFileSync(path.join(web, name), "utf8");

/** @param {string} text */
const base64 = (text) => Buffer.from(text, "utf8").toString("base64");

/**
 * The bundle of `entry` (a path under web/) and what it imports, as a script: its statements in
 * a strict function scope. `define` gives the values of the bundle's build-time constants.
 * @param {string} entry
 * @param {Record<string, string>} [define]
 */
async function bundle(entry, define = {}) {
  const result = await esbuild.build({
    entryPoints: [path.join(web, entry)],
    bundle: true,
    format: "esm",
    platform: "browser",
    charset: "utf8",
    write: false,
    logLevel: "warning",
    absWorkingDir: web,
    define: Object.fromEntries(Object.entries(define).map(([k, v]) => [k, JSON.stringify(v)])),
  });
  return `(() => {\n"use strict";\n${result.outputFiles[0].text}})();\n`;
}

/**
 * A build of the module as the worker takes it: { wasm: base64, create }.
 * @param {string} js
 */
function build(js) {
  const wasm = fs.readFileSync(js.replace(/\.js$/, ".wasm")).toString("base64");
  return `{ wasm: "${wasm}", create: (() => {\n${fs.readFileSync(js, "utf8")}\n` +
    "return createCheckerModule;\n})() }";
}

const [workerBundle, readerBundle] = await Promise.all([
  bundle("worker/main.js"), bundle("page/reader_worker.js")]);
const worker = `const CHECKER = ${build(moduleJs)};\n` +
  `const CHECKER_ASYNC = ${asyncModuleJs ? build(asyncModuleJs) : "null"};\n` + workerBundle;
const script = await bundle("page/main.js",
  { WORKER_SOURCE: base64(worker), READER_SOURCE: base64(readerBundle) });
const style = read("page.css");
if (/<\/script/i.test(script) || /<\/style/i.test(style)) {
  throw new Error("an inlined text would end its element");
}
// Replaced by a function: the inlined texts may hold "$&" and the like.
const html = read("page.html").replace("/*@STYLE@*/", () => style)
  .replace("/*@SCRIPT@*/", () => script);
fs.writeFileSync(outHtml, html);
