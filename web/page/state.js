// What the page holds of the files chosen and their rows, shared by its parts.

/**
 * A submission as chosen: its File and the name its row shows (with its folder's path when it
 * came in a folder).
 * @typedef {{ file: File, name: string }} Chosen
 */

/**
 * A row's answer from the module (checker.cpp), with the report's bytes; `kind` is "pending",
 * "running" or "cancelled" until it has one.
 * @typedef {{ kind: string, verdict?: string, contestant?: string, failure?: string,
 *   input?: boolean, boxes?: (number | null)[], report?: Uint8Array<ArrayBuffer> }} Row
 */

/**
 * The module's scores of the rows done (vzm_scores).
 * @typedef {{ rows: { index: number, scores: number[], total: number }[],
 *   referenceFile?: string }} Scores
 */

/**
 * The hover data of a picture's drawn window (src/view/hover.h): its first cell and size, the
 * label and group of each of its cells, and each group's box.
 * @typedef {{ x0: number, y0: number, z0: number, wx: number, wy: number, wz: number,
 *   labels: number[], group: number[], groups: number[][] }} Hover
 */

/**
 * The module's picture of a row (vzm_picture): the view's body, the entry shown and how many.
 * @typedef {{ html: string, entry: number, entries: number, hover?: Hover }} Picture
 */

export const state = {
  /** @type {File | null} */
  input: null,
  /** @type {Chosen[]} */
  files: [],
  /** @type {File | null} */
  reference: null,
  /** Per file, in the order of `files`. @type {Row[]} */
  rows: [],
  /** The last vzm_scores answer. @type {Scores | null} */
  scores: null,
  tests: 0,
  done: 0,
  selected: -1,
  entry: 0,
  /** The last vzm_picture answer. @type {Picture | null} */
  picture: null,
  /** Counts runs: answers of an earlier run are dropped. */
  run: 0,
  cancelled: false,
  /**
   * The report's unexpected form (bytes), from the module.
   * @type {Uint8Array<ArrayBuffer> | null}
   */
  unexpected: null,
  /**
   * Where the time of the last run went (for the benchmark).
   * @type {{ input: unknown, rows: unknown[] } | null}
   */
  timing: null,
};

/**
 * The page's element of that id (page.html has each one the script uses).
 * @param {string} id
 * @returns {HTMLElement}
 */
export function $(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error("the page has no #" + id);
  return element;
}

/**
 * The page's element of that id, of the given kind.
 * @template {HTMLElement} T
 * @param {string} id
 * @param {{ new (): T }} kind
 * @returns {T}
 */
export function $as(id, kind) {
  const element = $(id);
  if (!(element instanceof kind)) throw new Error("#" + id + " is not a " + kind.name);
  return element;
}

export const table = $as("results", HTMLTableElement);
export const tbody = table.tBodies[0];

/**
 * True once a row has its answer (whatever it is).
 * @param {Row | undefined} row
 */
export function isFinished(row) {
  return row !== undefined && ["ok", "failed", "unexpected", "unreadable"].includes(row.kind);
}
