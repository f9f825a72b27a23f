// Makes the checker's one self-contained page: page.html with page.css and page.js inlined, and
// the worker's source (the WebAssembly binary as a base64 constant, CHECKER_WASM, the emscripten
// module's script, then worker.js) as a base64 string, from which the page starts its worker
// via a blob URL.
//
//   node inline.js WEB_DIR MODULE_JS OUT_HTML
const fs = require("node:fs");
const path = require("node:path");

const [webDir, moduleJs, outHtml] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(webDir, name), "utf8");
const wasm = fs.readFileSync(moduleJs.replace(/\.js$/, ".wasm")).toString("base64");
const worker = `const CHECKER_WASM = "${wasm}";\n` + fs.readFileSync(moduleJs, "utf8") + "\n" +
  read("worker.js");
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
