#!/usr/bin/env python3
"""Every report that vzm-batch writes under --reports equals, byte for byte, the report of the
evaluator binary for the same pair, with one worker and with several: valid submissions,
submissions failing at each kind of check, duplicate entries, unanswered test cases, hostile
bytes, an unreadable file, and two folders holding the same file names. Likewise every page
under --views equals the page of vzm-view for the same pair.

    agreement_test.py VZM_BATCH VZM38TERASOVJE VZM_VIEW
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

BATCH = EVALUATOR = VIEW = None

# Test case 1: 3 x 2, heights 1 2 2 / 0 2 1, sizes 1 1 1 and 1 2 2. Test case 2: 2 x 2 of height
# 3, one size 2 2 3. Test case 3: 4 x 3 of height 1, unit boxes only.
INPUT = ("Terasovje\n3\n\n1\n3 2\n1 2 2\n0 2 1\n2\n1 1 1\n1 2 2\n\n2\n2 2\n3 3\n3 3\n1\n2 2 3\n"
         "\n3\n4 3\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1\n1 1 1\n")
HEAD = b"123456\nTerasovje\n"
FIVE = b"1\n1 2 3\n0 2 4\n0 2 5\n0 2 0\n"
ONE = b"2\n7 7\n7 7\n7 7\n7 7\n7 7\n7 7\n"
UNITS = b"3\n1 2 3 4\n5 6 7 8\n9 10 11 12\n"


def entry1(*rows):
    return b"1\n" + b"".join(row + b"\n" for row in rows)


def submissions():
    rng = random.Random(7)
    return {
        "valid": HEAD + FIVE + ONE + UNITS,
        "valid-crlf-blank-lines": (HEAD + b"\n\n" + FIVE + b"\n" + UNITS).replace(b"\n", b"\r\n"),
        "duplicates": HEAD + FIVE + FIVE + ONE + FIVE + UNITS + ONE,
        "unanswered": HEAD + UNITS,
        "only-header": HEAD,
        "249-empty": b"",
        "250-short-number": b"12345\nTerasovje\n" + FIVE,
        "252-letters": b"abcdef\nTerasovje\n" + FIVE,
        "253-one-line": b"123456\n",
        "254-task-name": b"123456\nterasovje\n",
        "262-entry-line": HEAD + FIVE + b"x1\n",
        "264-unknown-test": HEAD + b"4\n",
        "178-missing-line": HEAD + entry1(b"1 2 3", b"0 2 4"),
        "180-count": HEAD + entry1(b"1 2 3", b"0 2", b"0 2 5", b"0 2 0"),
        "184-air": HEAD + entry1(b"0 2 3", b"0 2 4", b"0 2 5", b"0 2 0"),
        "185-above": HEAD + entry1(b"1 2 3", b"6 2 4", b"0 2 5", b"0 2 0"),
        "215-not-a-box": HEAD + entry1(b"1 1 3", b"0 1 4", b"0 2 5", b"0 2 0"),
        "219-size": HEAD + entry1(b"1 2 3", b"0 2 4", b"0 2 3", b"0 2 0"),
        "58-byte": HEAD + entry1(b"1 2 3", b"0 2 4\x01", b"0 2 5", b"0 2 0"),
        "64-too-big": HEAD + entry1(b"1 2 3", b"0 2 99999999999", b"0 2 5", b"0 2 0"),
        "hostile-nul-task-name": b"123456\nTeras\x00ovje\xff\n",
        "hostile-long-task-name": b"123456\n" + b"\xfe<&>" * 50000 + b"\n",
        "hostile-long-entry-line": HEAD + FIVE + b"x" + b"7" * 10000 + b"\n",
        "hostile-random": bytes(rng.randrange(256) for _ in range(5000)),
        "hostile-cr-only": b"123456\rTerasovje\r1\r",
    }


class Agreement(unittest.TestCase):
    def test_reports_equal_the_evaluators(self):
        with tempfile.TemporaryDirectory() as tmp:
            input_path = os.path.join(tmp, "input.txt")
            with open(input_path, "w") as f:
                f.write(INPUT)
            files = submissions()
            # Folder B repeats some of A's names with other contents.
            folders = {"A": files, "B": {name: files["valid"] + b"junk\n"
                                         for name in ["valid", "219-size", "249-empty"]}}
            folders["B"]["valid~2"] = files["219-size"]  # a name the rule must skip
            for folder, contents in folders.items():
                os.mkdir(os.path.join(tmp, folder))
                for name, data in contents.items():
                    with open(os.path.join(tmp, folder, name), "wb") as f:
                        f.write(data)
            missing = os.path.join(tmp, "missing.txt")
            arguments = [os.path.join(tmp, "A"), os.path.join(tmp, "B"), missing]
            expected_names = {os.path.join(tmp, "B", "valid"): "valid~3",
                              os.path.join(tmp, "B", "219-size"): "219-size~2",
                              os.path.join(tmp, "B", "249-empty"): "249-empty~2"}

            evaluator_reports = {}
            for jobs in ["1", "3"]:
                reports = os.path.join(tmp, "reports-" + jobs)
                views = os.path.join(tmp, "views-" + jobs)
                result_json = os.path.join(tmp, "out-" + jobs + ".json")
                result = subprocess.run(
                    [BATCH, input_path, *arguments, "--reports", reports, "--jobs", jobs,
                     "--json", result_json, "--views", views], capture_output=True, timeout=300)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(result_json) as f:
                    rows = json.load(f)["rows"]
                total = sum(len(c) for c in folders.values()) + 1
                self.assertEqual(len(rows), total)
                self.assertEqual(len(os.listdir(reports)), total)
                self.assertEqual(len({row["report"] for row in rows}), total)
                failing = [row for row in rows if row["verdict"].isdigit()]
                self.assertEqual(len(os.listdir(views)), len(failing))
                for row in rows:
                    path = row["file"]
                    with self.subTest(jobs=jobs, file=os.path.relpath(path, tmp)):
                        name = expected_names.get(path, os.path.basename(path))
                        self.assertEqual(row["report"],
                                         os.path.join(reports, name + ".report.txt"))
                        if path not in evaluator_reports:
                            report = os.path.join(tmp, "evaluator.report.txt")
                            subprocess.run([EVALUATOR, "eval", input_path, path, report],
                                           check=True, timeout=60)
                            with open(report, "rb") as f:
                                evaluator_reports[path] = f.read()
                        with open(row["report"], "rb") as f:
                            self.assertEqual(f.read(), evaluator_reports[path])
                        verdict = evaluator_reports[path].split(b"\n")[0]
                        if path == missing:
                            self.assertEqual(row["verdict"], "unreadable")
                        elif verdict == b"OK":
                            self.assertEqual(row["verdict"], "OK")
                        else:
                            self.assertTrue(verdict.startswith(
                                b"Napaka [Vzm38Terasovje:" + row["verdict"].encode() + b"]"))
                        # A page for each submission that fails a check, none for the others.
                        if not row["verdict"].isdigit():
                            self.assertIsNone(row["view"])
                            continue
                        self.assertEqual(row["view"], os.path.join(views, name + ".html"))
                        page = os.path.join(tmp, "vzm-view.html")
                        subprocess.run([VIEW, input_path, path, "-o", page], check=True,
                                       timeout=60)
                        with open(row["view"], "rb") as got, open(page, "rb") as expected:
                            self.assertEqual(got.read(), expected.read())


if __name__ == "__main__":
    BATCH = os.path.abspath(sys.argv.pop(1))
    EVALUATOR = os.path.abspath(sys.argv.pop(1))
    VIEW = os.path.abspath(sys.argv.pop(1))
    unittest.main()
