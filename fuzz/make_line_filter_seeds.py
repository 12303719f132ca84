#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_line_filter (fuzz/corpus/line_filter/).

Byte 0 picks what is shown (0 glyph line, 1 data text, 2 address number); the
rest is standard input.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "line_filter"
GLYPH, DATA, NUMBER = 0, 1, 2

SEEDS = {
    "mixed": bytes([GLYPH]) + "1234567\t３丁目２番１０号\n\n1234500\tA\r\n123\t1\n0600041\t北3条西4丁目".encode(),
    "bom-and-crlf": bytes([DATA]) + "\ufeff1234567\t1-2\r\n1234567\r\n".encode(),
    "bad-utf8-in-the-middle": bytes([NUMBER]) + b"1234567\t1\n\xff\xfe\t2\n\xc3\n1234567\t\xe4\xb8\n1234567\t3\n",
    "tabs-and-controls": bytes([GLYPH]) + b"1234567\t\t1\t2\n\t1234567\n1234567\x00\t1\n\r\n\r\r\n",
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
