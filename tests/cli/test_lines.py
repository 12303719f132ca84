"""The first form of kasutama-cli: one address from arguments, or TAB lines on
standard input with exactly one output line per input line."""
import sys
import unittest

from cli_util import MISSING, run

# From the worked examples of the generation driver and the symbol layer.
WORKED = ".12345673-2-10$$$$$$$0/"


class ArgumentForm(unittest.TestCase):
    def test_table(self):
        rows = [
            # args, stdout, stderr, status, note
            (["1234567", "３丁目２番１０号"], WORKED + "\n", "", 0, "the worked example"),
            (["1234567"], ".1234567$$$$$$$$$$$$$(/\n", "", 0, "no address: thirteen CC4"),
            (["１２３４５００", "３丁目２番１０号"], ".1234500$$$$$$$$$$$$$:/\n", "", 0,
             "full-width code ending in 00: the address is ignored"),
            (["--show", "data", "1234567", "３丁目２番１０号"], "12345673-2-10\n", "", 0, "data text"),
            (["--show", "number", "1234567", "３丁目２番１０号"], "3-2-10\n", "", 0, "address number"),
            (["--show", "number", "1234567"], "\n", "", 0, "an empty address number is still a line"),
            (["1234567", "３丁目", "--show", "glyph"], ".12345673$$$$$$$$$$$$-/\n", "", 0,
             "second tidying; option after the positionals"),
            (["--", "1234567", "-3丁目"], ".12345673$$$$$$$$$$$$-/\n", "", 0, "an address that looks like an option"),
            (["123", "4567"], "", MISSING + "\n", 1, "the address is not a second postal box"),
            (["0000000", "1"], "", MISSING + "\n", 1, "all zeros means no code"),
            ([" 1234567"], "", MISSING + "\n", 1, "passed as it stands: nothing is trimmed"),
            ([""], "", MISSING + "\n", 1, "an empty postal argument"),
        ]
        for args, out, err, status, note in rows:
            with self.subTest(note=note, args=args):
                got_out, got_err, got_status = run(*args)
                self.assertEqual(got_out.decode("utf-8"), out)
                self.assertEqual(got_err, err)
                self.assertEqual(got_status, status)

    def test_invalid_utf8_argument(self):
        for args in ([b"123\xff567"], [b"1234567", b"\xe4\xb8"]):
            with self.subTest(args=args):
                out, err, status = run(*args)
                self.assertEqual((out, err, status), (b"", "invalid UTF-8\n", 1))

    def test_usage_errors_exit_2(self):
        for args in (["--show", "bars", "1234567"], ["1234567", "a", "b"], ["--no-such-option"]):
            with self.subTest(args=args):
                out, _, status = run(*args)
                self.assertEqual((out, status), (b"", 2))

    def test_help_describes_the_contract(self):
        out, _, status = run("--help")
        self.assertEqual(status, 0)
        text = out.decode("utf-8")
        for needle in ("POSTAL<TAB>ADDRESS", "--show", "glyph", "data", "number", MISSING,
                       "line N: invalid UTF-8", "BOM", "CRLF", "Exit status"):
            self.assertIn(needle, text)


class StreamForm(unittest.TestCase):
    def test_mixed_stream_keeps_every_line(self):
        lines = [
            b"\xef\xbb\xbf1234567\t\xef\xbc\x93\xe4\xb8\x81\xe7\x9b\xae\xef\xbc\x92\xe7\x95\xaa\xef\xbc\x91\xef\xbc\x90\xe5\x8f\xb7\r\n",  # BOM, CRLF
            b"123\t4567\n",            # missing code in the middle
            b"1234567\t\xff\xfe\n",    # invalid UTF-8 in the middle
            b"1234567\r\n",            # no TAB: code only, CRLF
            b"\n",                     # empty line: missing code
            b"1234567\t3\t2\n",        # the address keeps its own TAB (a non-kept character)
            b"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad\xe4\xb8\x83\t\xe4\xb8\x89\xe4\xb8\x81\xe7\x9b\xae",  # kanji code, no final newline
        ]
        out, err, status = run(stdin=b"".join(lines))
        self.assertEqual(out.decode("utf-8").split("\n"), [
            WORKED, "", "", ".1234567$$$$$$$$$$$$$(/", "", run("1234567", "3\t2")[0].decode().rstrip("\n"),
            ".12345673$$$$$$$$$$$$-/", ""])
        self.assertEqual(err.splitlines(), [
            "line 2: " + MISSING, "line 3: invalid UTF-8", "line 5: " + MISSING])
        self.assertEqual(status, 1)

    def test_all_good_exits_0_and_show_applies(self):
        stdin = "1234567\t３丁目２番１０号\n1234567\t３丁目\n".encode()
        for show, expected in (("glyph", [WORKED, ".12345673$$$$$$$$$$$$-/"]),
                               ("data", ["12345673-2-10", "12345673"]),
                               ("number", ["3-2-10", "3"])):
            with self.subTest(show=show):
                out, err, status = run("--show", show, stdin=stdin)
                self.assertEqual((out.decode().splitlines(), err, status), (expected, "", 0))

    def test_empty_input_gives_no_output(self):
        self.assertEqual(run(), (b"", "", 0))

    def test_lone_newline_is_one_failed_line(self):
        self.assertEqual(run(stdin=b"\n"), (b"\n", "line 1: " + MISSING + "\n", 1))

    def test_bom_only_on_the_first_line(self):
        out, err, status = run(stdin=b"1234567\n\xef\xbb\xbf1234567\n")
        self.assertEqual(out.splitlines()[0], b".1234567$$$$$$$$$$$$$(/")
        self.assertEqual((out.splitlines()[1], err, status), (b"", "line 2: " + MISSING + "\n", 1))

    def test_long_stream_and_long_line_line_up(self):
        # Lines across read-buffer boundaries, and one line longer than the buffer.
        good = "1234567\t３丁目２番１０号\n".encode()
        rows = [good] * 60000 + [b"1" * (3 << 20) + b"\n"] + [good] * 60000 + [b"7654321"]
        out, err, status = run(stdin=b"".join(rows))
        got = out.split(b"\n")
        self.assertEqual(len(got) - 1, len(rows))
        self.assertEqual(got[:60000], [WORKED.encode()] * 60000)
        self.assertEqual(got[60000], b"")
        self.assertEqual(got[60001:120001], [WORKED.encode()] * 60000)
        self.assertEqual(got[120001], run("7654321")[0].rstrip(b"\n"))
        self.assertEqual((err, status), ("line 60001: " + MISSING + "\n", 1))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
