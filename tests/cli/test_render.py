"""velmora-render run as a user would, its files read back with Pillow."""
import os
import shlex
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from PIL import Image

RENDER = os.environ["VELMORA_RENDER"]

WORKED_EXAMPLE = [
    [251, 253, 204, 253, 251],
    [253, 214, 255, 214, 253],
    [204, 255, 219, 255, 204],
    [253, 214, 255, 214, 253],
    [251, 253, 204, 253, 251],
]


def render(*args):
    return subprocess.run([RENDER, *args], capture_output=True, text=True, timeout=120)


def render_bytes(*args):
    return subprocess.run([RENDER, *args], capture_output=True, timeout=120)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def png_chunks(data):
    """The chunks of a PNG file as (type, body) pairs, read without a PNG library."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", data[:8]
    chunks, pos = [], 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        chunks.append((kind.decode("ascii"), data[pos + 8 : pos + 8 + length]))
        pos += 12 + length
    return chunks


def rows(image):
    data = list(image.getdata())
    w = image.size[0]
    return [data[i : i + w] for i in range(0, len(data), w)]


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_worked_example_as_8_bit_bmp(self):
        out = self.path("t.bmp")
        result = render("--size", "5x5", "--params", "0.5,0.25", "--contrast", "20",
                        "--no-smooth", "--format", "bmp8", "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "wave-gain=0.5 ring-freq=0.25\n")
        self.assertEqual(os.path.getsize(out), 1118)
        with Image.open(out) as image:
            self.assertEqual(image.mode, "P")
            self.assertEqual(rows(image), WORKED_EXAMPLE)
            palette = image.getpalette()[: 256 * 3]
        # Aqua: entry i is (0, 255*i >> 8, 255*i >> 8).
        self.assertEqual(palette[3 * 204 : 3 * 205], [0, 203, 203])
        self.assertEqual(palette[3 * 255 : 3 * 256], [0, 254, 254])

    def test_seed_one_draws_the_known_parameters(self):
        result = render("--seed", "1", "--size", "8x8", "-o", self.path("s.bmp"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "wave-gain=0.00399792474 ring-freq=0.335184783\n")

    def test_printed_parameters_reproduce_the_texture(self):
        first, again = self.path("a.bmp"), self.path("b.bmp")
        printed = render("--size", "64x48", "-o", first).stdout.strip()
        gain, freq = (part.split("=")[1] for part in printed.split())
        self.assertEqual(render("--size", "64x48", "--params", f"{gain},{freq}", "-o", again).returncode, 0)
        with open(first, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_24_bit_pixels_are_the_palette_colours(self):
        eight, twenty_four = self.path("8.bmp"), self.path("24.bmp")
        common = ("--size", "37x21", "--params", "0.3,0.05", "--color", "FF8000")
        self.assertEqual(render(*common, "--format", "bmp8", "-o", eight).returncode, 0)
        self.assertEqual(render(*common, "-o", twenty_four).returncode, 0)
        with Image.open(eight) as indexed, Image.open(twenty_four) as rgb:
            self.assertEqual(rgb.mode, "RGB")
            self.assertEqual(list(indexed.convert("RGB").getdata()), list(rgb.getdata()))
            # Web order red first: entry 255 of FF8000 is (254, 127, 0).
            self.assertEqual(indexed.getpalette()[3 * 255 : 3 * 256], [254, 127, 0])

    def test_format_follows_the_extension_unless_given(self):
        cases = {
            "pic.gif": "GIF", "pic.jpg": "JPEG", "pic.jpeg": "JPEG",
            "pic.GIF": "BMP", "pic.png": "PNG", "pic.webp": "WEBP", "pic.PNG": "BMP",
            "pic.WEBP": "BMP", "pic.bmp": "BMP", "pic": "BMP",
        }
        for name, expected in cases.items():
            with self.subTest(name):
                out = self.path(name)
                self.assertEqual(render("--size", "20x10", "--seed", "5", "-o", out).returncode, 0)
                with Image.open(out) as image:
                    self.assertEqual(image.format, expected)
        forced = self.path("forced.bmp")
        self.assertEqual(render("--format", "gif", "-o", forced).returncode, 0)
        with Image.open(forced) as image:
            self.assertEqual(image.format, "GIF")

    def test_gif_holds_the_indices_and_palette(self):
        gif, bmp = self.path("t.gif"), self.path("t.bmp")
        common = ("--size", "123x45", "--params", "0.7,0.01", "--color", "4080C0")
        self.assertEqual(render(*common, "-o", gif).returncode, 0)
        self.assertEqual(render(*common, "--format", "bmp8", "-o", bmp).returncode, 0)
        with Image.open(gif) as decoded, Image.open(bmp) as reference:
            self.assertEqual(decoded.mode, "P")
            self.assertEqual(list(decoded.getdata()), list(reference.getdata()))
            self.assertEqual(decoded.getpalette()[:768], reference.getpalette()[:768])

    def test_jpeg_shows_the_texture(self):
        jpeg, bmp = self.path("t.jpg"), self.path("t.bmp")
        common = ("--size", "64x64", "--params", "0.7,0.01", "--color", "FFFFFF", "--contrast", "50")
        self.assertEqual(render(*common, "-o", jpeg).returncode, 0)
        self.assertEqual(render(*common, "-o", bmp).returncode, 0)
        with Image.open(jpeg) as decoded, Image.open(bmp) as reference:
            self.assertEqual((decoded.format, decoded.size), ("JPEG", (64, 64)))
            pairs = zip(decoded.convert("L").getdata(), reference.convert("L").getdata())
            self.assertLess(max(abs(a - b) for a, b in pairs), 4)

    def test_tiny_parameters_keep_the_whole_index_range(self):
        # The extremes of this field lie a few floats apart; the indices are
        # those of the literal formula, from 255 down to 204.
        out = self.path("tiny.bmp")
        result = render("--size", "5x5", "--params", "1e-21,1e-21", "--format", "bmp8", "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with Image.open(out) as image:
            self.assertEqual(rows(image), [
                [204, 214, 220, 215, 206],
                [217, 239, 249, 235, 218],
                [222, 246, 255, 238, 220],
                [213, 228, 231, 221, 212],
                [208, 214, 217, 213, 210],
            ])

    def test_bad_arguments_exit_2_and_write_nothing(self):
        cases = {
            "unknown option": ["--sharpen"],
            "size out of range": ["--size", "4x100"],
            "size too large": ["--size", "100x10001"],
            "malformed size": ["--size", "100"],
            "malformed colour": ["--color", "GG0000"],
            "short colour": ["--color", "FFF"],
            "contrast too low": ["--contrast", "9"],
            "contrast too high": ["--contrast", "51"],
            "malformed params": ["--params", "0.5"],
            "zero wave gain": ["--params", "0,0.5"],
            "negative ring frequency": ["--params", "0.5,-0.25"],
            "negative zero": ["--params", "-0,0.5"],
            "rounds to zero": ["--params", "0.5,1e-50"],
            "too large for a float": ["--params", "1e39,0.5"],
            "seed and params": ["--seed", "3", "--params", "0.5,0.5"],
            "unknown format": ["--format", "tiff"],
            "webp effort too high": ["--webp-effort", "10"],
            "malformed webp effort": ["--webp-effort", "-1"],
        }
        out = self.path("never.bmp")
        for problem, args in cases.items():
            with self.subTest(problem):
                result = render(*args, "-o", out)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertTrue(lines[1].startswith("usage: velmora-render"))
                self.assertFalse(os.path.exists(out))
        missing = render("--size", "10x10")
        self.assertEqual(missing.returncode, 2)
        self.assertIn("missing output", missing.stderr)

    def test_unwritable_file_exits_1_with_the_error_text(self):
        for name in ("t.bmp", "t.png", "t.webp"):
            with self.subTest(name):
                out = self.path(os.path.join("no-folder", name))
                result = render("-o", out)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, f"velmora-render: Cannot create file {out}\n")
                self.assertEqual(result.stdout, "")

    def test_full_standard_output_exits_1_with_the_error_text(self):
        for fmt in ("bmp8", "png", "webp"):
            with self.subTest(fmt), open("/dev/full", "wb") as full:
                result = subprocess.run([RENDER, "--size", "300x300", "--format", fmt, "-o", "-"],
                                        stdout=full, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, b"velmora-render: Stream write error\n")

    def test_signal_during_a_save_removes_the_temporary(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig.name):
                folder = self.path(sig.name)
                os.mkdir(folder)
                target = os.path.join(folder, "big.gif")
                process = self.stopped_while_saving(folder, target)
                process.send_signal(sig)
                process.send_signal(signal.SIGCONT)
                self.assertEqual(process.wait(timeout=120), -sig)
                self.assertEqual(os.listdir(folder), ["big.gif"])
                with open(target, "rb") as earlier:
                    self.assertEqual(earlier.read(), b"the user's earlier picture")

    def stopped_while_saving(self, folder, target):
        """Starts a large save over an earlier file and stops the renderer
        while the new file is being written beside it."""
        def default_signals():  # whatever the test runner ignores
            for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                signal.signal(sig, signal.SIG_DFL)
        while True:
            with open(target, "wb") as earlier:
                earlier.write(b"the user's earlier picture")
            process = subprocess.Popen([RENDER, "--size", "4000x4000", "--seed", "1", "-o", target],
                                       stdout=subprocess.DEVNULL, preexec_fn=default_signals)
            while len(os.listdir(folder)) < 2 and process.poll() is None:
                time.sleep(0.001)
            process.send_signal(signal.SIGSTOP)
            _, status = os.waitpid(process.pid, os.WUNTRACED)
            if os.WIFSTOPPED(status) and len(os.listdir(folder)) == 2:
                return process
            process.kill()  # the save was over before the stop: again
            process.wait()

    def test_help_prints_the_usage(self):
        result = render("--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("usage: velmora-render -o FILE"))
        self.assertIn("--format bmp24|bmp8|jpeg|gif|png|webp", result.stdout)

    def test_help_and_version_end_the_command_line(self):
        # As the manual page says: whatever follows them is not read.
        for args, printed in [(["--help", "--bogus"], "usage: velmora-render -o FILE"),
                              (["-h", "--size", "1x1"], "usage: velmora-render -o FILE"),
                              (["--version", "--bogus"], "velmora-render ")]:
            with self.subTest(args=args):
                result = render(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(printed), result.stdout)
                self.assertEqual(result.stderr, "")
        # A mistake before them is still a mistake.
        result = render("--bogus", "--help")
        self.assertEqual(result.returncode, 2)
        self.assertIn("unknown option '--bogus'", result.stderr)


class WebFormatTest(unittest.TestCase):
    """PNG and WebP read back with decoders of their own: Pillow and dwebp."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def rendered(self, name, *args):
        out = self.path(name)
        result = render(*args, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def webp_as_rgb(self, webp):
        ppm = webp + ".ppm"
        decoded = subprocess.run(["dwebp", webp, "-ppm", "-o", ppm], capture_output=True, timeout=120)
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        with Image.open(ppm) as image:
            return image.size, image.convert("RGB").tobytes()

    def test_every_pixel_has_its_palette_colour(self):
        cases = [
            ("5x5", "0.5,0.25", "--no-smooth", (0, 9)),
            ("37x23", "0.3,0.05", "--color=3366CC", (0, 9)),
            ("1000x1000", "0.964537501,0.322214425", "--contrast=35", ()),
        ]
        for size, params, extra, efforts in cases:
            with self.subTest(size):
                common = ("--size", size, "--params", params, extra)
                bmp = self.rendered("t.bmp", *common, "--format", "bmp8")
                png = self.rendered("t.png", *common)
                webps = [self.rendered("t.webp", *common)]
                webps += [self.rendered(f"t{e}.webp", *common, "--webp-effort", str(e)) for e in efforts]
                with Image.open(bmp) as reference, Image.open(png) as decoded:
                    colours = reference.convert("RGB").tobytes()
                    self.assertEqual(decoded.mode, "P")
                    self.assertEqual(decoded.size, reference.size)
                    self.assertEqual(decoded.tobytes(), reference.tobytes())
                    self.assertEqual(decoded.convert("RGB").tobytes(), colours)
                for webp in webps:
                    self.assertEqual(self.webp_as_rgb(webp), (reference.size, colours), webp)

    def test_png_is_indexed_with_the_palette_and_one_comment(self):
        common = ("--size", "37x23", "--params", "0.3,0.05", "--color", "FF8000", "--contrast", "15")
        bmp = self.rendered("t.bmp", *common, "--format", "bmp8")
        png = self.rendered("t.png", *common)
        chunks = png_chunks(read(png))
        kinds = [kind for kind, _ in chunks]
        self.assertEqual(kinds[:3], ["IHDR", "PLTE", "tEXt"])
        self.assertEqual(set(kinds[3:-1]), {"IDAT"})
        self.assertEqual(kinds[-1], "IEND")
        # Width, height, bit depth 8, colour type 3, deflate, adaptive filters, no interlace.
        self.assertEqual(struct.unpack(">IIBBBBB", chunks[0][1]), (37, 23, 8, 3, 0, 0, 0))
        with Image.open(bmp) as reference:
            self.assertEqual(chunks[1][1], bytes(reference.getpalette()[:768]))
        self.assertEqual(chunks[2][1], b"Comment\0velmora-render --size 37x23 --params 0.300000012,0.0500000007 "
                                       b"--contrast 15 --color FF8000")

    def test_png_rows_are_filtered_only_where_it_pays(self):
        for extra, filtered in (((), True), (("--no-smooth",), False)):
            with self.subTest(extra):
                chunks = png_chunks(read(self.rendered("t.png", "--size", "200x200", "--seed", "5", *extra)))
                rows = zlib.decompress(b"".join(body for kind, body in chunks if kind == "IDAT"))
                # Each row is its filter type and 200 indices.
                filters = {rows[y * 201] for y in range(200)}
                self.assertEqual(filters != {0}, filtered, filters)

    def test_png_comment_reproduces_the_file(self):
        for extra in ((), ("--no-smooth",)):
            with self.subTest(extra):
                first = self.path("first.png")
                made = render("--size", "64x40", "--seed", "11", "--color", "3366CC", "--contrast", "35",
                              *extra, "-o", first)
                self.assertEqual(made.returncode, 0, made.stderr)
                gain, freq = (part.split("=")[1] for part in made.stdout.split())
                with Image.open(first) as image:
                    comment = image.text["Comment"]
                self.assertEqual(comment, f"velmora-render --size 64x40 --params {gain},{freq} "
                                          f"--contrast 35 --color 3366CC" + "".join(f" {e}" for e in extra))
                again = self.path("again.png")
                command = shlex.split(comment)
                self.assertEqual(command[0], "velmora-render")
                remade = subprocess.run([RENDER, *command[1:], "-o", again], capture_output=True, timeout=120)
                self.assertEqual(remade.returncode, 0, remade.stderr)
                self.assertEqual(read(again), read(first))

    def test_same_parameters_give_the_same_bytes(self):
        for name, magic in (("t.png", b"\x89PNG"), ("t.webp", b"RIFF")):
            with self.subTest(name):
                common = ("--size", "120x80", "--seed", "3", "--color", "804020")
                first = read(self.rendered("1" + name, *common))
                self.assertTrue(first.startswith(magic))
                self.assertEqual(read(self.rendered("2" + name, *common)), first)

    def test_standard_output_carries_the_same_file(self):
        common = ("--size", "61x47", "--params", "0.7,0.3", "--color", "3366CC")
        for fmt in ("bmp24", "bmp8", "jpeg", "gif", "png", "webp"):
            with self.subTest(fmt):
                named = self.path("t." + fmt)
                to_file = render_bytes(*common, "--format", fmt, "-o", named)
                self.assertEqual(to_file.returncode, 0, to_file.stderr)
                self.assertEqual(to_file.stdout, b"wave-gain=0.699999988 ring-freq=0.300000012\n")
                piped = render_bytes(*common, "--format", fmt, "-o", "-")
                self.assertEqual(piped.returncode, 0, piped.stderr)
                self.assertEqual(piped.stderr, b"wave-gain=0.699999988 ring-freq=0.300000012\n")
                self.assertEqual(piped.stdout, read(named))
        # Without --format the name "-" has no extension: a 24-bit BMP, as for any such name.
        self.assertEqual(render_bytes(*common, "-o", "-").stdout, read(self.path("t.bmp24")))

    def test_version_prints_the_name_and_the_about_box_version(self):
        result = render("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "velmora-render 1.0\n", ""))


if __name__ == "__main__":
    unittest.main()
