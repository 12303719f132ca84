#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_pipeline (fuzz/corpus/pipeline/).

The byte layout is the one fuzz/pipeline_input.h describes. Run it again after
changing that layout; the seeds are small and few on purpose.
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "pipeline"
RAW_ADDRESS = 0x20


def header(postal_mode, split=3, raw=True):
    return bytes([postal_mode | (split << 2) | (RAW_ADDRESS if raw else 0)])


def digits(code, form=0):
    """Seven recognised digits; form 0 half-width, 1 full-width, 2 kanji."""
    return bytes(3 * int(d) + form for d in code)


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


def unit(c):
    return bytes([0xF0]) + struct.pack("<H", c)


def repeat(back, times):
    """Repeats the last `back` units; long counts are multiples of ten."""
    count = times - 1 if times <= 256 else 0xF000 + times // 10 - 1
    return bytes([0xE0, back - 1]) + struct.pack("<H", count)


def raw_postal(text):
    return bytes([len(text)]) + utf16(text)


SEEDS = {
    "worked-example": header(0) + digits("1234567") + utf16("３丁目２番１０号"),
    "no-address": header(0) + digits("1234567"),
    "ends-in-00": header(1) + digits("12345") + bytes([0, 1]) + utf16("３丁目２番１０号"),
    "all-zero-code": header(2) + raw_postal("0000000") + utf16("1-2"),
    "stray-char-in-code": header(2) + raw_postal("12a4567") + utf16("1-2"),
    "too-long-code": header(2) + raw_postal("123-4567") + utf16("1-2"),
    "full-width-code": header(0, split=3) + digits("1234567", 1) + utf16("5-3\u3000B棟"),
    "kanji-code": header(0, split=7) + digits("1000001", 2) + utf16("二十番地"),
    "jo-and-cho": header(0) + digits("0600041") + utf16("北3条西4丁目"),
    "letters-and-floor": header(0) + digits("1234567") + utf16("１２－３４ＡＢＣビル５Ｆ"),
    "floor-trace": header(0) + digits("1234567") + utf16("3F2AB4F"),
    "big-kanji-number": header(0) + digits("1234567") + utf16("二十三万四千五百六十七"),
    "seventeen-digits": header(0) + digits("1234567") + utf16("一二三四五六七八九〇一二三四五六七"),
    "formal-numerals": header(0) + digits("1234567") + utf16("壱拾の千万ノ〇五号"),
    "building-room": header(0) + digits("1234567") + utf16("Ａ棟１０１号室"),
    "hyphen-before-letter": header(0) + digits("1234567") + utf16("1--A-2--"),
    "cut-inside-letter": header(0) + digits("1234567") + utf16("A1B2C3D4E5F6G7"),
    "deleted-marks": header(0) + digits("1234567") + utf16("Ａ＆Ｂ/Ｃ・Ｄ．1.2"),
    "controls-surrogates": header(0) + digits("1234567")
    + utf16("1\x00丁\ud800目\udfff2\t番\ufeff3\uffff"),
    "emoji-and-scripts": header(0) + digits("1234567") + utf16("3丁目😀Жé한5号"),
    # Long runs of one class, built with the repeat token.
    "run-of-ten": header(0, raw=False) + digits("1234567") + unit(0x5341) + repeat(1, 40000),
    "run-of-nines-before-unit": header(0, raw=False) + digits("1234567")
    + unit(0x4E5D) + repeat(1, 40000) + unit(0x756A),
    "alternating-letter-digit": header(0, raw=False) + digits("1234567") + unit(0x41) + unit(0x31)
    + repeat(2, 30000),
    "all-hyphens": header(0, raw=False) + digits("1234567") + unit(0x2D) + repeat(1, 40000),
    "numeral-unit-alternating": header(0, raw=False) + digits("1234567") + unit(0x4E09) + unit(0x4E01)
    + repeat(2, 30000),
    "palette-tokens": header(3, raw=False) + bytes([7, 1, 2, 3, 4, 5, 6, 7]) + bytes(range(0, 120, 3)),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
