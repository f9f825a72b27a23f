// The checker's Web Worker, after the two builds of the emscripten module (CHECKER and
// CHECKER_ASYNC: { wasm (base64), create }, web/inline.js). It mounts each File the page hands
// over read-only with WORKERFS, calls the C++ entry points of checker.cpp and posts their JSON
// answers back. While a file is read it posts the bytes read every few MB. The page cancels by
// terminating the worker.
//
// Reading. The module's reads of a mounted file (its fd_read and fd_pread imports) are served
// from buffers that a reader fills ahead of the evaluation: the page hands over two readers (as
// MessagePorts), a worker of its own and the page's main thread, and each file is read by the
// first of them that can read it (a worker of a page opened from disk cannot read a File in
// WebKit; the page's main thread can). A read that finds no bytes at hand waits, the evaluation
// suspended, until the reader's next buffer comes:
// - through JavaScript promise integration (WebAssembly.Suspending), on the first build, where
//   the browser has it (Chromium, Firefox);
// - elsewhere (WebKit) through emscripten's Asyncify, on the second build, which unwinds the
//   evaluation's stack on such a read and rewinds it when the bytes are there.
// In Firefox, with the worker named "reads=sync" (or without a second build) the reads are
// synchronous instead, each one slice of the file read here with FileReaderSync; the worker
// named "reads=suspending" waits through promise integration where the browser has it.
//
// A file that no reader can read is never evaluated: its row is `unreadable`, with the browser's
// own reason; so is a file whose read failed on the way (it changed or went away).
"use strict";

const PROGRESS_STEP = 4 << 20;
const SUSPENDING = typeof WebAssembly.Suspending === "function" &&
  typeof WebAssembly.promising === "function";
// Firefox runs the evaluation through promise integration at about two thirds of its speed
// with synchronous reads (measured: docs/browser.md), and its workers read Files synchronously
// from disk and over HTTP: it reads synchronously unless the page asks otherwise.
const PREFERS_SYNC = /\bFirefox\//.test(navigator.userAgent);
const MODE = self.name === "reads=sync" ? "sync"
  : self.name === "reads=suspending" && SUSPENDING ? "suspending"
    : SUSPENDING && !PREFERS_SYNC ? "suspending"
      : SUSPENDING || !CHECKER_ASYNC ? "sync" : "asyncify";
const BUILD = MODE === "asyncify" ? CHECKER_ASYNC : CHECKER;
// The page ends a worker that waits for reads by stopping it first (web/page.js, retire).
postMessage({ type: "reads", mode: MODE });
// The entry points that read files: called so that their reads may wait.
const READING_ENTRIES = ["vzm_load_input", "vzm_evaluate", "vzm_reference", "vzm_picture"];
let M = null;            // the module, once instantiated
let mounts = 0;
let reading = null;      // { id, read, posted, total } of the file being evaluated
let readMs = 0;          // time spent waiting for reads of Files, since the last row
let readFailed = null;   // the browser's reason, when a read of the file at work failed
let stopped = false;     // the page replaced this worker: every read fails, nothing waits
const STOPPED = "AbortError: the run was cancelled";

// The browser's words for why a read failed: "NotFoundError: ...", as DOMException gives them
// (Firefox's FileReaderSync throws an exception whose own text is its internals).
function reasonOf(e) {
  if (e instanceof Error && e.constructor === Error) return e.message;  // ours, already words
  if (!e || !e.name) return String(e);
  return e.message ? e.name + ": " + e.message : e.name;
}

function counted(got) {
  if (!reading) return;
  reading.read += got;
  if (reading.read - reading.posted >= PROGRESS_STEP) {
    reading.posted = reading.read;
    postMessage({ type: "progress", id: reading.id, read: reading.read, total: reading.total });
  }
}

function isMountedFile(stream) {
  return stream && stream.stream_ops === M.FS.filesystems.WORKERFS.stream_ops &&
    stream.node.contents instanceof Blob;
}

// ---- The readers ---------------------------------------------------------------------------

// Each reader reads a file as it is asked (web/page.js, reader): `open` reads from a place on
// into the buffers it is given and hands each one back full (transferred, not copied);
// `probe` reads a file's first byte; `slice` reads a few bytes at a place. STREAM_BUFFERS
// buffers per file go back and forth: that is how far a reader reads ahead, and all the memory
// it takes.
const STREAM_BUFFER = 2 << 20;
const STREAM_BUFFERS = 4;

let readers = [];              // MessagePorts, in the order they are tried
const readerOf = new Map();    // File -> the port that reads it
let messageIds = 0;
const requests = new Map();    // id -> resolve, for probe and slice
const feeds = new Map();       // id -> the feed of a mounted file's stream

function fromReader(event) {
  const m = event.data;
  const request = requests.get(m.id);
  if (request) {
    requests.delete(m.id);
    request(m);
    return;
  }
  const f = feeds.get(m.id);
  if (!f) return;
  if (m.done) f.done = true;
  else if (m.error) f.error = m.error;
  else f.chunks.push({ bytes: new Uint8Array(m.buffer, 0, m.length), at: 0 });
  if (f.wake) {
    const wake = f.wake;
    f.wake = null;
    wake();
  }
}

function ask(port, message) {
  if (stopped) return Promise.resolve({ error: STOPPED });
  const id = ++messageIds;
  return new Promise((resolve) => {
    requests.set(id, resolve);
    port.postMessage(Object.assign({ id }, message));
  });
}

// The first reader that can read `file`: { port }, or { reason } (the browser's) when none can.
async function readerFor(file) {
  let reason = "no reader";
  for (const port of readers) {
    const answer = await ask(port, { type: "probe", file });
    if (!answer.error) return { port };
    reason = answer.error;
  }
  return { reason };
}

// The feed of `stream`'s file from where the stream stands, opened anew after a seek.
function feedOf(stream) {
  let f = stream.feed;
  if (!f || f.position !== stream.position) {
    if (f) f.close();
    const id = ++messageIds;
    const port = readerOf.get(stream.node.contents);
    const buffers = Array.from({ length: STREAM_BUFFERS }, () => new ArrayBuffer(STREAM_BUFFER));
    port.postMessage({ type: "open", id, file: stream.node.contents, start: stream.position,
      buffers }, buffers);
    f = {
      id,
      port,
      position: stream.position,
      chunks: [],  // read, not yet handed to the module, in order
      done: false,
      error: null,
      wake: null,
      close() {
        feeds.delete(id);
        port.postMessage({ type: "close", id });
      },
    };
    feeds.set(id, f);
    stream.feed = f;
  }
  return f;
}

// The iovecs at `iov` as [address, length] pairs.
function iovecs(iov, iovcnt) {
  const view = new DataView(M.HEAPU8.buffer);
  const list = [];
  for (let i = 0; i < iovcnt; i++) {
    list.push([view.getUint32(iov + i * 8, true), view.getUint32(iov + i * 8 + 4, true)]);
  }
  return list;
}

// A read that failed: WASI's EIO (29), as from a disk; the file's row will be unreadable.
function failed(reason) {
  if (readFailed === null) readFailed = reason;
  return 29;
}

// Copies what the feed holds into the iovecs (as many bytes as there are, at most what they
// ask), giving each emptied buffer back to the reader; the WASI answer: 0 with the bytes copied
// at pnum, or EIO when the browser could no longer read the file.
function handOver(stream, f, iov, iovcnt, pnum) {
  if (f.error && f.chunks.length === 0) return failed(f.error);
  const heap = M.HEAPU8;
  let total = 0;
  for (let [ptr, len] of iovecs(iov, iovcnt)) {
    while (len > 0 && f.chunks.length > 0) {
      const chunk = f.chunks[0];
      const got = Math.min(len, chunk.bytes.length - chunk.at);
      heap.set(chunk.bytes.subarray(chunk.at, chunk.at + got), ptr);
      chunk.at += got;
      ptr += got;
      len -= got;
      total += got;
      if (chunk.at === chunk.bytes.length) {
        f.chunks.shift();
        f.port.postMessage({ type: "buffer", id: f.id, buffer: chunk.bytes.buffer },
          [chunk.bytes.buffer]);
      }
    }
    if (f.chunks.length === 0) break;
  }
  stream.position += total;
  f.position += total;
  new DataView(heap.buffer).setInt32(pnum, total, true);
  counted(total);
  return 0;
}

// The module's fd_read on a mounted file: the WASI answer at once where bytes are at hand (or
// the file is done), else a promise of it; null for any other stream.
function feedRead(fd, iov, iovcnt, pnum) {
  const stream = M.FS.getStream(fd);
  if (!isMountedFile(stream)) return null;
  if (stopped) return failed(STOPPED);
  const f = feedOf(stream);
  if (f.chunks.length > 0 || f.done || f.error) return handOver(stream, f, iov, iovcnt, pnum);
  const started = performance.now();
  return new Promise((resolve) => {
    f.wake = resolve;
  }).then(() => {
    readMs += performance.now() - started;
    return handOver(stream, f, iov, iovcnt, pnum);
  });
}

// The module's fd_pread on a mounted file (the contestant number's few bytes, a line found
// again): a promise of the WASI answer; null for any other stream.
function feedPread(fd, iov, iovcnt, offsetLow, offsetHigh, pnum) {
  const stream = M.FS.getStream(fd);
  if (!isMountedFile(stream)) return null;
  const start = offsetHigh * 4294967296 + (offsetLow >>> 0);
  const list = iovecs(iov, iovcnt);
  const want = list.reduce((sum, [, len]) => sum + len, 0);
  const file = stream.node.contents;
  return ask(readerOf.get(file), { type: "slice", file, start,
    end: Math.min(start + want, file.size) }).then((answer) => {
    if (answer.error) return failed(answer.error);
    const bytes = new Uint8Array(answer.buffer);
    let at = 0;
    for (const [ptr, len] of list) {
      const got = Math.min(len, bytes.length - at);
      M.HEAPU8.set(bytes.subarray(at, at + got), ptr);
      at += got;
    }
    new DataView(M.HEAPU8.buffer).setInt32(pnum, at, true);
    return 0;
  });
}

// ---- Synchronous reads, one slice of the file at a time ---------------------------------

// Reads of a mounted file come from one slice of READ_AHEAD bytes read ahead at a time: the
// evaluator's reader asks for 256 KiB at a time, and each read of a File from a worker costs a
// round trip to the browser, which would dominate the time. Memory: one slice in use; a slice
// used up is detached where that frees it, else left to the garbage collector.
// Positioned reads (pread) come this way too.
const READ_AHEAD = 8 << 20;
let ahead = { node: null, start: 0, bytes: null };

// Why a read gave fewer bytes than `file` had when it was chosen: the browser's words for a read
// of the whole file (Chromium reads a slice of a file gone from the disk as empty).
function shortRead(file) {
  try {
    new FileReaderSync().readAsArrayBuffer(file);
  } catch (e) {
    return reasonOf(e);
  }
  return "NotReadableError: the file is not as it was when it was chosen";
}

// Detaching a used slice (ArrayBuffer.prototype.transfer(0)) frees its memory at once in
// Firefox (its growth on a 689 MB file: 22 MB, against 76-80 MB left to the garbage collector)
// and WebKit; in Chromium the memory stays until the collector runs and no longer counts
// towards running it (665 MB against 276 MB), so there slices are left to the collector.
const DETACH_FREES = !/Chrome\//.test(navigator.userAgent);  // HeadlessChrome/ too

function release() {
  if (DETACH_FREES && ahead.bytes && typeof ahead.bytes.buffer.transfer === "function") {
    ahead.bytes.buffer.transfer(0);
  }
  ahead = { node: null, start: 0, bytes: null };
}

function wrapSliceReads() {
  const ops = M.FS.filesystems.WORKERFS.stream_ops;
  ops.read = function (stream, buffer, offset, length, position) {
    const node = stream.node;
    if (position >= node.size) return 0;
    const end = Math.min(position + length, node.size);
    if (ahead.node !== node || position < ahead.start ||
        end > ahead.start + ahead.bytes.length) {
      let bytes;
      const started = performance.now();
      try {
        const want = Math.min(position + Math.max(READ_AHEAD, end - position), node.size);
        bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(
          node.contents.slice(position, want)));
        // Fewer bytes than the file had when it was chosen: it is gone or changed.
        if (bytes.length !== want - position) throw new Error(shortRead(node.contents));
      } catch (e) {
        // The browser could no longer read the file: an error of the read, as from a disk.
        failed(reasonOf(e));
        throw new M.FS.ErrnoError(29);
      }
      readMs += performance.now() - started;
      release();
      ahead = { node, start: position, bytes };
    }
    const got = Math.min(end - position, ahead.bytes.length - (position - ahead.start));
    buffer.set(ahead.bytes.subarray(position - ahead.start, position - ahead.start + got), offset);
    counted(got);
    return got;
  };
}

// ---- The module ----------------------------------------------------------------------------

// The read imports as the way of waiting needs them: `own` answers a number or a promise of one
// (or null: emscripten's own import answers).
function waiting(own, emscripten) {
  const either = (...args) => {
    const answer = own(...args);
    return answer === null ? emscripten(...args) : answer;
  };
  if (MODE === "suspending") return new WebAssembly.Suspending(either);
  // Asyncify: a promise unwinds the evaluation, which is rewound when it settles; the import is
  // called again on the rewind, and then answers what the promise gave.
  return (...args) => {
    const A = M.Asyncify;
    if (A.state !== A.State.Normal) return A.handleSleep(null);
    const answer = either(...args);
    if (typeof answer === "number") return answer;
    return A.handleSleep((wake) => answer.then(wake));
  };
}

const ready = BUILD.create({
  instantiateWasm(imports, receive) {
    const wasi = { ...imports.wasi_snapshot_preview1 };
    if (MODE !== "sync") {
      wasi.fd_read = waiting(feedRead, wasi.fd_read);
      wasi.fd_pread = waiting(feedPread, wasi.fd_pread);
    }
    const bytes = Uint8Array.from(atob(BUILD.wasm), (c) => c.charCodeAt(0));
    WebAssembly.instantiate(bytes, { ...imports, wasi_snapshot_preview1: wasi })
      .then((result) => receive(result.instance, result.module));
    return {};
  },
}).then((module) => {
  M = module;
  wrapSliceReads();
  M.entries = {};
  for (const name of READING_ENTRIES) {
    const entry = M.asm[name];
    if (MODE === "suspending") {
      M.entries[name] = WebAssembly.promising(entry);
    } else if (MODE === "asyncify") {
      // The answer, or (when a read unwound the evaluation) a promise of it.
      M.entries[name] = (...args) => {
        const answer = entry(...args);
        return M.Asyncify.currData ? M.Asyncify.whenDone() : answer;
      };
    } else {
      M.entries[name] = entry;
    }
  }
  return M;
});

// Mounts `file` alone in a folder of its own; returns its path and a function that unmounts it.
function mount(file) {
  const dir = "/f" + ++mounts;
  M.FS.mkdir(dir);
  M.FS.mount(M.FS.filesystems.WORKERFS, { files: [file] }, dir);
  return {
    path: dir + "/" + file.name,
    done() {
      release();
      for (const f of feeds.values()) f.close();
      M.FS.unmount(dir);
      M.FS.rmdir(dir);
    },
  };
}

// The arguments of an entry point, each string copied into the module's memory (freed by the
// caller, from `strings`).
function cArgs(args, strings) {
  return args.map((a) => {
    if (typeof a === "number") return a;
    const size = M.lengthBytesUTF8(a) + 1;
    const at = M._malloc(size);
    M.stringToUTF8(a, at, size);
    strings.push(at);
    return at;
  });
}

// Calls an entry point (directly, or so that its reads may wait); its JSON answer.
async function callJson(entry, ...args) {
  const strings = [];
  try {
    return JSON.parse(M.UTF8ToString(await entry(...cArgs(args, strings))));
  } finally {
    strings.forEach((at) => M._free(at));
  }
}

function reportBytes() {
  const at = M.ccall("vzm_report_data", "number", [], []);
  const size = M.ccall("vzm_report_size", "number", [], []);
  return M.HEAPU8.slice(at, at + size);
}

// Why the browser cannot read `file`, or null when it can (it may have changed or gone since it
// was chosen); where it can, the reader that reads it is noted.
async function unreadable(file) {
  if (MODE === "sync") {
    try {
      const got = new FileReaderSync().readAsArrayBuffer(file.slice(0, 1));
      return got.byteLength === Math.min(1, file.size) ? null : shortRead(file);
    } catch (e) {
      return reasonOf(e);
    }
  }
  const found = await readerFor(file);
  if (found.port) readerOf.set(file, found.port);
  return found.port ? null : found.reason;
}

// Runs `work(path)` on the mounted file; { answer } or, where the browser could not read the
// file (before or while it was read), { reason }: then nothing of the evaluation is used.
async function withFile(file, work) {
  readFailed = null;
  const reason = await unreadable(file);
  if (reason !== null) return { reason };
  const m = mount(file);
  try {
    const answer = await work(m.path);
    return readFailed === null ? { answer } : { reason: readFailed };
  } finally {
    m.done();
    readerOf.delete(file);
  }
}

let inputValid = false;

async function handle(msg) {
  if (msg.type === "readers") {
    readers = msg.ports;
    for (const port of readers) port.onmessage = fromReader;
    return;
  }
  if (stopped) return;
  await ready;
  try {
    switch (msg.type) {
      case "unexpected":
        M.ccall("vzm_unexpected_report", null, [], []);
        postMessage({ type: "unexpected", report: reportBytes() });
        break;
      case "input": {
        const started = performance.now();
        readMs = 0;
        const got = await withFile(msg.file, (path) => callJson(M.entries.vzm_load_input, path));
        const answer = got.answer ||
          await callJson(M._vzm_unreadable_input, msg.file.name, got.reason);
        inputValid = answer.valid;
        const timing = { ms: performance.now() - started, readMs };
        readMs = 0;
        postMessage({ type: "input", answer, timing });
        break;
      }
      case "evaluate": {
        reading = { id: msg.id, read: 0, posted: 0, total: msg.file.size };
        const started = performance.now();
        // Where the input failed a check, every row is the input's failure: the file is not read.
        const got = !inputValid ? { answer: await callJson(M._vzm_input_failure, msg.name) }
          : await withFile(msg.file, (path) =>
            callJson(M.entries[msg.reference ? "vzm_reference" : "vzm_evaluate"], path, msg.name));
        const answer = got.answer ||
          await callJson(M._vzm_unreadable, msg.name, got.reason, msg.reference ? 1 : 0);
        reading = null;
        const report = reportBytes();
        // Where the time went (for the benchmark): all of it, waiting for reads of the File,
        // and how they were read.
        const timing = { ms: performance.now() - started, readMs, reads: MODE };
        readMs = 0;
        postMessage({ type: "row", id: msg.id, answer, report, timing }, [report.buffer]);
        // The scores of the rows the page holds (msg.rows), with this one.
        const rows = msg.id >= 0 ? msg.rows.concat([{ index: msg.id, file: msg.name,
          kind: answer.kind, boxes: answer.boxes }]) : msg.rows;
        postMessage({ type: "scores",
          answer: await callJson(M._vzm_scores, JSON.stringify(rows)) });
        break;
      }
      case "scores":
        postMessage({ type: "scored",
          answer: await callJson(M._vzm_scores, JSON.stringify(msg.rows)) });
        break;
      case "picture": {
        const got = await withFile(msg.file, (path) =>
          callJson(M.entries.vzm_picture, path, msg.name, msg.entry, msg.language));
        if (got.answer) postMessage({ type: "picture", id: msg.id, answer: got.answer });
        else postMessage({ type: "failed", id: msg.id, what: msg.type, message: got.reason });
        break;
      }
    }
  } catch (e) {
    postMessage({ type: "failed", id: msg.id, what: msg.type, message: String(e) });
  }
}

// Stops the worker before the page terminates it: whatever waits for a read (a buffer, a slice,
// a probe) is woken with a failed read, so that no evaluation is left suspended; "stopped" goes
// once the messages before this one are done.
function stop() {
  stopped = true;
  for (const f of feeds.values()) {
    f.chunks = [];
    f.error = STOPPED;
    if (f.wake) {
      const wake = f.wake;
      f.wake = null;
      wake();
    }
  }
  for (const resolve of requests.values()) resolve({ error: STOPPED });
  requests.clear();
}

// One message at a time: an evaluation that waits for a read must not let another call into
// the module meanwhile (they would share its stack).
let pending = Promise.resolve();
onmessage = (event) => {
  if (event.data.type === "stop") {
    stop();
    pending = pending.then(() => postMessage({ type: "stopped" }));
    return;
  }
  pending = pending.then(() => handle(event.data));
};
