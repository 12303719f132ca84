#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_batch_reader (fuzz/corpus/batch_reader/).

The byte layout is the one fuzz/batch_check.h describes.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "batch_reader"

UTF8, CP932, AUTO_UTF8, AUTO_CP932 = 0, 1, 2, 3
BOM, RAW = 4, 8
LF, CRLF, CR, NONE = 0, 1, 2, 3

# Indexes into kPieces of fuzz/batch_check.cpp.
P = {c: i for i, c in enumerate(
    ["0", "1", "9", "A", "z", " ", "-", "\t", ",", '"', "\n", "\r\n", "\r",
     "丁", "番", "①", "～", "－", "髙", "ｱ", "ー", "ア", "ソ", "表", "∥", "￢", "＼", "😀", "é"])}
ILL = {"ff": 29, "c3": 30, "overlong": 31, "surrogate": 32, "too-big": 33, "cut": 34}


def field(chars, quote=False, ill=()):
    picks = [P[c] for c in chars] + [ILL[name] for name in ill]
    assert len(picks) < 16
    return bytes([len(picks) | (16 if quote else 0)] + picks)


def record(fields, end=LF):
    return bytes([(len(fields) - 1) | (end << 3)]) + b"".join(fields)


def header(encoding, cut=3, flags=0):
    return bytes([encoding | flags | (cut << 4)])


def open_quote(before, text, lines, last_open=False):
    data = bytes([0xE0 | before | (4 if last_open else 0), len(text)]) + bytes("abc019 ,".index(c) for c in text)
    data += bytes([len(lines)])
    for line in lines:
        data += bytes([len(line)]) + bytes("abc019 ,".index(c) for c in line)
    return data


EXCEL_ROWS = (
    record([field("A1"), field("9"), field("z")], CRLF)
    + record([field("1000001"), field("丁1番9"), field("A, z", quote=True)], CRLF)
    + record([field("19"), field("ア\r\n番", quote=True), field('"z"')], CRLF)
    + record([field("9"), field("①～－髙ｱ"), field("ソ表∥￢＼")], CRLF)
)

SEEDS = {
    "utf8-plain": header(UTF8) + record([field("19"), field("丁番")]) + record([field("A"), field("z 9")], NONE),
    "utf8-bom-quotes": header(AUTO_UTF8, flags=BOM) + record([field("0,1"), field('"'), field("")])
    + record([field("\n\n", quote=True)], CR) + record([field("")], LF),
    "cp932-excel": header(CP932, cut=5) + EXCEL_ROWS,
    "auto-cp932-excel": header(AUTO_CP932, cut=0) + EXCEL_ROWS,
    "auto-utf8-emoji": header(AUTO_UTF8) + record([field("😀é丁"), field("\r", quote=True)], CR)
    + record([field("")], CR) + record([field("1")], CRLF),
    "ill-formed-utf8": header(UTF8) + record([field("1"), field("A", ill=("ff", "c3"))])
    + record([field("z", ill=("overlong", "surrogate", "too-big", "cut")), field(",")], CRLF)
    + record([field("9")], NONE),
    "unterminated-quote": header(UTF8) + record([field("1"), field("A")]) + open_quote(1, "ab,c", ["a,b", "", "019"]),
    "unterminated-at-end": header(CP932) + record([field("番")], CR) + open_quote(0, "a", ["c,c"], last_open=True),
    "blank-lines": header(UTF8, cut=1) + record([field("")]) + record([field("")], CR) + record([field("")], CRLF)
    + record([field("1")], NONE),
    "raw-mixed-breaks": header(UTF8, flags=RAW) + b"a,b\r\n\r\nc\rd,,e\n\xef\xbb\xbf,\xff\xfe\n\x00,1",
    "raw-stray-quotes": header(UTF8, flags=RAW) + b'a"b,"c""d",e\n"open\nx,"y\r\n""\n',
    "raw-cp932": header(CP932, flags=RAW) + "郵便番号,住所\r\n\"100-0001\",\"千代田１－１\"\r\n".encode("cp932")
    + b"\x81\n\x82\r\n\xfb\xfc,\xa0\x80\xfd\n",
    "raw-auto-bom": header(AUTO_UTF8, flags=RAW) + b"\xef\xbb\xbf" + "〒,丁目\n".encode(),
    "raw-auto-cp932": header(AUTO_CP932, flags=RAW) + "ソ表,丁目\r\n".encode("cp932"),
    "raw-bom-only": header(UTF8, flags=RAW) + b"\xef\xbb\xbf",
    # The output then begins with a U+FEFF that reads back as a byte order mark.
    "raw-doubled-bom": header(AUTO_UTF8, flags=RAW | BOM) + b"\xef\xbb\xbf" * 3 + b"\xef\xde\xbb\xbf\n",
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
