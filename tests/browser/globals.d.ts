// What the browser tests reach in the pages they open and in their workers.
interface Window {
  /** The checker page's timing of its last run (web/page/main.js). */
  checkerTiming(): { input: { ms: number, readMs: number },
    rows: { ms: number, readMs: number, reads: string }[] };
  /** The checker's evaluation worker's module, once ready (web/worker/main.js). */
  checkerModule: Promise<{
    entries: Record<string, (...args: any[]) => number | Promise<number>>,
    UTF8ToString(at: number): string,
  }>;
  /** Set by a script that the batch page must not run (batch_page.test.js). */
  injected?: number;
  /** read_speed.js's page: its reads of the chosen file, timed. */
  timeReads(parallel: number, size: number): Promise<{ ms: number, total: number }>;
  timeSyncReads(size: number): Promise<{ ms: number, total: number }>;
}
