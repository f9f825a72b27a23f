// ESLint's rules for the page's and the browser tests' JavaScript: its recommended set and a few
// more, with the globals of where each file runs. Run from the repository's root:
//   web/node_modules/.bin/eslint -c web/eslint.config.mjs web tests/browser
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/"] },
  js.configs.recommended,
  {
    rules: {
      "no-unused-vars": ["error", { args: "after-used", caughtErrors: "none" }],
      "no-var": "error",
      "prefer-const": "error",
      eqeqeq: "error",
      curly: ["error", "multi-line"],
      "no-shadow": "error",
      "no-implicit-globals": "error",
      "require-atomic-updates": "off",
    },
  },
  {
    // The page's modules (bundled by build.mjs), which see the page's DOM.
    files: ["web/page/**/*.js"],
    languageOptions: {
      sourceType: "module",
      globals: { ...globals.browser, WORKER_SOURCE: "readonly", READER_SOURCE: "readonly" },
    },
  },
  {
    // The evaluation worker's modules, in a worker's global scope.
    files: ["web/worker/**/*.js"],
    languageOptions: {
      sourceType: "module",
      globals: { ...globals.worker, CHECKER: "readonly", CHECKER_ASYNC: "readonly" },
    },
  },
  {
    files: ["web/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    // The browser tests: node, with functions that run in the page (its DOM) or its workers.
    files: ["tests/browser/**/*.js"],
    languageOptions: {
      sourceType: "commonjs",
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
