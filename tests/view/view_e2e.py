#!/usr/bin/env python3
"""End-to-end cases of vzm-view and vzm-output-visualizer, run as a person or a judge runs them.

    view_e2e.py CASE BUILD_DIR EXAMPLES_DIR

BUILD_DIR holds Vzm38Terasovje, tools/view/vzm-view and tools/view/vzm-output-visualizer. The
report each page shows is compared with the evaluator's own report for the same files.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagecheck import Picture, check, run_case  # noqa: E402

CASE, BUILD, EXAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
EVALUATOR = os.path.join(BUILD, "Vzm38Terasovje")
VIEW = os.path.join(BUILD, "tools", "view", "vzm-view")
VISUALIZER = os.path.join(BUILD, "tools", "view", "vzm-output-visualizer")
TMP = tempfile.mkdtemp(prefix="vzm-view-e2e-")
INPUT = os.path.join(EXAMPLES, "input.txt")
VALID = os.path.join(EXAMPLES, "submission.txt")
FAILING = os.path.join(EXAMPLES, "failing-submission.txt")

def write(name, text):
    path = os.path.join(TMP, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def run(args, stdin=None):
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as source:
        return subprocess.run(args, stdin=source, capture_output=True, timeout=120)


def report_of(input_path, submission_path):
    out = os.path.join(TMP, "report.txt")
    run([EVALUATOR, "eval", input_path, submission_path, out])
    with open(out, encoding="utf-8") as f:
        return f.read()


def page_of(input_path, submission_path, *extra):
    out = os.path.join(TMP, "page.html")
    done = run([VIEW, input_path, submission_path, "-o", out, *extra])
    check(done.returncode == 0 and done.stderr == b"", f"vzm-view exit {done.returncode}: "
          f"{done.stderr!r}")
    with open(out, encoding="utf-8") as f:
        text = f.read()
    return text, Picture(text)


def images_of(input_path, submission_path):
    feedback = tempfile.mkdtemp(dir=TMP)
    done = run([VISUALIZER, input_path, os.path.join(TMP, "no-answer"), feedback], submission_path)
    check(done.returncode == 0 and done.stderr == b"",
          f"visualizer exit {done.returncode}: {done.stderr!r}")
    with open(os.path.join(feedback, "teamimage.svg")) as f:
        team = f.read()
    with open(os.path.join(feedback, "judgeimage.svg")) as f:
        judge = f.read()
    check(team == judge, "team and judge images differ")
    check(len(team.encode()) <= 65536, f"image of {len(team.encode())} bytes")
    root = ElementTree.fromstring(team)  # well-formed XML, or this raises
    check(root.tag == "{http://www.w3.org/2000/svg}svg", f"image root {root.tag}")
    check(not any(e.tag.endswith("script") for e in root.iter()), "image holds a script")
    return team, Picture(team)


def flat_files(w, h, hole):
    """A w x h map of height 1 tiled by unit boxes, with air at `hole` (1-based x, y): 184."""
    rows = [" ".join(["1"] * w) for _ in range(h)]
    inp = write("flat-in.txt", f"Terasovje\n1\n\n1\n{w} {h}\n" + "\n".join(rows) + "\n1\n1 1 1\n")
    lines = []
    for y in range(1, h + 1):
        labels = [str(x + w * (y - 1)) for x in range(1, w + 1)]
        if y == hole[1]:
            labels[hole[0] - 1] = "0"
        lines.append(" ".join(labels))
    sub = write("flat-sub.txt", "123456\nTerasovje\n1\n" + "\n".join(lines) + "\n")
    return inp, sub


def case_failing_example():
    text, page = page_of(INPUT, FAILING)
    check(page.cells == {(3, 1, 1), (3, 1, 2)}, f"marked cells {sorted(page.cells)}")
    check(page.blocks.get("report", "") + "\n" == report_of(INPUT, FAILING),
          f"report block {page.blocks.get('report')!r}")
    check(page.slices == [1, 2], f"layers {page.slices}")
    done = run([VIEW, INPUT, FAILING, "-o", "-"])
    check(done.returncode == 0 and done.stdout.decode() == text, "-o - differs from the file")
    check("http" not in text.replace("http://www.w3.org/2000/svg", ""), "page names a URL")
    _, image = images_of(INPUT, FAILING)
    check(image.cells == {(3, 1, 1), (3, 1, 2)}, f"image cells {sorted(image.cells)}")


def case_valid_example():
    _, page = page_of(INPUT, VALID)
    check(page.failure_elements == 0, f"{page.failure_elements} failure elements")
    check(page.blocks.get("report", "") + "\n" == report_of(INPUT, VALID), "report block")
    check(page.slices == [1, 2], f"layers {page.slices} (entry 1, test case 1)")
    _, page = page_of(INPUT, VALID, "--entry", "2")
    check(page.slices == [1, 2, 3], f"layers {page.slices} (entry 2, test case 2)")
    check(page.failure_elements == 0, "failure elements on entry 2")
    _, image = images_of(INPUT, VALID)
    check(image.failure_elements == 0 and image.slices == [1, 2], "valid image")


def case_header_failure():
    sub = write("header.txt", "12345\nTerasovje\n")
    _, page = page_of(INPUT, sub)
    check(page.svgs == 0, "a grid is drawn")
    check(page.blocks.get("line") == "12345", f"line {page.blocks.get('line')!r}")
    check(page.blocks.get("report", "") + "\n" == report_of(INPUT, sub), "report block")
    _, image = images_of(INPUT, sub)
    check(image.svgs == 1 and image.failure_elements == 0, "header image")


def case_flat_window():
    inp, sub = flat_files(1000, 1000, (701, 901))
    text, page = page_of(inp, sub)
    check(len(text.encode()) <= 5_000_000, f"page of {len(text.encode())} bytes")
    check(page.cells == {(701, 901, 1)}, f"marked cells {sorted(page.cells)}")
    check("okno [670..733, 870..933, 1..1]" in text and '<html lang="sl">' in text,
          "window not named (Slovene, the default)")
    check(page.blocks.get("report", "") + "\n" == report_of(inp, sub), "report block")
    english, english_page = page_of(inp, sub, "--lang", "en")
    check("the window [670..733, 870..933, 1..1]" in english and '<html lang="en">' in english,
          "window not named (--lang en)")
    check(english_page.blocks.get("report") == page.blocks.get("report"), "report differs by language")
    _, image = images_of(inp, sub)
    check(image.cells == {(701, 901, 1)}, f"image cells {sorted(image.cells)}")


def case_cli_errors():
    directory = tempfile.mkdtemp(dir=TMP)
    missing = os.path.join(TMP, "missing.txt")
    cases = [
        ([], 2, "INPUT is required"),
        ([INPUT], 2, "SUBMISSION is required"),
        ([INPUT, missing], 2, missing + ": cannot be opened"),
        ([directory, VALID], 2, directory + ": cannot be opened: is a directory"),
        ([INPUT, VALID, "--entry", "3"], 2, VALID + ": entry 3 is past the last entry read (2)"),
        ([INPUT, FAILING, "--entry", "3"], 2, "entry 3 is past the last entry read (2)"),
        ([INPUT, VALID, "--entry", "0"], 2, "--entry"),
        ([INPUT, VALID, "--colour"], 2, "--colour"),
        ([INPUT, VALID, "--lang", "de"], 2, "--lang"),
        ([INPUT, VALID, "-o", os.path.join(missing, "page.html")], 2, "cannot be created"),
    ]
    for args, code, says in cases:
        done = run([VIEW, *args])
        err = done.stderr.decode()
        check(done.returncode == code, f"{args}: exit {done.returncode}")
        check(err.count("\n") == 1 and err.startswith("vzm-view: ") and says in err,
              f"{args}: stderr {err!r}")
        check(done.stdout == b"", f"{args}: stdout {done.stdout[:80]!r}")
    done = run([VIEW, "--help"])
    check(done.returncode == 0 and b"--entry" in done.stdout, "--help")
    done = run([VISUALIZER, INPUT, INPUT])
    check(done.returncode == 2 and done.stderr.decode().count("\n") == 1, "visualizer usage")
    done = run([VISUALIZER, missing, INPUT, directory], VALID)
    check(done.returncode == 2 and missing in done.stderr.decode(), "visualizer missing input")
    done = run([VISUALIZER, "--help"])
    check(done.returncode == 0 and b"feedback_dir" in done.stdout, "visualizer --help")


run_case(CASE, globals(), TMP)
