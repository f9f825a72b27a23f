#!/usr/bin/env python3
"""Pages and images of the view in a real browser: headless chromium loads them from files.

    browser_test.py CASE BUILD_DIR EXAMPLES_DIR [--keep-screenshot PNG]

--dump-dom gives the DOM after the page's script ran: it must hold the failure's marks (exactly
the expected cells) and the report line, and the layer controls must have been shown. The
screenshot must not be blank: many distinct colours, and the failure colour exactly when a
failure is drawn.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagecheck import Picture, check, colours, run_case  # noqa: E402

CASE, BUILD, EXAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
KEEP = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--keep-screenshot" else None
EVALUATOR = os.path.join(BUILD, "Vzm38Terasovje")
VIEW = os.path.join(BUILD, "tools", "view", "vzm-view")
VISUALIZER = os.path.join(BUILD, "tools", "view", "vzm-output-visualizer")
CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
FAILURE_RGB = bytes((0xE8, 0x00, 0x3D))
TMP = tempfile.mkdtemp(prefix="vzm-view-browser-")

def chromium(url, *args):
    profile = tempfile.mkdtemp(dir=TMP)
    command = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}", *args, url]
    return subprocess.run(command, capture_output=True, timeout=120, stdin=subprocess.DEVNULL)


def look(path, cells, report, script):
    """Loads `path` and checks the DOM and a screenshot."""
    url = "file://" + os.path.abspath(path)
    dom = chromium(url, "--dump-dom")
    check(dom.returncode == 0, f"chromium --dump-dom exit {dom.returncode}")
    picture = Picture(dom.stdout.decode("utf-8", "replace"))
    check(picture.cells == cells, f"DOM marks {sorted(picture.cells)}, expected {sorted(cells)}")
    check((picture.failure_elements > 0) == bool(cells), "failure elements")
    text = picture.blocks.get("report", "") if path.endswith(".html") else dom.stdout.decode()
    check(report in text, f"report line {report!r} not in the DOM")
    if script:
        check(picture.hidden_controls is False, "the page's script did not show the controls")
    png = os.path.join(TMP, "shot.png")
    shot = chromium(url, f"--screenshot={png}", "--window-size=1000,700")
    check(shot.returncode == 0 and os.path.exists(png), f"chromium --screenshot exit "
          f"{shot.returncode}")
    if not os.path.exists(png):
        return
    seen = colours(png)
    check(len(seen) >= 16, f"screenshot has {len(seen)} colours")
    check((FAILURE_RGB in seen) == bool(cells), "failure colour in the screenshot: "
          f"{FAILURE_RGB in seen}")
    if KEEP:
        shutil.copyfile(png, KEEP)


def page(submission, name):
    out = os.path.join(TMP, name)
    subprocess.run([VIEW, os.path.join(EXAMPLES, "input.txt"), submission, "-o", out],
                   check=True, timeout=60)
    return out


def image(submission):
    feedback = tempfile.mkdtemp(dir=TMP)
    with open(submission, "rb") as source:
        subprocess.run([VISUALIZER, os.path.join(EXAMPLES, "input.txt"), os.devnull, feedback],
                       stdin=source, check=True, timeout=60)
    return os.path.join(feedback, "teamimage.svg")


def report_of(submission):
    """The evaluator's report for the example input and `submission`, without its last line end."""
    out = os.path.join(TMP, "report.txt")
    subprocess.run([EVALUATOR, "eval", os.path.join(EXAMPLES, "input.txt"), submission, out],
                   check=True, timeout=60)
    with open(out, encoding="utf-8") as f:
        return f.read().rstrip("\n")


FAILING = os.path.join(EXAMPLES, "failing-submission.txt")
VALID = os.path.join(EXAMPLES, "submission.txt")


def case_failing_page():
    look(page(FAILING, "failing.html"), {(3, 1, 1), (3, 1, 2)}, report_of(FAILING), True)


def case_valid_page():
    look(page(VALID, "valid.html"), set(), report_of(VALID), True)


def case_failing_image():
    look(image(FAILING), {(3, 1, 1), (3, 1, 2)}, report_of(FAILING).split("\n")[0], False)


run_case(CASE, globals(), TMP)
