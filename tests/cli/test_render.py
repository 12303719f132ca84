"""kasutama-cli render and batch --render: the bars are read back from the SVG's
rectangles and the PNG's pixels and compared with an independent library's
bars for the same data text; the SVG's geometry is Japan Post's at 10 pt and
scales with the size."""
import os
import re
import struct
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

from cli_util import MISSING, run

PEER_BARS = os.environ.get("KASUTAMA_PEER_BARS", "")
SVG = "{http://www.w3.org/2000/svg}"
ADDRESS = ("1234567", "３丁目２番１０号")  # data text 12345673-2-10

# Japan Post's dimensions at 10 pt, in millimetres.
PITCH, WIDTH, LONG, SEMI, TIMING = 1.2, 0.6, 3.6, 2.4, 1.2


def peer_bars(data_text):
    with open(PEER_BARS, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#") and "\t" in line:
                data, bars = line.rstrip("\n").split("\t")
                if data == data_text:
                    return bars
    raise KeyError(data_text)


def classify(bars):
    """(left, top, width, height) boxes to the bar digits 1 long, 2 ascender,
    3 descender, 4 timing, judged against the band the long bars span."""
    top = min(b[1] for b in bars)
    bottom = max(b[1] + b[3] for b in bars)
    band = bottom - top
    digits = []
    for _, y, _, h in sorted(bars):
        reaches_top = abs(y - top) < band * 0.1
        reaches_bottom = abs(y + h - bottom) < band * 0.1
        digits.append("1" if reaches_top and reaches_bottom else "2" if reaches_top else
                      "3" if reaches_bottom else "4")
    return "".join(digits)


def svg_bars(path):
    """The black rectangles of an SVG, in millimetres, and the page size."""
    root = ET.parse(path).getroot()
    width_mm = float(root.get("width").removesuffix("mm"))
    height_mm = float(root.get("height").removesuffix("mm"))
    view = [float(v) for v in root.get("viewBox").split()]
    mm = width_mm / view[2]
    self_check = height_mm / view[3]
    assert abs(mm - self_check) < 1e-9, "units are not square"
    boxes = []

    def walk(node, fill, matrix):
        fill = node.get("fill", fill)
        if node.get("transform"):
            a, b, c, d, e, f = (float(v) for v in re.findall(r"[-\d.]+", node.get("transform")))
            assert b == 0 and c == 0, "no rotation expected"
            matrix = (matrix[0] * a, matrix[1] * d, matrix[0] * e + matrix[2], matrix[1] * f + matrix[3])
        if node.tag == SVG + "rect" and fill == "#000000":
            x, y, w, h = (float(node.get(k)) for k in ("x", "y", "width", "height"))
            sx, sy, tx, ty = matrix
            boxes.append(((x * sx + tx) * mm, (y * sy + ty) * mm, w * sx * mm, h * sy * mm))
        for child in node:
            walk(child, fill, matrix)

    walk(root, None, (1.0, 1.0, 0.0, 0.0))
    return boxes, width_mm, height_mm


def png_pixels(path):
    """Width, height, dots per metre and a dark(x, y) test, read with zlib alone."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, dpm = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"pHYs":
            dpm = struct.unpack(">IIB", body)[:2]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and interlace == 0 and colour in (0, 2, 6), (depth, colour, interlace)
    channels = {0: 1, 2: 3, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        prev = line
    return width, height, dpm, lambda x, y: rows[y][x * channels] < 128


def png_bars(path, rows_mm=None):
    """Bars as (left, top, width, height) in pixels: runs of dark columns, within
    the top `rows_mm` millimetres when given."""
    width, height, dpm, dark = png_pixels(path)
    if rows_mm is not None:
        height = min(height, round(rows_mm * dpm[1] / 1000))
    bars, x = [], 0
    while x < width:
        column = [y for y in range(height) if dark(x, y)]
        if not column:
            x += 1
            continue
        start = x
        while x < width and any(dark(x, y) for y in range(height)):
            x += 1
        tops = [min(y for y in range(height) if dark(c, y)) for c in range(start, x)]
        bottoms = [max(y for y in range(height) if dark(c, y)) for c in range(start, x)]
        bars.append((start, min(tops), x - start, max(bottoms) + 1 - min(tops)))
    return bars, width, height, dpm


class Render(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.expected = peer_bars("12345673-2-10")

    def render(self, name, *options):
        path = os.path.join(self.dir.name, name)
        out, err, status = run("render", *ADDRESS, "-o", path, *options)
        self.assertEqual((out, err, status), (b"", "", 0))
        return path

    def test_svg_reads_back_at_japan_post_sizes(self):
        for size in ("8", "10", "11.5"):
            with self.subTest(size=size):
                scale = float(size) / 10
                bars, width_mm, height_mm = svg_bars(self.render(f"b{size}.svg", "--size", size))
                self.assertEqual(classify(bars), self.expected)
                bars.sort()
                lefts = [b[0] for b in bars]
                for a, b in zip(lefts, lefts[1:]):
                    self.assertAlmostEqual(b - a, PITCH * scale, places=6)
                heights = {"1": LONG, "2": SEMI, "3": SEMI, "4": TIMING}
                for bar, digit in zip(bars, self.expected):
                    self.assertAlmostEqual(bar[2], WIDTH * scale, places=6)
                    self.assertAlmostEqual(bar[3], heights[digit] * scale, places=6)
                # Timing bars sit in the middle third of the long bars.
                top = min(b[1] for b in bars)
                for bar, digit in zip(bars, self.expected):
                    if digit == "4":
                        self.assertAlmostEqual(bar[1] - top, (LONG - TIMING) / 2 * scale, places=6)
                # Quiet zone of 2 mm on every side.
                self.assertAlmostEqual(lefts[0], 2.0, places=6)
                self.assertAlmostEqual(width_mm - (lefts[-1] + WIDTH * scale), 2.0, places=6)
                self.assertAlmostEqual(top, 2.0, places=6)
                self.assertAlmostEqual(height_mm - (top + LONG * scale), 2.0, places=6)

    def test_png_reads_back(self):
        for dpi in ("600", "300"):
            with self.subTest(dpi=dpi):
                bars, width, height, dpm = png_bars(self.render(f"b{dpi}.png", "--dpi", dpi))
                self.assertEqual(classify(bars), self.expected)
                px_per_mm = int(dpi) / 25.4
                self.assertEqual(dpm[0], round(px_per_mm * 1000))
                lefts = [b[0] for b in bars]
                pitch = (lefts[-1] - lefts[0]) / (len(lefts) - 1)
                self.assertAlmostEqual(pitch, PITCH * px_per_mm, delta=0.1)
                long_bar = max(b[3] for b in bars)
                self.assertLessEqual(abs(long_bar - LONG * px_per_mm), 1.5)

    def test_text_under_the_bars_leaves_them_alone(self):
        for name in ("t.svg", "t.png"):
            with self.subTest(name=name):
                path = self.render(name, "--text")
                # The text starts half a quiet zone below the bars.
                if name.endswith(".svg"):
                    bars = [b for b in svg_bars(path)[0] if b[1] < 2 + LONG + 0.5]
                else:
                    bars = png_bars(path, rows_mm=2 + LONG + 0.5)[0]
                self.assertEqual(classify(bars), self.expected)

    def test_pdf_page_is_the_barcode_size(self):
        path = self.render("b.pdf")
        data = open(path, "rb").read()
        self.assertTrue(data.startswith(b"%PDF-"))
        box = [float(v) for v in re.search(rb"/MediaBox \[([^\]]*)\]", data).group(1).split()]
        # 67 bars at 1.2 mm pitch and 0.6 mm wide, 2 mm on each side, in whole points.
        self.assertAlmostEqual(box[2] / 72 * 25.4, 66 * PITCH + WIDTH + 4, delta=0.36)
        self.assertAlmostEqual(box[3] / 72 * 25.4, LONG + 4, delta=0.36)

    def test_refusals(self):
        path = os.path.join(self.dir.name, "none.svg")
        self.assertEqual(run("render", "123", "x", "-o", path), (b"", MISSING + "\n", 1))
        self.assertFalse(os.path.exists(path))
        for args in (["-o", os.path.join(self.dir.name, "b.gif")], ["-o", path, "--size", "12"],
                     ["-o", path, "--size", "7.5"], []):
            with self.subTest(args=args):
                out, _, status = run("render", *ADDRESS, *args)
                self.assertEqual((out, status), (b"", 2))

    def test_batch_draws_one_file_per_record(self):
        folder = os.path.join(self.dir.name, "bars")
        data = "1234567,３丁目２番１０号\n123,x\n1234567,\n".encode()
        out, err, status = run("batch", "--render", folder, "--format", "svg", stdin=data)
        self.assertEqual(len(out.decode().splitlines()), 3)
        self.assertEqual((err, status), (f"record 2 (line 2): {MISSING}\n", 1))
        self.assertEqual(sorted(os.listdir(folder)), ["1.svg", "3.svg"])
        self.assertEqual(classify(svg_bars(os.path.join(folder, "1.svg"))[0]), self.expected)
        self.assertEqual(classify(svg_bars(os.path.join(folder, "3.svg"))[0]), peer_bars("1234567"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
