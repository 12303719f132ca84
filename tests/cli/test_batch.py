"""kasutama-cli batch: CSV lists in CP932 or UTF-8 in, the same list out with
address_number, barcode_data, glyph_line and error appended, one output record
per input record whatever goes wrong. Python's csv module and its cp932 codec
(Microsoft's table) are the outside truth for the file formats."""
import csv
import io
import os
import random
import sys
import tempfile
import unittest

from cli_util import MISSING, run

WORKED = ".12345673-2-10$$$$$$$0/"  # the driver's worked example
CODE_ONLY = ".1234567$$$$$$$$$$$$$(/"  # 1234567 with no address
HEADER = ["郵便番号", "氏名", "住所", "備考"]
APPENDED = ["address_number", "barcode_data", "glyph_line", "error"]

# An Excel-style list: commas, quotes and a line break inside quoted fields, and
# the characters where CP932 differs from plain Shift_JIS: ① (NEC row 13),
# 髙 (IBM extension), ～ U+FF5E and － U+FF0D.
ROWS = [
    ["1234567", "髙橋 ①", "３丁目２番１０号", '〒～－, "見本"\r\n二行目'],
    ["1234567", "山田, 太郎", "", ""],
    ["", "空欄", "３丁目", "郵便番号なし"],
    ["1234500", "德永", "３丁目２番１０号", "00 で終わる"],
]
EXPECTED = [
    ["3-2-10", "12345673-2-10", WORKED, ""],
    ["", "1234567", CODE_ONLY, ""],
    ["", "", "", MISSING],
    ["", "1234500", ".1234500$$$$$$$$$$$$$:/", ""],
]


def write_csv(rows, encoding, line_end="\r\n", bom=False):
    text = io.StringIO(newline="")
    csv.writer(text, lineterminator=line_end).writerows(rows)
    data = text.getvalue().encode(encoding)
    return (b"\xef\xbb\xbf" if bom else b"") + data


def read_csv(data, encoding="utf-8"):
    return list(csv.reader(io.StringIO(data.decode(encoding), newline="")))


class TempFiles(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def file(self, data, name="list.csv"):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path


class ExcelLists(TempFiles):
    def check_list(self, data, *options, encoding="utf-8"):
        out, err, status = run("batch", self.file(data), "--postal", "郵便番号", "--address", "住所", *options)
        self.assertEqual(read_csv(out, encoding),
                         [HEADER + APPENDED] + [row + extra for row, extra in zip(ROWS, EXPECTED)])
        # The header is line 1 and the first record takes lines 2 and 3.
        self.assertEqual(err, f"record 3 (line 5): {MISSING}\n")
        self.assertEqual(status, 1)
        return out

    def test_cp932_as_excel_saves_it(self):
        out = self.check_list(write_csv([HEADER] + ROWS, "cp932"))
        self.assertIn(b"\r\n", out, "line ends follow the input's")

    def test_cp932_named_explicitly(self):
        self.check_list(write_csv([HEADER] + ROWS, "cp932"), "--encoding", "cp932")

    def test_utf8_with_bom(self):
        # The BOM must not stick to the first header name, which the options look up.
        self.check_list(write_csv([HEADER] + ROWS, "utf-8", "\n", bom=True))

    def test_utf8_without_bom(self):
        self.check_list(write_csv([HEADER] + ROWS, "utf-8"))

    def test_cp932_output(self):
        data = write_csv([HEADER] + ROWS, "utf-8", bom=True)
        out = self.check_list(data, "--output-encoding", "cp932", encoding="cp932")
        # As Windows writes them: 髙 in its IBM form FB FC, ① 87 40, ～ 81 60, － 81 7C.
        self.assertIn(b"\xfb\xfc\x8b\xb4 \x87\x40", out)
        self.assertIn(b"\x81\xa7\x81\x60\x81\x7c", out)

    def test_nec_selected_and_ibm_forms_of_the_same_kanji(self):
        # 髙 is FB FC among the IBM extensions and EE E0 among NEC's selection of them.
        data = "郵便番号,氏名\r\n".encode("cp932") + b"1234567,\xfb\xfc\r\n1234567,\xee\xe0\r\n"
        out, err, status = run("batch", self.file(data), "--postal", "郵便番号")
        self.assertEqual([row[1] for row in read_csv(out)[1:]], ["髙", "髙"])
        self.assertEqual((err, status), ("", 0))


class BrokenRecords(TempFiles):
    def records(self, data, *options, header="yes"):
        out, err, status = run("batch", self.file(data), "--header", header, *options)
        return read_csv(out), err.splitlines(), status

    def test_undecodable_bytes_cost_only_their_record(self):
        data = (write_csv([HEADER, ROWS[0]], "cp932") + b"1234567,\x80\x81,x,\r\n" +
                write_csv([["1234567", "後", "３丁目２番１０号", ""]], "cp932"))
        rows, err, status = self.records(data, "--address", "3")
        self.assertEqual(len(rows), 4)
        self.assertEqual(rows[2][1], "\ufffd\ufffd")
        self.assertEqual(rows[2][4:], ["", "", "", "undecodable bytes"])
        self.assertEqual(rows[3][6], WORKED, "the record after it is not shifted")
        self.assertEqual((err, status), (["record 2 (line 4): undecodable bytes"], 1))

    def test_invalid_utf8_in_a_utf8_list(self):
        data = b"\xef\xbb\xbfcode,name\n1234567,\xe3\x81\n1234567,ok\n"
        rows, err, status = self.records(data, "--address", "2")
        self.assertEqual([r[-1] for r in rows], ["error", "undecodable bytes", ""])
        self.assertEqual((err, status), (["record 1 (line 2): undecodable bytes"], 1))

    def test_unterminated_quote_at_end_of_file(self):
        data = write_csv([HEADER, ROWS[1]], "cp932") + \
            '1234567,"開いたまま,３丁目,\r\n1234567,次,３丁目２番１０号,\r\n1234567,最後,,'.encode("cp932")
        rows, err, status = self.records(data, "--address", "3")
        self.assertEqual(len(rows), 5, rows)
        self.assertEqual(rows[2][0], "1234567")
        self.assertEqual(rows[2][-1], "unterminated quote")
        self.assertEqual(rows[3][:3] + rows[3][6:], ["1234567", "次", "３丁目２番１０号", WORKED, ""])
        self.assertEqual(rows[4][:2] + rows[4][6:], ["1234567", "最後", CODE_ONLY, ""])
        self.assertEqual((err, status), (["record 2 (line 3): unterminated quote"], 1))

    def test_many_quotes_left_open(self):
        # Every line opens a quote that never closes, after a quoted line break
        # that does close. Each open line must come back as its own record; a
        # reader that re-read the rest of the file for each would take hours here
        # and fail by the test's time limit.
        count = 200_000
        data = '郵便番号,住所\n1234567,"３丁目\n２番１０号"\n'.encode() + b'1234567,"\xe4\xb8\x89\n' * count
        out, err, status = run("batch", self.file(data), "--postal", "1", "--address", "2", "--quiet")
        rows = read_csv(out)
        self.assertEqual(len(rows), 2 + count)
        self.assertEqual(rows[1][2:5], ["3-2-10", "12345673-2-10", WORKED])
        self.assertEqual(rows[1][5], "")
        self.assertEqual({tuple(row) for row in rows[2:]},
                         {("1234567", "三", "", "", "", "unterminated quote")})
        lines = err.splitlines()
        self.assertEqual(len(lines), count)
        self.assertEqual(lines[0], "record 2 (line 4): unterminated quote")
        self.assertEqual(lines[-1], f"record {count + 1} (line {count + 3}): unterminated quote")
        self.assertEqual(status, 1)

    def test_missing_column_and_blank_line(self):
        data = b"1234567,3\n1234567\n\n1234567,3\n"
        rows, err, status = self.records(data, header="no")
        self.assertEqual([r[-1] for r in rows], ["", "missing column 2", "missing column 2", ""])
        self.assertEqual(err, ["record 2 (line 2): missing column 2", "record 3 (line 3): missing column 2"])
        self.assertEqual(status, 1)

    def test_all_good_exits_0(self):
        out, err, status = run("batch", "-", stdin=b"1234567,\xef\xbc\x93\n")
        self.assertEqual((read_csv(out), err, status), ([["1234567", "３", "3", "12345673",
                                                          ".12345673$$$$$$$$$$$$-/", ""]], "", 0))

    def test_empty_input_gives_empty_output(self):
        self.assertEqual(run("batch", stdin=b""), (b"", "", 0))


class Usage(TempFiles):
    def test_usage_and_file_errors_write_nothing(self):
        listing = self.file(write_csv([HEADER] + ROWS, "cp932"))
        for args in (["batch", os.path.join(self.dir.name, "none.csv")],
                     ["batch", listing, "--postal", "郵便"],
                     ["batch", listing, "--address", "0"],
                     ["batch", listing, "--postal", "郵便番号", "--header", "no"],
                     ["batch", listing, "--encoding", "latin-1"]):
            with self.subTest(args=args[1:]):
                out, err, status = run(*args)
                self.assertEqual((out, status), (b"", 2))
                self.assertNotEqual(err, "")

    def test_help_names_the_contract(self):
        out, _, status = run("batch", "--help")
        self.assertEqual(status, 0)
        for needle in ("--encoding", "cp932", "--postal", "COL,COL", "--address", "record N (line L)",
                       "address_number", "glyph_line", "--quiet", "--render", MISSING):
            self.assertIn(needle, out.decode())


class Columns(TempFiles):
    def test_postal_code_in_two_columns(self):
        data = write_csv([["氏名", "〒上", "〒下", "住所"], ["a", "123", "4567", "３丁目２番１０号"],
                          ["b", "１２３", "４５６７", ""]], "cp932")
        for postal in ("2,3", "〒上,〒下"):
            with self.subTest(postal=postal):
                out, err, status = run("batch", self.file(data), "--postal", postal, "--address", "4")
                rows = read_csv(out)
                self.assertEqual(rows[0][4:], APPENDED, "a first row without digits is a header")
                self.assertEqual([r[6] for r in rows[1:]], [WORKED, CODE_ONLY])
                self.assertEqual((err, status), ("", 0))
        # Joined in the order given.
        out, _, _ = run("batch", self.file(data), "--postal", "3,2", "--address", "4")
        self.assertEqual(read_csv(out)[1][5], "45671233-2-10")


class LongLists(TempFiles):
    """Many records with every kind of quoting, across the reader's buffers."""

    def random_rows(self, count, seed):
        r = random.Random(seed)
        pieces = ["丁目", "番", "号", "-", ",", '"', "\r\n", "\n", " ", "ﾊｲﾂ", "髙", "①", "～", "－", "3", "１２",
                  "五", "A", "b", ""]
        rows = []
        for i in range(count):
            postal = r.choice(["1234567", "１２３４５６７", "123456", "", "9876543", "一二三四五六七"])
            address = "".join(r.choice(pieces) for _ in range(r.randrange(6)))
            note = "".join(r.choice(pieces) for _ in range(r.randrange(4)))
            rows.append([str(i), postal, address, note])
        return rows

    def test_every_record_comes_back_in_order(self):
        rows = self.random_rows(20000, 7)
        for encoding, line_end in (("cp932", "\r\n"), ("utf-8", "\n")):
            with self.subTest(encoding=encoding):
                out, err, status = run("batch", self.file(write_csv(rows, encoding, line_end)),
                                       "--postal", "2", "--address", "3", "--header", "no")
                back = read_csv(out)
                self.assertEqual(len(back), len(rows))
                self.assertEqual([b[:4] for b in back], rows)
                failed = [i for i, b in enumerate(back) if b[7]]
                self.assertEqual(len(err.splitlines()), len(failed))
                self.assertEqual(status, 1 if failed else 0)
                # The same pipeline as the one-address form.
                for i in range(0, len(rows), 997):
                    single, _, _ = run("--", rows[i][1], rows[i][2])
                    self.assertEqual(back[i][6], single.decode().rstrip("\n"), rows[i])

    def test_cp932_found_after_a_long_ascii_start(self):
        ascii_rows = [[str(i), "1234567", "3-2-10", "x" * 40] for i in range(3000)]
        data = write_csv(ascii_rows + [["9", "1234567", "３丁目", "髙橋"]], "cp932")
        self.assertGreater(len(data), 64 * 1024)
        out, err, status = run("batch", self.file(data), "--header", "no", "--postal", "2", "--address", "3")
        last = read_csv(out)[-1]
        self.assertEqual(last[3], "髙橋")
        self.assertEqual(last[6], ".12345673$$$$$$$$$$$$-/")
        self.assertEqual((err, status), ("", 0))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
