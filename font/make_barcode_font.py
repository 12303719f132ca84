#!/usr/bin/env python3
"""Builds the TrueType font "Ruvo Customer Bar Code" from the core's bar table.

Every glyph of the glyph alphabet becomes its bars, one filled rectangle per
bar. The bar table comes in as the text file written by write_bar_table (one
line per glyph: code point in hex, glyph name, bars as digits 1 to 4), so the
font never carries a table of its own.

Geometry, at 10 pt after Japan Post: bar width 0.6 mm, bar pitch 1.2 mm, timing
bar 1.2 mm. The long bar is 3.5 mm, the middle of Japan Post's 3.4 to 3.6 mm
rather than its upper edge, so that rounding in a renderer or ink spread on
paper cannot push it out; a semi-long bar is the timing bar plus one arm of the
long bar (2.35 mm). Japan Post allows 8 to 11.5 pt; all of this scales with the
point size.
"""

import argparse
import os
import sys
import time

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Ruvo Customer Bar Code"
STYLE = "Regular"
PS_NAME = "RuvoCustomerBarCode-Regular"
VERSION = "Version 0.1"
COPYRIGHT = "Copyright 2026 Kasutama developers"

# 10 pt is 127/36 mm, so an em of 1270 units makes 1 mm at 10 pt exactly 360
# units and every dimension below a whole number.
UNITS_PER_EM = 1270
UNITS_PER_MM = 360


def mm(value):
    units = value * UNITS_PER_MM
    assert abs(units - round(units)) < 1e-9, value
    return round(units)


BAR_WIDTH = mm(0.6)
BAR_PITCH = mm(1.2)
LONG_BAR = mm(3.5)
TIMING_BAR = mm(1.2)

# The bars stand on the baseline, centred on the timing band.
BAR_BOTTOM = 0
BAR_TOP = BAR_BOTTOM + LONG_BAR
BAND_BOTTOM = BAR_BOTTOM + (LONG_BAR - TIMING_BAR) // 2
BAND_TOP = BAND_BOTTOM + TIMING_BAR

# The line box is the bars plus an equal margin above and below, so a text box
# that centres the line centres the bars. Ascent plus descent stays near 1.1 em:
# at 10.2 pt on a 96 dpi screen that is 15 pixels, which a 20-pixel box holds
# with its frame.
MARGIN = mm(0.2)
ASCENT = BAR_TOP + MARGIN
DESCENT = MARGIN - BAR_BOTTOM

# Vertical extent of each bar kind, as numbered in the core's table.
BAR_EXTENT = {
    "1": (BAR_BOTTOM, BAR_TOP),  # long
    "2": (BAND_BOTTOM, BAR_TOP),  # upper semi-long
    "3": (BAR_BOTTOM, BAND_TOP),  # lower semi-long
    "4": (BAND_BOTTOM, BAND_TOP),  # timing
}

GLYPH_COUNT = 21  # start, stop, 0 to 9, hyphen, CC1 to CC8


def read_bar_table(path):
    """Returns [(code point, glyph name, bar digits)] and rejects anything odd,
    so a broken table stops the build instead of making a wrong font."""
    glyphs = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                sys.exit(f"{path}:{number}: expected three tab-separated fields")
            code, name, bars = fields
            if len(bars) not in (2, 3) or any(b not in BAR_EXTENT for b in bars):
                sys.exit(f"{path}:{number}: bad bars {bars!r}")
            glyphs.append((int(code, 16), name, bars))
    if len(glyphs) != GLYPH_COUNT:
        sys.exit(f"{path}: {len(glyphs)} glyphs, expected {GLYPH_COUNT}")
    if len({g[0] for g in glyphs}) != GLYPH_COUNT or len({g[1] for g in glyphs}) != GLYPH_COUNT:
        sys.exit(f"{path}: code points and glyph names must be unique")
    return glyphs


def draw_bars(bars):
    pen = TTGlyphPen(None)
    for index, kind in enumerate(bars):
        left = index * BAR_PITCH + (BAR_PITCH - BAR_WIDTH) // 2
        right = left + BAR_WIDTH
        bottom, top = BAR_EXTENT[kind]
        # Clockwise, as TrueType wants filled contours.
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
    return pen.glyph()


def font_timestamp():
    """Seconds since 1904 for the head table; SOURCE_DATE_EPOCH keeps the
    font byte-for-byte reproducible."""
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "1797552000"))  # 2026-12-18
    return epoch + 2082844800


def build_font(glyphs):
    order = [".notdef"] + [name for _, name, _ in glyphs]
    outlines = {".notdef": TTGlyphPen(None).glyph()}
    advances = {".notdef": BAR_PITCH}
    for _, name, bars in glyphs:
        outlines[name] = draw_bars(bars)
        advances[name] = len(bars) * BAR_PITCH

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({code: name for code, name, _ in glyphs})
    fb.setupGlyf(outlines)
    metrics = {}
    for name in order:
        glyph = fb.font["glyf"][name]
        metrics[name] = (advances[name], getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable(
        {
            "copyright": COPYRIGHT,
            "familyName": FAMILY,
            "styleName": STYLE,
            "uniqueFontIdentifier": f"Kasutama: {FAMILY} {STYLE}: {VERSION}",
            "fullName": FAMILY,
            "version": VERSION,
            "psName": PS_NAME,
            "manufacturer": "Kasutama developers",
            "description": "The symbols of the Japan Post customer barcode "
            "(\u90f5\u4fbf\u30ab\u30b9\u30bf\u30de\u30d0\u30fc\u30b3\u30fc\u30c9), "
            "one glyph per symbol: . start, / stop, 0-9, - and ! : # $ % & ' ( for CC1 to CC8. "
            "At 10 pt a 23-symbol line is 80.4 mm long.",
            "licenseDescription": "This Font Software is licensed under the SIL Open Font "
            "License, Version 1.1. This license is available with a FAQ at: "
            "https://openfontlicense.org",
            "licenseInfoURL": "https://openfontlicense.org",
        },
        mac=False,
    )
    fb.setupOS2(
        version=4,
        achVendID="NONE",
        usWeightClass=400,
        usWidthClass=5,
        fsType=0,  # installable: documents may embed it
        fsSelection=0x40 | 0x80,  # REGULAR, USE_TYPO_METRICS
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=BAND_TOP,
        sCapHeight=BAR_TOP,
        ulUnicodeRange1=1 << 0,  # Basic Latin
        ulCodePageRange1=1 << 0,  # Latin 1
        usDefaultChar=0,
        usBreakChar=0x20,
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-DESCENT, underlineThickness=mm(0.1))
    stamp = font_timestamp()
    fb.updateHead(fontRevision=0.1, created=stamp, modified=stamp, lowestRecPPEM=8)
    return fb.font


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bar_table", help="bar table written by write_bar_table")
    parser.add_argument("output", help="TrueType file to write")
    args = parser.parse_args()

    font = build_font(read_bar_table(args.bar_table))
    partial = args.output + ".part"
    font.save(partial)
    os.replace(partial, args.output)


if __name__ == "__main__":
    main()
