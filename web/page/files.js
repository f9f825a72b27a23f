// The files: chosen through the pickers or dropped on the page, and downloaded from it.
import { state, $, $as } from "./state.js";
import { evaluateAll } from "./workers.js";

/**
 * @param {{ name: string }} a
 * @param {{ name: string }} b
 */
function byName(a, b) {
  return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
}

/**
 * A file as chosen: its size is taken now (Chromium takes a File's size and time when they are
 * first asked for; a file that changes or goes after that can no longer be read, and its row
 * says so, where a size first asked for later would make it an empty file).
 * @param {File | null | undefined} file
 */
function chosen(file) {
  return file && file.size >= 0 ? file : null;
}

/** @param {Iterable<File> | ArrayLike<File>} files */
function setSubmissions(files) {
  state.files = Array.from(files, (file) => /** @type {File} */ (chosen(file)))
    .map((file) => ({ file, name: file.webkitRelativePath || file.name }))
    .sort(byName);
  evaluateAll();
}

/**
 * The files of a picker.
 * @param {Event} event
 */
function picked(event) {
  return /** @type {HTMLInputElement} */ (event.target).files || [];
}

/** Starts a run on every file chosen through a picker or dropped on the page. */
export function chooseFiles() {
  $("input-file").addEventListener("change", (e) => {
    state.input = chosen(picked(e)[0]);
    evaluateAll();
  });
  $("submission-files").addEventListener("change", (e) => setSubmissions(picked(e)));
  $("submission-folder").addEventListener("change", (e) => setSubmissions(picked(e)));
  $("reference-file").addEventListener("change", (e) => {
    state.reference = chosen(picked(e)[0]);
    evaluateAll();
  });

  const drop = $as("choose", HTMLElement);
  drop.addEventListener("dragover", (e) => {
    e.preventDefault();
    drop.classList.add("over");
  });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", (e) => {
    e.preventDefault();
    drop.classList.remove("over");
    const files = Array.from(e.dataTransfer ? e.dataTransfer.files : []);
    const input = files.find((f) => /input|vhod/i.test(f.name));
    if (input) state.input = chosen(input);
    const rest = files.filter((f) => f !== input);
    if (rest.length) setSubmissions(rest);
    else evaluateAll();
  });
}

/**
 * Has the browser download `blob` as `name`.
 * @param {Blob} blob
 * @param {string} name
 */
export function download(blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}
