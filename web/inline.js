// Makes the checker's one self-contained page: page.html with page.css and page.js inlined, and
// the worker's source as a base64 string, from which the page starts its worker via a blob URL.
// The worker's source: each build of the module (its WebAssembly binary as a base64 constant and
// its emscripten script, which defines createCheckerModule, kept in a scope of its own), then
// worker.js. The first build is CHECKER, the Asyncify build (when given) CHECKER_ASYNC; each is
// { wasm, create }.
//
//   node inline.js WEB_DIR MODULE_JS OUT_HTML [ASYNC_MODULE_JS]
const fs = require("node:fs");
const path = require("node:path");

const [webDir, moduleJs, outHtml, asyncModuleJs] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(webDir, name), "utf8");
const build = (js) => {
  const wasm = fs.readFileSync(js.replace(/\.js$/, ".wasm")).toString("base64");
  return `{ wasm: "${wasm}", create: (() => {\n${fs.readFileSync(js, "utf8")}\n` +
    "return createCheckerModule;\n})() }";
};
const worker = `const CHECKER = ${build(moduleJs)};\n` +
  `const CHECKER_ASYNC = ${asyncModuleJs ? build(asyncModuleJs) : "null"};\n` + read("worker.js");
const script = read("page.js").replace("@WORKER_SOURCE@",
  Buffer.from(worker, "utf8").toString("base64"));
let html = read("page.html");
// Replaced by a function: the inlined texts may hold "$&" and the like.
html = html.replace("/*@STYLE@*/", () => read("page.css"));
html = html.replace("/*@SCRIPT@*/", () => script);
if (/<\/script/i.test(script) || /<\/style/i.test(read("page.css"))) {
  throw new Error("an inlined text would end its element");
}
fs.writeFileSync(outHtml, html);
