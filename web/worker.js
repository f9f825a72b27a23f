// The checker's Web Worker, after the emscripten module (createCheckerModule). It mounts each
// File the page hands over read-only with WORKERFS (which reads the slices the evaluator's
// reader asks for, never the file whole), calls the C++ entry points of checker.cpp and posts
// their JSON answers back. While a file is read it posts the bytes read every few MB. The page
// cancels by terminating the worker.
"use strict";

const PROGRESS_STEP = 4 << 20;
const ready = createCheckerModule();
let mounts = 0;
let reading = null;  // { id, read, posted, total } of the file being evaluated
let readMs = 0;      // time spent reading Files (from the browser), since the last row

// Reads of a mounted file come from one slice of READ_AHEAD bytes read ahead at a time: the
// evaluator's reader asks for 256 KiB at a time, and each read of a File from a worker costs a
// round trip to the browser, which would dominate the time. Memory: one slice in use; slices
// used up are left to the garbage collector.
const READ_AHEAD = 8 << 20;
let ahead = { node: null, start: 0, bytes: null };

function release() {
  ahead = { node: null, start: 0, bytes: null };
}

function wrapReads(M) {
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
        const want = Math.max(READ_AHEAD, end - position);
        bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(
          node.contents.slice(position, Math.min(position + want, node.size))));
      } catch (e) {
        // The browser could no longer read the file: an error of the read, as from a disk.
        throw new M.FS.ErrnoError(29);
      }
      readMs += performance.now() - started;
      release();
      ahead = { node, start: position, bytes };
    }
    const got = Math.min(end - position, ahead.bytes.length - (position - ahead.start));
    buffer.set(ahead.bytes.subarray(position - ahead.start, position - ahead.start + got), offset);
    if (reading) {
      reading.read += got;
      if (reading.read - reading.posted >= PROGRESS_STEP) {
        reading.posted = reading.read;
        postMessage({ type: "progress", id: reading.id, read: reading.read, total: reading.total });
      }
    }
    return got;
  };
}

// Mounts `file` alone in a folder of its own; returns its path and a function that unmounts it.
function mount(M, file) {
  const dir = "/f" + ++mounts;
  M.FS.mkdir(dir);
  M.FS.mount(M.FS.filesystems.WORKERFS, { files: [file] }, dir);
  return {
    path: dir + "/" + file.name,
    done() {
      release();
      M.FS.unmount(dir);
      M.FS.rmdir(dir);
    },
  };
}

// True when the browser can read the file's first bytes (it may have changed or gone since it
// was chosen); a file that cannot be read is handed to the evaluator as one that cannot be
// opened.
function readable(file) {
  try {
    new FileReaderSync().readAsArrayBuffer(file.slice(0, 1));
    return true;
  } catch (e) {
    return false;
  }
}

function call(M, name, ...args) {
  const types = args.map((a) => (typeof a === "number" ? "number" : "string"));
  return JSON.parse(M.ccall(name, "string", types, args));
}

function reportBytes(M) {
  const at = M.ccall("vzm_report_data", "number", [], []);
  const size = M.ccall("vzm_report_size", "number", [], []);
  return M.HEAPU8.slice(at, at + size);
}

// Runs `work(path)` on the mounted file (or on a path that cannot be opened).
function withFile(M, file, work) {
  if (!readable(file)) return work("/unreadable/" + file.name);
  const m = mount(M, file);
  try {
    return work(m.path);
  } finally {
    m.done();
  }
}

onmessage = async (event) => {
  const M = await ready;
  if (!wrapReads.done) {
    wrapReads(M);
    wrapReads.done = true;
  }
  const msg = event.data;
  try {
    switch (msg.type) {
      case "unexpected":
        postMessage({ type: "unexpected", report: (M.ccall("vzm_unexpected_report", null, [], []),
          reportBytes(M)) });
        break;
      case "input": {
        const started = performance.now();
        readMs = 0;
        const answer = withFile(M, msg.file, (path) => call(M, "vzm_load_input", path));
        const timing = { ms: performance.now() - started, readMs };
        readMs = 0;
        postMessage({ type: "input", answer, timing });
        break;
      }
      case "evaluate": {
        reading = { id: msg.id, read: 0, posted: 0, total: msg.file.size };
        const started = performance.now();
        const answer = withFile(M, msg.file, (path) =>
          call(M, msg.reference ? "vzm_reference" : "vzm_evaluate", path, msg.name));
        reading = null;
        const report = reportBytes(M);
        // Where the time went (for the benchmark): all of it, and reading the File.
        const timing = { ms: performance.now() - started, readMs };
        readMs = 0;
        postMessage({ type: "row", id: msg.id, answer, report, timing }, [report.buffer]);
        postMessage({ type: "scores", answer: call(M, "vzm_scores") });
        break;
      }
      case "picture":
        postMessage({ type: "picture", id: msg.id, answer: withFile(M, msg.file,
          (path) => call(M, "vzm_picture", path, msg.name, msg.entry, msg.language)) });
        break;
    }
  } catch (e) {
    postMessage({ type: "failed", id: msg.id, what: msg.type, message: String(e) });
  }
};
