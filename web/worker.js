// The checker's Web Worker, after the emscripten module (createCheckerModule) and its binary
// (CHECKER_WASM, base64). It mounts each File the page hands over read-only with WORKERFS,
// calls the C++ entry points of checker.cpp and posts their JSON answers back. While a file is
// read it posts the bytes read every few MB. The page cancels by terminating the worker.
//
// Reading: where the browser has JavaScript promise integration for WebAssembly
// (WebAssembly.Suspending), the module's reads of a mounted file (its fd_read import) are
// served from buffers that a reader worker of its own fills from the file's byte stream, ahead
// of the evaluation and on another thread; a read that finds none waits, the evaluation
// suspended. Elsewhere (or with the worker named "reads=sync") the reads are synchronous, each
// one slice of the file read with FileReaderSync.
"use strict";

const PROGRESS_STEP = 4 << 20;
const SUSPENDING = typeof WebAssembly.Suspending === "function" &&
  typeof WebAssembly.promising === "function" && self.name !== "reads=sync";
// The entry points that read files: called through WebAssembly.promising when reads may wait.
const READING_ENTRIES = ["vzm_load_input", "vzm_evaluate", "vzm_reference", "vzm_picture"];
let M = null;            // the module, once instantiated
let mounts = 0;
let reading = null;      // { id, read, posted, total } of the file being evaluated
let readMs = 0;          // time spent waiting for reads of Files, since the last row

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

// ---- Reads that wait for a reader worker --------------------------------------------------

// The reader worker reads files as byte streams into the buffers it is given and hands each
// one back full (transferred, not copied); it runs on its own thread, so the browser reads a file
// ahead while the module evaluates. STREAM_BUFFERS buffers per file go back and forth: that is
// how far it reads ahead, and all the memory it takes.
const STREAM_BUFFER = 2 << 20;
const STREAM_BUFFERS = 4;

function readerMain() {
  const reads = new Map();  // id -> { reader, buffers, running, closed }
  async function pump(id, r) {
    if (r.running) return;
    r.running = true;
    try {
      while (!r.closed && r.buffers.length > 0) {
        // Each buffer is handed over full (or with the file's last bytes): the stream gives
        // what has come so far, often much less.
        let buffer = r.buffers.pop();
        let filled = 0;
        let done = false;
        while (!done && filled < buffer.byteLength) {
          const got = await r.reader.read(new Uint8Array(buffer, filled));
          if (r.closed) return;
          done = got.done;
          if (got.value) {
            buffer = got.value.buffer;
            filled += got.value.byteLength;
          }
        }
        if (filled > 0) postMessage({ id, buffer, length: filled }, [buffer]);
        if (done) {
          reads.delete(id);
          postMessage({ id, done: true });
          return;
        }
      }
    } catch (e) {
      reads.delete(id);
      postMessage({ id, error: String(e) });
    } finally {
      r.running = false;
    }
  }
  onmessage = (event) => {
    const m = event.data;
    const r = reads.get(m.id);
    if (m.type === "open") {
      const reader = m.file.slice(m.start).stream().getReader({ mode: "byob" });
      const read = { reader, buffers: m.buffers, running: false, closed: false };
      reads.set(m.id, read);
      pump(m.id, read);
    } else if (m.type === "buffer" && r) {
      r.buffers.push(m.buffer);
      pump(m.id, r);
    } else if (m.type === "close" && r) {
      reads.delete(m.id);
      r.closed = true;
      r.reader.cancel().catch(() => {});
    }
  };
}

let readerWorker = null;
let feedIds = 0;
const feeds = new Map();  // id -> the feed of a mounted file's stream

function startReader() {
  const source = "\"use strict\";(" + readerMain.toString() + ")();";
  const w = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
  w.onmessage = (event) => {
    const m = event.data;
    const f = feeds.get(m.id);
    if (!f) return;
    if (m.done) f.done = true;
    else if (m.error) f.error = true;
    else f.chunks.push({ bytes: new Uint8Array(m.buffer, 0, m.length), at: 0 });
    if (f.wake) {
      const wake = f.wake;
      f.wake = null;
      wake();
    }
  };
  return w;
}

// The feed of `stream`'s file from where the stream stands, opened anew after a seek.
function feedOf(stream) {
  let f = stream.feed;
  if (!f || f.position !== stream.position) {
    if (f) f.close();
    const id = ++feedIds;
    const buffers = Array.from({ length: STREAM_BUFFERS }, () => new ArrayBuffer(STREAM_BUFFER));
    readerWorker.postMessage({ type: "open", id, file: stream.node.contents,
      start: stream.position, buffers }, buffers);
    f = {
      id,
      position: stream.position,
      chunks: [],  // read, not yet handed to the module, in order
      done: false,
      error: false,
      wake: null,
      close() {
        feeds.delete(id);
        readerWorker.postMessage({ type: "close", id });
      },
    };
    feeds.set(id, f);
    stream.feed = f;
  }
  return f;
}

// Copies what the feed holds into the iovecs (as many bytes as there are, at most what they
// ask), giving each emptied buffer back to the reader; the WASI answer: 0 with the bytes copied
// at pnum, or 29 (an error of the read, as from a disk) when the browser could no longer read
// the file.
function handOver(stream, f, iov, iovcnt, pnum) {
  if (f.error && f.chunks.length === 0) return 29;
  const heap = M.HEAPU8;
  const view = new DataView(heap.buffer);
  let total = 0;
  for (let i = 0; i < iovcnt && f.chunks.length > 0; i++) {
    let ptr = view.getUint32(iov + i * 8, true);
    let len = view.getUint32(iov + i * 8 + 4, true);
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
        readerWorker.postMessage({ type: "buffer", id: f.id, buffer: chunk.bytes.buffer },
          [chunk.bytes.buffer]);
      }
    }
  }
  stream.position += total;
  f.position += total;
  view.setInt32(pnum, total, true);
  counted(total);
  return 0;
}

// The module's fd_read: at once from what the reader has handed over, else a promise, on which
// the evaluation waits (suspended) until the reader's next buffer comes.
function streamedFdRead(syncFdRead) {
  return (fd, iov, iovcnt, pnum) => {
    const stream = M.FS.getStream(fd);
    if (!readerWorker || !isMountedFile(stream)) return syncFdRead(fd, iov, iovcnt, pnum);
    const f = feedOf(stream);
    if (f.chunks.length > 0 || f.done || f.error) return handOver(stream, f, iov, iovcnt, pnum);
    const started = performance.now();
    return new Promise((resolve) => {
      f.wake = resolve;
    }).then(() => {
      readMs += performance.now() - started;
      return handOver(stream, f, iov, iovcnt, pnum);
    });
  };
}

// ---- Synchronous reads, one slice of the file at a time ---------------------------------

// Reads of a mounted file come from one slice of READ_AHEAD bytes read ahead at a time: the
// evaluator's reader asks for 256 KiB at a time, and each read of a File from a worker costs a
// round trip to the browser, which would dominate the time. Memory: one slice in use; slices
// used up are left to the garbage collector. Positioned reads (pread) always come this way.
const READ_AHEAD = 8 << 20;
let ahead = { node: null, start: 0, bytes: null };

function release() {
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
    counted(got);
    return got;
  };
}

// ---- The module ----------------------------------------------------------------------------

const ready = createCheckerModule({
  instantiateWasm(imports, receive) {
    const wasi = { ...imports.wasi_snapshot_preview1 };
    if (SUSPENDING) wasi.fd_read = new WebAssembly.Suspending(streamedFdRead(wasi.fd_read));
    const bytes = Uint8Array.from(atob(CHECKER_WASM), (c) => c.charCodeAt(0));
    WebAssembly.instantiate(bytes, { ...imports, wasi_snapshot_preview1: wasi })
      .then((result) => receive(result.instance, result.module));
    return {};
  },
}).then((module) => {
  M = module;
  wrapSliceReads();
  // The reader worker starts with the module, so that it is ready before the first file. Where
  // a worker may not start one, reads stay synchronous.
  if (SUSPENDING) {
    try {
      readerWorker = startReader();
    } catch (e) {
      readerWorker = null;
    }
  }
  M.entries = {};
  for (const name of READING_ENTRIES) {
    M.entries[name] = SUSPENDING ? WebAssembly.promising(M.asm[name]) : M.asm[name];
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

// Calls an entry point (directly, or through WebAssembly.promising where it reads files); its
// JSON answer.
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

// Runs `work(path)` on the mounted file (or on a path that cannot be opened).
async function withFile(file, work) {
  if (!readable(file)) return work("/unreadable/" + file.name);
  const m = mount(file);
  try {
    return await work(m.path);
  } finally {
    m.done();
  }
}

async function handle(msg) {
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
        const answer = await withFile(msg.file, (path) => callJson(M.entries.vzm_load_input, path));
        const timing = { ms: performance.now() - started, readMs };
        readMs = 0;
        postMessage({ type: "input", answer, timing });
        break;
      }
      case "evaluate": {
        reading = { id: msg.id, read: 0, posted: 0, total: msg.file.size };
        const started = performance.now();
        const answer = await withFile(msg.file, (path) =>
          callJson(M.entries[msg.reference ? "vzm_reference" : "vzm_evaluate"], path, msg.name));
        reading = null;
        const report = reportBytes();
        // Where the time went (for the benchmark): all of it, and waiting for reads of the File.
        const timing = { ms: performance.now() - started, readMs, streamed: readerWorker !== null };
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
      case "picture":
        postMessage({ type: "picture", id: msg.id, answer: await withFile(msg.file,
          (path) => callJson(M.entries.vzm_picture, path, msg.name, msg.entry, msg.language)) });
        break;
    }
  } catch (e) {
    postMessage({ type: "failed", id: msg.id, what: msg.type, message: String(e) });
  }
}

// One message at a time: an evaluation that waits for a read must not let another call into
// the module meanwhile (they would share its stack).
let pending = Promise.resolve();
onmessage = (event) => {
  pending = pending.then(() => handle(event.data));
};
