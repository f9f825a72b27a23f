// The evaluation worker (web/worker/) and its readers, the run's messages to it in order, its
// answers, cancel, and a new worker where one failed. The worker's and the reader worker's
// scripts are in the page as text (WORKER_SOURCE, READER_SOURCE: base64, web/build.mjs), started
// from blob: URLs.
import { state, $, table, isFinished } from "./state.js";
import { t } from "./words.js";
import { reader } from "./reader.js";
import { status, showProgress, renderHead, renderTable, renderRow, renderScores,
  renderReference } from "./table.js";

/**
 * A message to the evaluation worker (web/worker/main.js, handle).
 * @typedef {{ type: string, id?: number, file?: File | null, name?: string, reference?: boolean,
 *   run?: number, entry?: number, language?: string, rows?: object[] }} Job
 */

/**
 * An evaluation worker, with how it said it reads ("sync", "suspending", "asyncify").
 * @typedef {Worker & { reads?: string }} EvaluationWorker
 */

const query = new URLSearchParams(location.search);
const holdReads = query.has("hold-reads");
/** @param {string} base64 */
const scriptUrl = (base64) =>
  URL.createObjectURL(new Blob([atob(base64)], { type: "text/javascript" }));
const workerUrl = scriptUrl(WORKER_SOURCE);
const readerUrl = scriptUrl(READER_SOURCE);
/** @type {EvaluationWorker | null} */
let worker = null;
/** The reader worker of `worker`. @type {Worker | null} */
let readerWorker = null;
/** The port of the page's own reader for `worker`. @type {MessagePort | null} */
let pageReader = null;
/** Messages still to send in this run, in order. @type {Job[]} */
let queue = [];
/** The message the worker is working on. @type {Job | null} */
let waiting = null;

/**
 * What is done with the worker's pictures (picture.js).
 * @type {{ show: (answer: import("./state.js").Picture) => void,
 *   failed: (message: string) => void }}
 */
const pictures = { show: () => {}, failed: () => {} };

/**
 * Has the worker's pictures shown by `show`, and its failure to draw one by `failed`.
 * @param {typeof pictures.show} show
 * @param {typeof pictures.failed} failed
 */
export function onPicture(show, failed) {
  pictures.show = show;
  pictures.failed = failed;
}

// A new evaluation worker, with its two readers: a worker of the page's (started here, on the
// page's thread: a worker that starts one of its own may never get it in Firefox), and the
// page itself.
export function startWorker() {
  if (worker) retire(worker);
  if (readerWorker) readerWorker.terminate();
  if (pageReader) pageReader.close();
  // "?reads=sync" has the worker read files synchronously (as Firefox does), "?reads=suspending"
  // wait for its reads through promise integration where the browser has it (worker/main.js).
  // Held reads need a reader to hold them: not the synchronous ones.
  const reads = query.get("reads") || (holdReads ? "suspending" : "");
  /** @type {EvaluationWorker} */
  const w = new Worker(workerUrl,
    { name: reads === "sync" || reads === "suspending" ? "reads=" + reads : "" });
  worker = w;
  // What a worker replaced (cancelled, or failed) still sends is dropped.
  w.onmessage = (event) => {
    if (event.data.type === "reads") w.reads = event.data.mode;
    else if (w === worker) answer(event.data);
  };
  w.onerror = (event) => {
    event.preventDefault();
    if (w === worker) workerFailed(String(event.message || "worker error"));
  };
  const ports = [];
  try {
    const r = new Worker(readerUrl);
    readerWorker = r;
    // A reader that dies leaves the evaluation waiting: that file fails as when the
    // evaluation worker dies, and new workers go on.
    r.onerror = (event) => {
      event.preventDefault();
      if (r === readerWorker) workerFailed("reader: " + String(event.message || "worker error"));
    };
    const channel = new MessageChannel();
    r.postMessage(holdReads, [channel.port2]);
    ports.push(channel.port1);
  } catch {
    readerWorker = null;  // the page's own reader alone
  }
  const channel = new MessageChannel();
  pageReader = channel.port2;
  reader(pageReader, holdReads);
  ports.push(channel.port1);
  w.postMessage({ type: "readers", ports }, ports);
  waiting = null;
  if (!state.unexpected) w.postMessage({ type: "unexpected" });
}

// Ends a worker that is replaced. One that reads synchronously or through Asyncify is
// terminated at once, even in the middle of an evaluation. One whose evaluation may wait for a
// read through promise integration (or that has not said yet how it reads) is first stopped:
// its reads fail at once, its evaluation runs to its end, and then it is terminated: Firefox
// reports an uncaught exception on the page for about one in five workers terminated while
// such a read waits (measured). A worker that does not answer in STOP_MS (busy with a long
// evaluation, so not waiting) is terminated anyway.
const STOP_MS = 5000;
/** @param {EvaluationWorker} w */
function retire(w) {
  if (w.reads === "sync" || w.reads === "asyncify") {
    w.terminate();
    return;
  }
  const timer = setTimeout(() => w.terminate(), STOP_MS);
  w.onmessage = (event) => {
    if (event.data.type !== "stopped") return;
    clearTimeout(timer);
    w.terminate();
  };
  w.postMessage({ type: "stop" });
}

function send() {
  if (waiting || queue.length === 0 || !worker) return;
  waiting = /** @type {Job} */ (queue.shift());
  // An evaluation is scored with the rows done so far: the page holds them, whatever worker
  // found them.
  if (waiting.type === "evaluate" || waiting.type === "scores") waiting.rows = finishedRows();
  worker.postMessage(waiting);
}

function finishedRows() {
  /** @type {{ index: number, file: string, kind: string, boxes?: (number | null)[] }[]} */
  const rows = [];
  state.rows.forEach((row, index) => {
    if (isFinished(row)) {
      rows.push({ index, file: state.files[index].name, kind: row.kind, boxes: row.boxes });
    }
  });
  return rows;
}

/**
 * The reference's evaluation, where one is chosen.
 * @returns {Job[]}
 */
function referenceJobs() {
  if (!state.reference) return [];
  return [{ type: "evaluate", id: -1, file: state.reference, name: state.reference.name,
    reference: true, run: state.run }];
}

/**
 * Asks for a picture first: the rows of the run wait for it. An earlier picture not yet drawn
 * is dropped.
 * @param {Job} job
 */
export function askPicture(job) {
  queue = queue.filter((m) => m.type !== "picture");
  queue.unshift(job);
  send();
}

// Starts a new run: the input, then every submission in order.
export function evaluateAll() {
  state.run++;
  state.timing = null;
  state.cancelled = false;
  state.done = 0;
  state.scores = null;
  state.rows = state.files.map(() => ({ kind: "pending" }));
  state.selected = -1;
  $("detail").hidden = true;
  $("input-failure").hidden = true;
  renderTable();
  // A worker still busy with an earlier run is replaced; an idle one takes the new run (its
  // module is compiled already).
  if (!worker || waiting) startWorker();
  queue = [];
  if (!state.input) return status(t("chooseInput"));
  if (state.files.length === 0) return status(t("chooseSubmissions"));
  queue.push({ type: "input", file: state.input, run: state.run }, ...referenceJobs());
  state.files.forEach((f, id) => {
    queue.push({ type: "evaluate", id, file: f.file, name: f.name, run: state.run });
  });
  table.dataset.state = "running";
  status(t("readingInput"));
  $("cancel").hidden = false;
  send();
}

/**
 * An answer of the worker (web/worker/main.js).
 * @param {any} msg
 */
function answer(msg) {
  switch (msg.type) {
    case "unexpected":
      state.unexpected = msg.report;
      return;
    case "progress":
      showProgress(msg.read, msg.total);
      return;
    case "scores":
      state.scores = msg.answer;
      renderScores();
      return;
  }
  const job = waiting;
  waiting = null;
  if (msg.type === "failed") {
    if (job && job.type === "picture") {
      pictures.failed(msg.message);
    } else if (job && job.type === "evaluate") {
      // The module failed on this file (a trap): it may be left in any state, so a new
      // worker goes on with the rest, as when the worker itself dies.
      workerFailed(msg.message, job);
    }
  } else if (msg.type === "scored") {
    state.scores = msg.answer;
    renderScores();
  } else if (msg.type === "picture") {
    pictures.show(msg.answer);
  } else if (msg.type === "input") {
    state.timing = { input: msg.timing, rows: [] };
    state.tests = msg.answer.tests;
    if (!msg.answer.valid) {
      // Every submission's row then carries the input's failure (the worker answers it).
      const p = $("input-failure");
      p.hidden = false;
      p.textContent = t("inputFailed") + msg.answer.failure +
        (msg.answer.reason ? " (" + msg.answer.reason + ")" : "");
    }
    renderHead();
  } else if (msg.type === "row") {
    if (msg.id >= 0) {
      state.rows[msg.id] = Object.assign({}, msg.answer, { report: msg.report });
      if (state.timing) state.timing.rows[msg.id] = msg.timing;
      state.done++;
      renderRow(msg.id);
    }
    showProgress(0, 0);
  }
  next();
}

// Sends the next message of the run; ends the run when no evaluation is left.
function next() {
  /** @param {Job} m */
  const scoring = (m) => m.type === "evaluate" || m.type === "scores";
  const evaluating = queue.some(scoring) || (waiting && scoring(waiting));
  if (table.dataset.state === "running") {
    if (!evaluating && !waiting) {
      finish();
    } else {
      status(t("evaluating")(state.done, state.files.length));
      const first = queue[0];
      if (!waiting && first && first.type === "evaluate" && first.id !== undefined &&
          first.id >= 0) {
        state.rows[first.id].kind = "running";
        renderRow(first.id);
      }
    }
  }
  send();
}

/**
 * The worker itself failed (the browser refused it memory, say) while on `job`: that file gets
 * the unexpected form.
 * @param {Job} job
 */
function rowFailed(job) {
  if (job.id !== undefined && job.id >= 0) {
    const u = state.unexpected || new Uint8Array();
    state.rows[job.id] = { kind: "unexpected", verdict: "unexpected", contestant: "",
      failure: new TextDecoder().decode(u).split("\n")[0], boxes: [], report: u };
    state.done++;
    renderRow(job.id);
  }
}

/**
 * The worker failed on `job`: its row is the unexpected form, and a new worker goes on with the
 * rest of the run.
 * @param {string} message
 * @param {Job | null} job
 */
function workerFailed(message, job = waiting) {
  if (!job) return;
  rowFailed(job);
  // A new worker: the input again, then the rest of the run.
  const rest = queue;
  startWorker();
  queue = [{ type: "input", file: state.input, run: state.run },
    ...(job.id !== -1 ? referenceJobs() : [])];
  // Then the scores again, with this row among them.
  queue = queue.concat(rest, [{ type: "scores" }]);
  send();
  console.warn("checker worker failed: " + message);
}

/** Ends the run (done or cancelled): the status says how far it got. */
export function finish() {
  if (table.dataset.state === "running") {
    table.dataset.state = state.cancelled ? "cancelled" : "done";
  }
  $("cancel").hidden = true;
  showProgress(0, 0);
  status(state.cancelled ? t("cancelledStatus")(state.done, state.files.length)
    : t("done")(state.done));
  renderReference();
}

export function cancel() {
  if (!waiting && queue.length === 0) return;
  state.cancelled = true;
  queue = [];
  waiting = null;
  startWorker();
  // The new worker knows the input again, for the pictures of the rows that are done.
  queue.push({ type: "input", file: state.input, run: state.run },
    ...referenceJobs());
  state.rows.forEach((row, id) => {
    if (row.kind === "pending" || row.kind === "running") {
      row.kind = "cancelled";
      renderRow(id);
    }
  });
  finish();
  send();
}
