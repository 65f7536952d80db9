#!/usr/bin/python3
"""Tests of the stand-in generator and the build check (run: /usr/bin/python3 test_payload.py)."""

import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import make_payload  # noqa: E402

MANIFEST = HERE / "manifest.txt"
ENTRIES = make_payload.read_manifest(MANIFEST)


def run_script(script, *args):
    return subprocess.run(
        [sys.executable, str(HERE / script), *map(str, args)], capture_output=True, text=True
    )


def generate(out, *extra):
    result = run_script("make_payload.py", "--out", out, *extra)
    if result.returncode != 0:
        raise AssertionError(f"make_payload.py failed: {result.stderr}")


def digests(folder):
    return {
        relative: hashlib.sha256(make_payload.local_path(folder, relative).read_bytes()).digest()
        for relative, _ in ENTRIES
    }


class ManifestTest(unittest.TestCase):
    def test_lists_files_the_program_can_write_in_order_of_writing(self):
        self.assertTrue(ENTRIES)
        paths = [relative for relative, _ in ENTRIES]
        self.assertEqual(len(set(paths)), len(paths))
        for relative in paths:
            with self.subTest(relative):
                # Every text of the program is a code page 936 string, its paths too.
                relative.encode("gbk")
        # The program's own file and its change log lie in the installation folder itself.
        self.assertIn("\\kadu.exe", paths)
        self.assertIn("\\whatsnew.txt", paths)
        # A folder is made just before the first of its files: its files come together.
        folders = [relative.rsplit("\\", 1)[0] for relative in paths]
        runs = [folder for i, folder in enumerate(folders) if i == 0 or folders[i - 1] != folder]
        self.assertEqual(len(runs), len(set(runs)))


class GeneratedFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.out = Path(cls.temp.name) / "first"
        generate(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def read(self, relative):
        return make_payload.local_path(self.out, relative).read_bytes()

    def test_every_file_has_its_exact_length(self):
        for relative, length in ENTRIES:
            with self.subTest(relative):
                self.assertEqual(len(self.read(relative)), length)

    def test_leading_bytes_show_each_format(self):
        jet4 = b"\x00\x01\x00\x00Standard Jet DB\x00"
        cases = [(r"\kadu.exe", 0, b"MZ"), (r"\Data\Conet.data", 0, jet4),
                 (r"\Data\Dict.data", 0, jet4), (r"\Data\Conet.data", 0x14, b"\x01"),
                 (r"\Data\Dict.data", 0x14, b"\x01")]
        for relative, offset, expected in cases:
            with self.subTest(relative, offset=offset):
                self.assertEqual(self.read(relative)[offset : offset + len(expected)], expected)

    def test_packed_files_hold_exactly_one_zlib_stream_of_the_counted_length(self):
        packed = [r for r, _ in ENTRIES if r.endswith(".xqv") or r.endswith("s.data")]
        self.assertEqual(len(packed), 10)
        for relative in packed:
            with self.subTest(relative):
                data = self.read(relative)
                self.assertEqual(data[:4], b"\x0d\x0f\x3e\x03")
                self.assertEqual(data[8:10], b"\x78\x9c")
                stream = zlib.decompressobj()
                content = stream.decompress(data[8:])
                self.assertTrue(stream.eof)
                self.assertEqual(stream.unused_data, b"")
                self.assertEqual(len(content), struct.unpack("<I", data[4:8])[0])

    def test_change_log_is_gbk_text_with_crlf_line_ends(self):
        data = self.read(r"\whatsnew.txt")
        text = data.decode("gbk")
        self.assertTrue(text.startswith("Tesmira 1.2 新春特别版"))
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        self.assertEqual(data.count(b"\r"), data.count(b"\r\n"))

    def test_a_second_run_writes_the_same_bytes(self):
        again = Path(self.temp.name) / "second"
        generate(again)
        self.assertEqual(digests(again), digests(self.out))


class ProgramTest(unittest.TestCase):
    def test_the_given_program_is_carried_padded_and_a_too_large_one_refused(self):
        length = dict(ENTRIES)["\\kadu.exe"]
        for size, fits in [(4096, True), (length, True), (length + 1, False)]:
            with self.subTest(size=size), tempfile.TemporaryDirectory() as temp:
                manifest = Path(temp) / "manifest.txt"
                manifest.write_text(f"\\kadu.exe {length}\n", encoding="utf-8")
                image = b"MZ" + bytes(i % 251 for i in range(size - 2))
                program = Path(temp) / "standin.exe"
                program.write_bytes(image)
                out = Path(temp) / "out"
                made = run_script("make_payload.py", "--manifest", manifest, "--out", out,
                                  "--kadu-exe", program)
                self.assertEqual(made.returncode == 0, fits, made.stderr)
                if fits:
                    carried = (out / "kadu.exe").read_bytes()
                    self.assertEqual(len(carried), length)
                    self.assertEqual(carried[:size], image)
                else:
                    self.assertIn("do not fit", made.stderr)


class CheckTest(unittest.TestCase):
    """check_payload.py against a small manifest, so that each case can break one file."""

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.addCleanup(self.temp.cleanup)
        root = Path(self.temp.name)
        self.manifest = root / "manifest.txt"
        self.manifest.write_text("# test\n\\a.exe 3\n\\Skin\\蓝天白云.xqv 5\n", encoding="utf-8")
        self.folder = root / "files"
        (self.folder / "Skin").mkdir(parents=True)
        (self.folder / "a.exe").write_bytes(b"abc")
        self.skin = self.folder / "Skin" / "蓝天白云.xqv"
        self.skin.write_bytes(b"12345")
        self.stamp = root / "stamp"

    def check(self):
        return run_script("check_payload.py", self.manifest, self.folder, "--stamp", self.stamp)

    def test_a_missing_or_wrong_length_file_fails_naming_it(self):
        cases = [("missing", lambda: self.skin.unlink(), "missing"),
                 ("short", lambda: self.skin.write_bytes(b"1234"), "4 bytes"),
                 ("long", lambda: self.skin.write_bytes(b"123456"), "6 bytes")]
        for name, damage, wording in cases:
            with self.subTest(name):
                self.skin.write_bytes(b"12345")
                self.stamp.unlink(missing_ok=True)
                damage()
                result = self.check()
                self.assertEqual(result.returncode, 1)
                self.assertIn("\\Skin\\蓝天白云.xqv", result.stderr)
                self.assertIn(wording, result.stderr)
                self.assertNotIn("a.exe", result.stderr)
                self.assertFalse(self.stamp.exists())

    def test_matching_files_pass_with_a_summary_line(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.count("\n"), 1)
        self.assertIn("2 carried files, 8 bytes", result.stdout)

    def test_stamp_changes_only_when_a_file_does(self):
        self.assertEqual(self.check().returncode, 0)
        first = self.stamp.stat().st_mtime_ns
        self.assertEqual(self.check().returncode, 0)
        self.assertEqual(self.stamp.stat().st_mtime_ns, first)
        before = self.stamp.read_text(encoding="utf-8")
        self.skin.write_bytes(b"54321")
        # A later time than the first write, which the clock's granularity may not give.
        os.utime(self.skin, ns=(first + 10**9, first + 10**9))
        self.assertEqual(self.check().returncode, 0)
        self.assertNotEqual(self.stamp.read_text(encoding="utf-8"), before)


if __name__ == "__main__":
    unittest.main()
