// The checker page: the file pickers, the table of rows, the selected row's report and picture.
// Every verdict, count, score, report byte and drawing comes from the C++ entry points that the
// worker runs (checker.cpp); this script only lays out what they answer.
"use strict";
(function () {
  const WORKER_SOURCE = "@WORKER_SOURCE@";

  const WORDS = {
    sl: {
      title: "Terasovje: preverjanje oddaje",
      intro: "Izberi vhodno datoteko naloge in eno ali več oddaj (ali celo mapo). Vsaka oddaja " +
        "se preveri z istim ocenjevalnikom kot na tekmovanju, v tem brskalniku: nobena datoteka " +
        "ne zapusti računalnika.",
      language: "Jezik",
      input: "Vhodna datoteka",
      submissions: "Oddaje",
      folder: "Mapa oddaj",
      reference: "Referenčna oddaja (neobvezno)",
      drop: "Datoteke lahko tudi povlečeš sem: vhod naj ima v imenu »input« ali »vhod«, " +
        "ostale so oddaje.",
      cancel: "Prekliči",
      entry: "Vnos",
      download: "Prenesi poročilo",
      saveSvg: "Shrani sliko (SVG)",
      savePng: "Shrani sliko (PNG)",
      file: "datoteka",
      contestant: "tekmovalec",
      verdict: "izid",
      test: "test",
      total: "skupaj",
      report: "poročilo",
      pending: "čaka",
      running: "preverjam",
      cancelled: "preklicano",
      unexpected: "nepričakovano",
      unreadable: "neberljiva",
      chooseInput: "Izberi vhodno datoteko.",
      chooseSubmissions: "Izberi oddaje.",
      readingInput: "Berem vhodno datoteko …",
      // Counts: 1 oddaja, 2 oddaji, 3 and 4 oddaje, 5 and more oddaj (by the last two digits).
      evaluating: (done, total) => `${slCount(done, ["Preverjena je", "Preverjeni sta",
        "Preverjene so", "Preverjenih je"])} ${done} ${slCount(done, ["oddaja", "oddaji",
        "oddaje", "oddaj"])} od ${total} …`,
      done: (total) => `${slCount(total, ["Preverjena je", "Preverjeni sta", "Preverjene so",
        "Preverjenih je"])} ${total} ${slCount(total, ["oddaja", "oddaji", "oddaje", "oddaj"])}.`,
      cancelledStatus: (done, total) => `Preklicano: ${slCount(done, ["preverjena je",
        "preverjeni sta", "preverjene so", "preverjenih je"])} ${done} ${slCount(done,
        ["oddaja", "oddaji", "oddaje", "oddaj"])} od ${total}.`,
      progress: (read, total) => `${mb(read)} od ${mb(total)} MB`,
      inputFailed: "Vhodna datoteka ne prestane preverjanja: ",
      inputFault: "(napaka vhodne datoteke, ne oddaje)",
      referenceBest: "Referenca: najmanj kvadrov med izbranimi veljavnimi oddajami.",
      referenceFile: (name) => `Referenca: ${name} (kjer ne odgovori na test, najboljša izbrana oddaja).`,
      referenceInvalid: (name) => `Referenčna oddaja ${name} ni veljavna; referenca je najboljša izbrana oddaja.`,
      entries: (n) => `od ${n}`,
      hoverCell: (x, y, z) => `celica (${x}, ${y}, ${z})`,
      hoverLabel: "oznaka",
      hoverAir: "zrak (0)",
      hoverUnread: "vrstica ni bila prebrana",
      hoverBox: "kvader",
      hoverSize: "velikost",
      hoverCut: " (v oknu)",
      pictureFailed: "Slike ni bilo mogoče narisati: ",
    },
    en: {
      title: "Terasovje: checking a submission",
      intro: "Choose the task's input file and one or more submissions (or a whole folder). " +
        "Each submission is checked by the same evaluator as in the contest, in this browser: " +
        "no file leaves the computer.",
      language: "Language",
      input: "Input file",
      submissions: "Submissions",
      folder: "Folder of submissions",
      reference: "Reference submission (optional)",
      drop: "Files can also be dropped here: the input's name holds \u201cinput\u201d or " +
        "\u201cvhod\u201d, the others are submissions.",
      cancel: "Cancel",
      entry: "Entry",
      download: "Download the report",
      saveSvg: "Save the picture (SVG)",
      savePng: "Save the picture (PNG)",
      file: "file",
      contestant: "contestant",
      verdict: "verdict",
      test: "test",
      total: "total",
      report: "report",
      pending: "waiting",
      running: "checking",
      cancelled: "cancelled",
      unexpected: "unexpected",
      unreadable: "unreadable",
      chooseInput: "Choose the input file.",
      chooseSubmissions: "Choose the submissions.",
      readingInput: "Reading the input file …",
      evaluating: (done, total) => `Checked ${done} of ${total} ${enCount(total, "submission")} …`,
      done: (total) => `Checked ${total} ${enCount(total, "submission")}.`,
      cancelledStatus: (done, total) =>
        `Cancelled: checked ${done} of ${total} ${enCount(total, "submission")}.`,
      progress: (read, total) => `${mb(read)} of ${mb(total)} MB`,
      inputFailed: "The input file fails a check: ",
      inputFault: "(the input file's failure, not the submission's)",
      referenceBest: "Reference: the fewest boxes among the valid submissions chosen.",
      referenceFile: (name) => `Reference: ${name} (where it answers no test case, the best submission chosen).`,
      referenceInvalid: (name) => `The reference ${name} is not valid; the reference is the best submission chosen.`,
      entries: (n) => `of ${n}`,
      hoverCell: (x, y, z) => `cell (${x}, ${y}, ${z})`,
      hoverLabel: "label",
      hoverAir: "air (0)",
      hoverUnread: "row not read",
      hoverBox: "box",
      hoverSize: "size",
      hoverCut: " (in the window)",
      pictureFailed: "The picture could not be drawn: ",
    },
  };

  // The form of a Slovene noun (or verb) counted by n, of its four: [1, 2, 3 and 4, 5 and
  // more], by n's last two digits (101 as 1, 102 as 2, 103 and 104 as 3 and 4; 0 and 11..19 as
  // 5); the same rule as the C++ tools' (src/view/words.h, SlovenianForm).
  function slCount(n, forms) {
    const last = n % 100;
    if (last === 1) return forms[0];
    if (last === 2) return forms[1];
    if (last === 3 || last === 4) return forms[2];
    return forms[3];
  }

  // An English noun counted by n: singular for 1.
  function enCount(n, noun) {
    return n === 1 ? noun : noun + "s";
  }

  function mb(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  const $ = (id) => document.getElementById(id);
  const table = $("results");
  const tbody = table.tBodies[0];

  let language = "sl";
  try {
    const saved = localStorage.getItem("terasovje-language");
    if (saved === "sl" || saved === "en") language = saved;
  } catch (e) { /* storage unavailable (file:// in some browsers): the default */ }
  const t = (key) => WORDS[language][key];

  const state = {
    input: null,       // File
    files: [],         // [{ file: File, name }]
    reference: null,   // File
    rows: [],          // per file: { verdict, kind, contestant, boxes, report (Uint8Array), ... }
    scores: null,      // the last vzm_scores answer
    tests: 0,
    done: 0,
    selected: -1,
    entry: 0,
    picture: null,     // the last vzm_picture answer
    run: 0,            // counts runs: answers of an earlier run are dropped
    cancelled: false,
    unexpected: null,  // the report's unexpected form (bytes), from the module
  };

  // ---- The readers ------------------------------------------------------------------------

  // A reader of Files for the evaluation worker (web/worker.js), on the thread it runs on: a
  // worker of its own (started from this function's source), or the page's main thread, which
  // may read a file that a worker may not (WebKit's, opened from disk). It answers on `port`:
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
  function reader(port, hold) {
    const HELD_AFTER = 4;
    // id -> { file, position (where the reads started so far end), stream, buffers (free),
    // inflight (promises of reads, in order), ended, running, closed, started }
    const reads = new Map();
    let byob = true;
    // The browser's words for why a read failed ("NotFoundError: ..."); ours are words already.
    function reasonOf(e) {
      if (e instanceof Error && e.constructor === Error) return e.message;
      if (!e || !e.name) return String(e);
      return e.message ? e.name + ": " + e.message : e.name;
    }
    // Why `file` can no longer be read, in the browser's words where it has any.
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
    // A slice of the file, all of it or the reason why not.
    async function slice(file, start, end) {
      const want = Math.max(0, Math.min(end, file.size) - start);
      const buffer = await file.slice(start, start + want).arrayBuffer();
      if (buffer.byteLength !== want) throw new Error(await whyUnread(file));
      return buffer;
    }
    // The next buffer's read, started now: a promise of { buffer, filled, done } or { error }
    // (never rejected: a read still in flight behind a failed one is no unhandled rejection).
    // A byte stream fills the buffer in place, one read after another; slices are read from
    // where the reads started so far end, so that several can be in flight at once.
    function startRead(r, buffer) {
      if (byob && !r.stream) {
        try {
          r.stream = r.file.slice(r.position).stream().getReader({ mode: "byob" });
        } catch (e) {
          byob = false;  // no byte streams in this browser
        }
      }
      let read;
      if (r.stream) {
        read = (async () => {
          let filled = 0;
          let done = false;
          while (!done && filled < buffer.byteLength) {
            const got = await r.stream.read(new Uint8Array(buffer, filled));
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
    // Keeps the file's reads going while there are free buffers, handing each one back full,
    // in order: slices with a read in flight for every free buffer (WebKit reads a file faster
    // so: docs/browser.md), a byte stream one read at a time.
    async function pump(id, r) {
      if (r.running) return;
      r.running = true;
      try {
        for (;;) {
          while (!r.closed && !r.ended && r.buffers.length > 0 &&
                 (!r.stream || r.inflight.length === 0) && !(hold && r.started >= HELD_AFTER)) {
            r.inflight.push(startRead(r, r.buffers.pop()));
            r.started++;
          }
          if (r.closed || r.inflight.length === 0) return;
          const got = await r.inflight.shift();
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

  // ---- The worker -------------------------------------------------------------------------

  const query = new URLSearchParams(location.search);
  const holdReads = query.has("hold-reads");
  const workerUrl = URL.createObjectURL(new Blob([atob(WORKER_SOURCE)], { type: "text/javascript" }));
  const readerUrl = URL.createObjectURL(new Blob(["\"use strict\";onmessage = (event) => {" +
    "onmessage = null; (" + reader.toString() + ")(event.ports[0], " + holdReads + "); };"],
  { type: "text/javascript" }));
  let worker = null;
  let readerWorker = null;  // the reader worker of `worker`
  let pageReader = null;    // the port of the page's own reader for `worker`
  let queue = [];       // messages still to send in this run, in order
  let waiting = null;   // the message the worker is working on

  // A new evaluation worker, with its two readers: a worker of the page's (started here, on the
  // page's thread: a worker that starts one of its own may never get it in Firefox), and the
  // page itself.
  function startWorker() {
    if (worker) retire(worker);
    if (readerWorker) readerWorker.terminate();
    if (pageReader) pageReader.close();
    // "?reads=sync" has the worker read files synchronously (as Firefox does), "?reads=suspending"
    // wait for its reads through promise integration where the browser has it (worker.js).
    // Held reads need a reader to hold them: not the synchronous ones.
    const reads = query.get("reads") || (holdReads ? "suspending" : "");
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
      r.postMessage(null, [channel.port2]);
      ports.push(channel.port1);
    } catch (e) {
      readerWorker = null;  // the page's own reader alone
    }
    const channel = new MessageChannel();
    pageReader = channel.port2;
    reader(pageReader, holdReads);
    ports.push(channel.port1);
    worker.postMessage({ type: "readers", ports }, ports);
    waiting = null;
    if (!state.unexpected) worker.postMessage({ type: "unexpected" });
  }

  // Ends a worker that is replaced. One that reads synchronously or through Asyncify is
  // terminated at once, even in the middle of an evaluation. One whose evaluation may wait for a
  // read through promise integration (or that has not said yet how it reads) is first stopped:
  // its reads fail at once, its evaluation runs to its end, and then it is terminated: Firefox
  // reports an uncaught exception on the page for about one in five workers terminated while
  // such a read waits (measured). A worker that does not answer in STOP_MS (busy with a long
  // evaluation, so not waiting) is terminated anyway.
  const STOP_MS = 5000;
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
    if (waiting || queue.length === 0) return;
    waiting = queue.shift();
    // An evaluation is scored with the rows done so far: the page holds them, whatever worker
    // found them.
    if (waiting.type === "evaluate" || waiting.type === "scores") waiting.rows = finishedRows();
    worker.postMessage(waiting);
  }

  // True once a row has its answer (whatever it is).
  function isFinished(row) {
    return ["ok", "failed", "unexpected", "unreadable"].includes(row.kind);
  }

  function finishedRows() {
    const rows = [];
    state.rows.forEach((row, index) => {
      if (isFinished(row)) {
        rows.push({ index, file: state.files[index].name, kind: row.kind, boxes: row.boxes });
      }
    });
    return rows;
  }

  // Starts a new run: the input, then every submission in order.
  function evaluateAll() {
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
    queue.push({ type: "input", file: state.input, run: state.run });
    if (state.reference) {
      queue.push({ type: "evaluate", id: -1, file: state.reference, name: state.reference.name,
        reference: true, run: state.run });
    }
    state.files.forEach((f, id) => {
      queue.push({ type: "evaluate", id, file: f.file, name: f.name, run: state.run });
    });
    table.dataset.state = "running";
    status(t("readingInput"));
    $("cancel").hidden = false;
    send();
  }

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
        $("picture").textContent = t("pictureFailed") + msg.message;
      } else if (job && job.type === "evaluate") {
        // The module failed on this file (a trap): it may be left in any state, so a new
        // worker goes on with the rest, as when the worker itself dies.
        workerFailed(msg.message, job);
      }
    } else if (msg.type === "scored") {
      state.scores = msg.answer;
      renderScores();
    } else if (msg.type === "picture") {
      showPicture(msg.answer);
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
    const scoring = (m) => m.type === "evaluate" || m.type === "scores";
    const evaluating = queue.some(scoring) || (waiting && scoring(waiting));
    if (table.dataset.state === "running") {
      if (!evaluating && !waiting) {
        finish();
      } else {
        status(t("evaluating")(state.done, state.files.length));
        const first = queue[0];
        if (!waiting && first && first.type === "evaluate" && first.id >= 0) {
          state.rows[first.id].kind = "running";
          renderRow(first.id);
        }
      }
    }
    send();
  }

  // The worker itself failed (the browser refused it memory, say) while on `job`: that file
  // gets the unexpected form, and a new worker goes on with the rest of the run.
  function rowFailed(job) {
    if (job.id >= 0) {
      const u = state.unexpected || new Uint8Array();
      state.rows[job.id] = { kind: "unexpected", verdict: "unexpected", contestant: "",
        failure: new TextDecoder().decode(u).split("\n")[0], boxes: [], report: u };
      state.done++;
      renderRow(job.id);
    }
  }

  function workerFailed(message, job = waiting) {
    if (!job) return;
    rowFailed(job);
    // A new worker: the input again, then the rest of the run.
    const rest = queue;
    startWorker();
    queue = [{ type: "input", file: state.input, run: state.run }];
    if (state.reference && job.id !== -1) {
      queue.push({ type: "evaluate", id: -1, file: state.reference, name: state.reference.name,
        reference: true, run: state.run });
    }
    // Then the scores again, with this row among them.
    queue = queue.concat(rest, [{ type: "scores" }]);
    send();
    console.warn("checker worker failed: " + message);
  }

  function finish() {
    if (table.dataset.state === "running") table.dataset.state = state.cancelled ? "cancelled" : "done";
    $("cancel").hidden = true;
    showProgress(0, 0);
    status(state.cancelled ? t("cancelledStatus")(state.done, state.files.length)
      : t("done")(state.done));
    renderReference();
  }

  function cancel() {
    if (!waiting && queue.length === 0) return;
    state.cancelled = true;
    queue = [];
    waiting = null;
    startWorker();
    // The new worker knows the input again, for the pictures of the rows that are done.
    queue.push({ type: "input", file: state.input, run: state.run });
    if (state.reference) {
      queue.push({ type: "evaluate", id: -1, file: state.reference, name: state.reference.name,
        reference: true, run: state.run });
    }
    state.rows.forEach((row, id) => {
      if (row.kind === "pending" || row.kind === "running") {
        row.kind = "cancelled";
        renderRow(id);
      }
    });
    finish();
    send();
  }

  // ---- The table --------------------------------------------------------------------------

  function status(text) {
    $("status").textContent = text || "";
  }

  function showProgress(read, total) {
    const p = $("progress");
    if (!total) {
      p.hidden = true;
      return;
    }
    p.hidden = false;
    p.max = total;
    p.value = read;
    p.title = t("progress")(read, total);
    status(t("evaluating")(state.done, state.files.length) + " " + t("progress")(read, total));
  }

  function renderHead() {
    const head = $("results-head");
    head.textContent = "";
    const cells = [t("file"), t("contestant"), t("verdict")];
    for (let i = 1; i <= state.tests; i++) cells.push(t("test") + " " + i);
    cells.push(t("total"), t("report"));
    for (const text of cells) {
      const th = document.createElement("th");
      th.textContent = text;
      head.appendChild(th);
    }
  }

  function renderTable() {
    renderHead();
    tbody.textContent = "";
    state.files.forEach((f, id) => {
      const tr = document.createElement("tr");
      tr.dataset.file = f.name;
      tr.addEventListener("click", (event) => {
        if (event.target.closest("a")) return;
        select(id);
      });
      tbody.appendChild(tr);
      renderRow(id);
    });
    table.dataset.state = state.files.length ? "pending" : "empty";
  }

  function verdictText(row) {
    switch (row.kind) {
      case "pending": case "running": case "cancelled": return t(row.kind);
      case "unexpected": return "unexpected";
      case "unreadable": return "unreadable";
      default: return row.verdict;
    }
  }

  function renderRow(id) {
    const tr = tbody.rows[id];
    const row = state.rows[id] || { kind: "pending" };
    tr.textContent = "";
    delete tr.dataset.fault;
    tr.className = row.kind === "ok" ? "" : (["failed", "unexpected", "unreadable"]
      .includes(row.kind) ? "failing" : "pending");
    if (id === state.selected) tr.classList.add("selected");
    const finished = isFinished(row);
    if (finished) tr.dataset.verdict = verdictText(row);
    else delete tr.dataset.verdict;
    const cell = (text, cls) => {
      const td = document.createElement("td");
      td.textContent = text;
      if (cls) td.className = cls;
      tr.appendChild(td);
      return td;
    };
    cell(state.files[id].name, "file");
    cell(row.contestant || "");
    const v = cell(verdictText(row), "verdict");
    if (row.failure) v.title = row.failure;
    if (row.input) {
      // The input failed a check: its verdict, not the submission's.
      tr.dataset.fault = "input";
      const note = document.createElement("span");
      note.className = "fault";
      note.textContent = " " + t("inputFault");
      v.appendChild(note);
    } else if (row.kind === "unreadable" && row.failure) {
      const note = document.createElement("span");
      note.className = "fault";
      note.textContent = " (" + row.failure + ")";
      v.appendChild(note);
    }
    const score = state.scores && state.scores.rows.find((r) => r.index === id);
    for (let i = 0; i < state.tests; i++) {
      const boxes = row.boxes && row.boxes[i];
      const text = boxes === null || boxes === undefined ? "" : String(boxes) +
        (score ? " (" + score.scores[i].toFixed(3) + ")" : "");
      cell(text, "num");
    }
    cell(finished && score ? score.total.toFixed(3) : "", "num total");
    const td = cell("");
    if (finished) {
      const a = document.createElement("a");
      a.className = "report-download";
      a.textContent = t("report");
      a.download = reportName(state.files[id].name);
      a.href = URL.createObjectURL(new Blob([row.report], { type: "text/plain" }));
      td.appendChild(a);
    }
  }

  function reportName(name) {
    return name.replace(/^.*\//, "") + ".report.txt";
  }

  function renderScores() {
    state.rows.forEach((row, id) => {
      if (isFinished(row)) {
        const score = state.scores.rows.find((r) => r.index === id);
        // A row that failed after these scores were made has none yet.
        if (!score) return;
        const tr = tbody.rows[id];
        const cells = tr.cells;
        for (let i = 0; i < state.tests; i++) {
          const boxes = row.boxes && row.boxes[i];
          cells[3 + i].textContent = boxes === null || boxes === undefined ? ""
            : String(boxes) + " (" + score.scores[i].toFixed(3) + ")";
        }
        cells[3 + state.tests].textContent = score.total.toFixed(3);
      }
    });
    renderReference();
  }

  function renderReference() {
    const p = $("reference-line");
    if (!state.scores) {
      p.textContent = "";
      return;
    }
    if (state.reference && !state.scores.referenceFile) {
      p.textContent = t("referenceInvalid")(state.reference.name);
    } else if (state.scores.referenceFile) {
      p.textContent = t("referenceFile")(state.scores.referenceFile);
    } else {
      p.textContent = t("referenceBest");
    }
  }

  // ---- The selected row -------------------------------------------------------------------

  function select(id) {
    const row = state.rows[id];
    if (!isFinished(row)) return;
    if (state.selected >= 0 && tbody.rows[state.selected]) {
      tbody.rows[state.selected].classList.remove("selected");
    }
    state.selected = id;
    tbody.rows[id].classList.add("selected");
    const detail = $("detail");
    detail.hidden = false;
    $("detail-title").textContent = state.files[id].name;
    const a = $("detail-download");
    a.download = reportName(state.files[id].name);
    a.href = tbody.rows[id].querySelector("a.report-download").href;
    state.entry = 0;
    $("entry").value = "";
    requestPicture();
  }

  // The picture goes first: the rows of the run wait for it. An earlier picture not yet
  // drawn is dropped.
  function requestPicture() {
    if (state.selected < 0) return;
    $("hover-info").textContent = "";
    $("picture").textContent = "";
    state.picture = null;
    queue = queue.filter((m) => m.type !== "picture");
    queue.unshift({ type: "picture", id: state.selected, file: state.files[state.selected].file,
      name: state.files[state.selected].name, entry: state.entry, language });
    send();
  }

  function showPicture(answer) {
    state.picture = answer;
    const picture = $("picture");
    // The view's own body (the report escaped as vzm-view shows it, the layers, the 3D view);
    // its layer slider's script is the view's too, run as vzm-view's page runs it.
    picture.innerHTML = answer.html;
    for (const old of picture.querySelectorAll("script")) {
      const script = document.createElement("script");
      script.textContent = old.textContent;
      old.replaceWith(script);
    }
    $("entry").max = Math.max(answer.entries, 1);
    $("entry").value = answer.entry || "";
    $("entry-count").textContent = answer.entries ? t("entries")(answer.entries) : "";
    $("save-svg").disabled = $("save-png").disabled = !picture.querySelector("svg");
    for (const svg of picture.querySelectorAll("svg.slice")) {
      svg.addEventListener("mousemove", (event) => hover(svg, event));
      svg.addEventListener("mouseleave", () => { $("hover-info").textContent = ""; });
    }
  }

  // What the pointer is over: the cell (x, y, z), its label and its box, from the hover data
  // that the drawing code made for the same window.
  function hover(svg, event) {
    const h = state.picture && state.picture.hover;
    if (!h) return;
    const point = svg.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    const local = point.matrixTransform(svg.getScreenCTM().inverse());
    const lx = Math.floor(local.x), ly = Math.floor(local.y);
    const lz = Number(svg.dataset.z) - h.z0;
    if (lx < 0 || ly < 0 || lx >= h.wx || ly >= h.wy || lz < 0 || lz >= h.wz) {
      $("hover-info").textContent = "";
      return;
    }
    const at = lx + h.wx * (ly + h.wy * lz);
    const label = h.labels[at];
    let text = t("hoverCell")(lx + h.x0, ly + h.y0, lz + h.z0) + ": ";
    if (label < 0) text += t("hoverUnread");
    else if (label === 0) text += t("hoverAir");
    else {
      text += t("hoverLabel") + " " + label;
      const g = h.groups[h.group[at]];
      if (g) {
        text += "; " + t("hoverBox") + " [" + g[1] + ".." + g[2] + ", " + g[3] + ".." + g[4] +
          ", " + g[5] + ".." + g[6] + "], " + t("hoverSize") + " " + (g[2] - g[1] + 1) + " * " +
          (g[4] - g[3] + 1) + " * " + (g[6] - g[5] + 1) + (g[8] ? t("hoverCut") : "");
      }
    }
    $("hover-info").textContent = text;
  }

  // The picture as one SVG: the layers shown, side by side, then the 3D view.
  function pictureSvg() {
    const ns = "http://www.w3.org/2000/svg";
    const out = document.createElementNS(ns, "svg");
    out.setAttribute("xmlns", ns);
    let x = 10, height = 0;
    const parts = [];
    for (const fig of $("picture").querySelectorAll("figure.layer")) {
      if (fig.hidden) continue;
      parts.push({ svg: fig.querySelector("svg"), caption: fig.querySelector("figcaption") });
    }
    const boxes = $("picture").querySelector("svg.boxes");
    if (boxes) parts.push({ svg: boxes, caption: null });
    for (const part of parts) {
      const w = Number(part.svg.getAttribute("width")), h = Number(part.svg.getAttribute("height"));
      if (part.caption) {
        const text = document.createElementNS(ns, "text");
        text.setAttribute("x", x);
        text.setAttribute("y", 16);
        text.setAttribute("font-family", "sans-serif");
        text.setAttribute("font-size", "13");
        text.setAttribute("font-weight", "600");
        text.textContent = part.caption.textContent;
        out.appendChild(text);
      }
      const copy = part.svg.cloneNode(true);
      copy.setAttribute("x", x);
      copy.setAttribute("y", 24);
      out.appendChild(copy);
      x += w + 16;
      height = Math.max(height, h + 24);
    }
    out.setAttribute("width", x);
    out.setAttribute("height", height + 10);
    const bg = document.createElementNS(ns, "rect");
    bg.setAttribute("width", "100%");
    bg.setAttribute("height", "100%");
    bg.setAttribute("fill", "#fff");
    out.insertBefore(bg, out.firstChild);
    return { text: new XMLSerializer().serializeToString(out), width: x, height: height + 10 };
  }

  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  function pictureName(ext) {
    return state.files[state.selected].name.replace(/^.*\//, "") + ".entry-" +
      (state.picture.entry || 0) + "." + ext;
  }

  $("save-svg").addEventListener("click", () => {
    const svg = pictureSvg();
    download(new Blob([svg.text], { type: "image/svg+xml" }), pictureName("svg"));
  });

  $("save-png").addEventListener("click", () => {
    const svg = pictureSvg();
    const image = new Image();
    const url = URL.createObjectURL(new Blob([svg.text], { type: "image/svg+xml" }));
    image.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = svg.width;
      canvas.height = svg.height;
      canvas.getContext("2d").drawImage(image, 0, 0);
      URL.revokeObjectURL(url);
      canvas.toBlob((png) => download(png, pictureName("png")), "image/png");
    };
    image.src = url;
  });

  $("entry").addEventListener("change", () => {
    const k = Math.floor(Number($("entry").value));
    if (k >= 1) {
      state.entry = k;
      requestPicture();
    }
  });

  // ---- Choosing files ---------------------------------------------------------------------

  function byName(a, b) {
    return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
  }

  // A file as chosen: its size is taken now (Chromium takes a File's size and time when they are
  // first asked for; a file that changes or goes after that can no longer be read, and its row
  // says so, where a size first asked for later would make it an empty file).
  function chosen(file) {
    return file && file.size >= 0 ? file : null;
  }

  function setSubmissions(files) {
    state.files = Array.from(files, chosen)
      .map((file) => ({ file, name: file.webkitRelativePath || file.name }))
      .sort(byName);
    evaluateAll();
  }

  $("input-file").addEventListener("change", (e) => {
    state.input = chosen(e.target.files[0]);
    evaluateAll();
  });
  $("submission-files").addEventListener("change", (e) => setSubmissions(e.target.files));
  $("submission-folder").addEventListener("change", (e) => setSubmissions(e.target.files));
  $("reference-file").addEventListener("change", (e) => {
    state.reference = chosen(e.target.files[0]);
    evaluateAll();
  });
  $("cancel").addEventListener("click", cancel);

  const drop = $("choose");
  drop.addEventListener("dragover", (e) => {
    e.preventDefault();
    drop.classList.add("over");
  });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", (e) => {
    e.preventDefault();
    drop.classList.remove("over");
    const files = Array.from(e.dataTransfer.files);
    const input = files.find((f) => /input|vhod/i.test(f.name));
    if (input) state.input = chosen(input);
    const rest = files.filter((f) => f !== input);
    if (rest.length) setSubmissions(rest);
    else evaluateAll();
  });

  // ---- Language ---------------------------------------------------------------------------

  function applyLanguage() {
    document.documentElement.lang = language;
    $("language").value = language;
    for (const el of document.querySelectorAll("[data-t]")) el.textContent = t(el.dataset.t);
    renderHead();
    state.rows.forEach((row, id) => renderRow(id));
    renderReference();
    if (table.dataset.state === "done" || table.dataset.state === "cancelled") finish();
  }

  $("language").addEventListener("change", () => {
    language = $("language").value === "en" ? "en" : "sl";
    try {
      localStorage.setItem("terasovje-language", language);
    } catch (e) { /* not remembered */ }
    applyLanguage();
    if (state.selected >= 0) requestPicture();
  });

  // Where the time of the last run went, for the benchmark (scripts/bench/web.sh): the worker's
  // milliseconds per file, and of them those spent reading the File.
  window.checkerTiming = () => state.timing;

  applyLanguage();
  startWorker();
  status(t("chooseInput"));
})();
