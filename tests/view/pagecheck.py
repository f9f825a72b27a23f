"""What the view's tests read back from a page or an image: the cells its failure marks cover,
the report block, the line in question, and whether a grid is drawn. Standard library only."""

import html.parser
import re
import shutil
import struct
import sys
import zlib

RUN = re.compile(r"M(\d+) (\d+)h(\d+)v1h-\d+z")


class Picture(html.parser.HTMLParser):
    """Parses a page (HTML) or an image (SVG) into the facts the tests check."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.cells = set()  # (x, y, z), 1-based, covered by `failure cells` paths
        self.failure_elements = 0  # elements whose class holds `failure`
        self.svgs = 0
        self.slices = []  # data-z of every layer slice
        self.scripts = 0
        self.hidden_controls = None  # the layer controls' hidden attribute, when present
        self.blocks = {}  # text of <pre id=...>
        self._slice = []  # stack of (z, x0, y0) of the slices entered
        self._pre = None
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "svg":
            self.svgs += 1
            if "slice" in classes:
                self.slices.append(int(a["data-z"]))
                self._slice.append((int(a["data-z"]), int(a["data-x0"]), int(a["data-y0"])))
        if tag == "script":
            self.scripts += 1
        if tag == "div" and a.get("id") == "controls":
            self.hidden_controls = "hidden" in a
        if tag == "pre" and "id" in a:
            self._pre = a["id"]
            self.blocks[self._pre] = ""
        if "failure" in classes:
            self.failure_elements += 1
            if "cells" in classes:
                z, x0, y0 = self._slice[-1]
                for m in RUN.finditer(a["d"]):
                    x, y, n = map(int, m.groups())
                    for i in range(n):
                        self.cells.add((x0 + x + i, y0 + y, z))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag == "svg" and self._slice:
            self._slice.pop()

    def handle_endtag(self, tag):
        if tag == "svg" and self._slice:
            self._slice.pop()
        if tag == "pre":
            self._pre = None

    def handle_data(self, data):
        if self._pre is not None:
            self.blocks[self._pre] += data


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA PNG (as chromium writes them): (width, height, rows)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def colours(path):
    """The set of distinct RGB values of a PNG."""
    width, _, channels, rows = png_pixels(path)
    seen = set()
    for row in rows:
        for x in range(width):
            seen.add(bytes(row[x * channels:x * channels + 3]))
    return seen


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run_case(case, scope, scratch):
    """Runs the function case_CASE of `scope` (a test script's globals), removes `scratch`, prints
    what failed and exits 0 when nothing did."""
    cases = {name[5:]: f for name, f in scope.items() if name.startswith("case_")}
    if case not in cases:
        sys.exit(f"unknown case {case}; cases: {' '.join(cases)}")
    try:
        cases[case]()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{case}: {'failed' if failures else 'passed'}")
    sys.exit(1 if failures else 0)
