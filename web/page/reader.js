// A reader of Files for the evaluation worker (web/worker/), on the thread it runs on: a worker
// of its own (reader_worker.js), or the page's main thread, which may read a file that a worker
// may not (WebKit's, opened from disk). It answers on `port`:
// - { type: "open", id, file, start, buffers }: reads the file from `start` on into the
//   buffers, handing each one back full (or with the file's last bytes), transferred, as
//   { id, buffer, length }; { type: "buffer", id, buffer } gives one back to fill again; the
//   end is { id, done: true }; { type: "close", id } stops;
// - { type: "probe", id, file }: reads its first byte: { id } or { id, error };
// - { type: "slice", id, file, start, end }: { id, buffer } or { id, error }.
// A failed read answers { id, error } with the browser's own words; so does a read that gives
// fewer bytes than the file had when it was chosen (Chromium reads a slice of a file gone from
// the disk as empty: the words are then those of a read of the whole file). Where the browser has
// byte streams the buffers are filled in place (BYOB); elsewhere each is filled from a slice
// read with arrayBuffer(), which the garbage collector takes at once. `hold` (for tests)
// stops each file's reading after its first buffers, until the reader is dropped.

/** How many buffers of a file a held reader fills. */
const HELD_AFTER = 4;

/**
 * A buffer's read: its bytes and whether the file ends there, or the reason why not.
 * @typedef {{ buffer: ArrayBuffer, filled: number, done: boolean, error?: undefined }
 *   | { error: string }} Got
 */

/**
 * One file's reading for an `open`.
 * @typedef {object} Read
 * @property {File} file
 * @property {number} position where the reads started so far end
 * @property {ReadableStreamBYOBReader | null} stream
 * @property {ArrayBuffer[]} buffers free, to fill
 * @property {Promise<Got>[]} inflight reads, in order
 * @property {boolean} ended
 * @property {boolean} running
 * @property {boolean} closed
 * @property {number} started
 */

/**
 * The browser's words for why a read failed ("NotFoundError: ..."); ours are words already.
 * @param {unknown} e
 */
export function reasonOf(e) {
  if (e instanceof Error && e.constructor === Error) return e.message;
  const named = /** @type {{ name?: string, message?: string } | null | undefined} */ (e);
  if (!named || !named.name) return String(e);
  return named.message ? named.name + ": " + named.message : named.name;
}

/**
 * Serves the reads asked on `port` (above).
 * @param {MessagePort} port
 * @param {boolean} hold
 */
export function reader(port, hold) {
  /** @type {Map<number, Read>} */
  const reads = new Map();
  let byob = true;
  /**
   * Why `file` can no longer be read, in the browser's words where it has any.
   * @param {File} file
   */
  async function whyUnread(file) {
    try {
      const whole = file.stream().getReader();
      await whole.read();
      whole.cancel().catch(() => {});
    } catch (e) {
      return reasonOf(e);
    }
    return "NotReadableError: the file is not as it was when it was chosen";
  }
  /**
   * A slice of the file, all of it or the reason why not.
   * @param {File} file
   * @param {number} start
   * @param {number} end
   */
  async function slice(file, start, end) {
    const want = Math.max(0, Math.min(end, file.size) - start);
    const buffer = await file.slice(start, start + want).arrayBuffer();
    if (buffer.byteLength !== want) throw new Error(await whyUnread(file));
    return buffer;
  }
  /**
   * The next buffer's read, started now: a promise of { buffer, filled, done } or { error }
   * (never rejected: a read still in flight behind a failed one is no unhandled rejection).
   * A byte stream fills the buffer in place, one read after another; slices are read from
   * where the reads started so far end, so that several can be in flight at once.
   * @param {Read} r
   * @param {ArrayBuffer} buffer
   * @returns {Promise<Got>}
   */
  function startRead(r, buffer) {
    if (byob && !r.stream) {
      try {
        r.stream = r.file.slice(r.position).stream().getReader({ mode: "byob" });
      } catch {
        byob = false;  // no byte streams in this browser
      }
    }
    /** @type {Promise<Got>} */
    let read;
    const stream = r.stream;
    if (stream) {
      read = (async () => {
        let filled = 0;
        let done = false;
        while (!done && filled < buffer.byteLength) {
          const got = await stream.read(new Uint8Array(buffer, filled));
          done = got.done;
          if (got.value) {
            buffer = got.value.buffer;
            filled += got.value.byteLength;
          }
        }
        r.position += filled;
        if (done && r.position !== r.file.size) throw new Error(await whyUnread(r.file));
        return { buffer, filled, done };
      })();
    } else {
      const start = r.position;
      const end = Math.min(start + buffer.byteLength, r.file.size);
      r.position = end;
      r.ended = end >= r.file.size;
      read = slice(r.file, start, end).then((bytes) => {
        new Uint8Array(buffer).set(new Uint8Array(bytes));
        // The slice's memory goes at once (detached), not with the garbage collector's next
        // wave (WebKit, which reads this way: 21 MB of growth on a 689 MB file against 157 MB).
        const filled = bytes.byteLength;
        if (typeof bytes.transfer === "function") bytes.transfer(0);
        return { buffer, filled, done: end >= r.file.size };
      });
    }
    return read.catch((e) => ({ error: reasonOf(e) }));
  }
  /**
   * Keeps the file's reads going while there are free buffers, handing each one back full,
   * in order: slices with a read in flight for every free buffer (WebKit reads a file faster
   * so: docs/browser.md), a byte stream one read at a time.
   * @param {number} id
   * @param {Read} r
   */
  async function pump(id, r) {
    if (r.running) return;
    r.running = true;
    try {
      for (;;) {
        while (!r.closed && !r.ended && r.buffers.length > 0 &&
               (!r.stream || r.inflight.length === 0) && !(hold && r.started >= HELD_AFTER)) {
          r.inflight.push(startRead(r, /** @type {ArrayBuffer} */ (r.buffers.pop())));
          r.started++;
        }
        if (r.closed || r.inflight.length === 0) return;
        const got = await /** @type {Promise<Got>} */ (r.inflight.shift());
        if (r.closed) return;
        if (got.error !== undefined) {
          reads.delete(id);
          port.postMessage({ id, error: got.error });
          return;
        }
        if (got.filled > 0) {
          port.postMessage({ id, buffer: got.buffer, length: got.filled }, [got.buffer]);
        }
        if (got.done) {
          reads.delete(id);
          port.postMessage({ id, done: true });
          return;
        }
      }
    } finally {
      r.running = false;
    }
  }
  port.onmessage = async (event) => {
    const m = event.data;
    const r = reads.get(m.id);
    if (m.type === "open") {
      /** @type {Read} */
      const read = { file: m.file, position: m.start, stream: null, buffers: m.buffers,
        inflight: [], ended: false, running: false, closed: false, started: 0 };
      reads.set(m.id, read);
      pump(m.id, read);
    } else if (m.type === "buffer" && r) {
      r.buffers.push(m.buffer);
      pump(m.id, r);
    } else if (m.type === "close" && r) {
      reads.delete(m.id);
      r.closed = true;
      if (r.stream) r.stream.cancel().catch(() => {});
    } else if (m.type === "probe" || m.type === "slice") {
      try {
        const buffer = await slice(m.file, m.start || 0, m.type === "probe" ? 1 : m.end);
        port.postMessage({ id: m.id, buffer }, [buffer]);
      } catch (e) {
        port.postMessage({ id: m.id, error: reasonOf(e) });
      }
    }
  };
}
