"""velmora-render run as a user would, its files read back with Pillow."""
import base64
import json
import math
import os
import pty
import re
import resource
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


def files_limited_to(size):
    """For the child: a file may grow to `size` bytes, and a write beyond
    fails as it does on a full disk, instead of ending the program."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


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

    def test_jpeg_quality_scales_the_quantisation_tables(self):
        # The example tables of the JPEG standard (Annex K), row by row,
        # scaled as the IJG's quality does: 50 keeps them, 100 makes them all 1.
        luminance = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
                     14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
                     18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
        chrominance = [17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + [24, 26, 56] + [99] * 5 + \
                      [47, 66] + [99] * 6 + [99] * 32

        def scaled(table, quality):
            scale = 5000 // quality if quality < 50 else 200 - 2 * quality
            return [min(max((q * scale + 50) // 100, 1), 255) for q in table]

        sizes = []
        for quality in (None, 100, 90, 75, 50, 20, 1):
            with self.subTest(quality):
                out = self.path(f"q{quality}.jpg")
                extra = ("--jpeg-quality", str(quality)) if quality else ()
                result = render("--size", "64x64", "--seed", "3", "--color", "FF8000", *extra, "-o", out)
                self.assertEqual(result.returncode, 0, result.stderr)
                with Image.open(out) as image:
                    self.assertEqual((image.format, image.size), ("JPEG", (64, 64)))
                    tables = {k: list(v) for k, v in image.quantization.items()}
                # Without the option, the window's Save quality: 100.
                self.assertEqual(tables, {0: scaled(luminance, quality or 100), 1: scaled(chrominance, quality or 100)})
                if quality:
                    sizes.append(os.path.getsize(out))
        self.assertEqual(sizes, sorted(sizes, reverse=True))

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
            "jpeg quality too low": ["--jpeg-quality", "0"],
            "jpeg quality too high": ["--jpeg-quality", "101"],
            "flag with a value": ["--no-smooth=false"],
            "json with a value": ["--json=no"],
            "params too large on the right": ["--params", "0.5,1e39"],
            "seed beyond 32 bits": ["--seed", "4294967296"],
        }
        out = self.path("never.bmp")
        for problem, args in cases.items():
            with self.subTest(problem):
                result = render(*args, "-o", out)
                self.assertEqual(result.returncode, 2)
                # The problem, then where to read more: not the whole usage.
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertTrue(lines[0].startswith("velmora-render: "), result.stderr)
                self.assertEqual(lines[1], "Try 'velmora-render --help'.")
                self.assertEqual(result.stdout, "")
                self.assertFalse(os.path.exists(out))
        missing = render("--size", "10x10")
        self.assertEqual(missing.returncode, 2)
        self.assertIn("missing output", missing.stderr)

    def test_unwritable_file_exits_1_naming_the_file_and_the_reason(self):
        os.mkdir(self.path("folder.png"))
        with open(self.path("plain"), "wb"):
            pass
        with open(self.path("read-only.png"), "wb"):
            pass
        os.chmod(self.path("read-only.png"), 0o444)
        cases = [
            # name, message, whether the file is limited to 1000 bytes
            (self.path("no-folder/t.bmp"), "Cannot create file {}: No such file or directory", False),
            (self.path("no-folder/t.png"), "Cannot create file {}: No such file or directory", False),
            (self.path("no-folder/t.webp"), "Cannot create file {}: No such file or directory", False),
            (self.path("plain/t.png"), "Cannot create file {}: Not a directory", False),
            (self.path("folder.png"), "Cannot create file {}: Is a directory", False),
            (self.dir.name + "/", "Cannot create file {}: Is a directory", False),
            (self.path("read-only.png"), "Cannot create file {}: Permission denied", False),
            ("/dev/null", "Cannot create file {}: Is a device, not a regular file", False),
            ("/dev/full", "Cannot create file {}: Is a device, not a regular file", False),
            (self.path("large.bmp"), "Cannot write file {}: File too large", True),
            (self.path("large.gif"), "Cannot write file {}: File too large", True),
        ]
        for name, message, limited in cases:
            with self.subTest(name):
                before = sorted(os.listdir(self.dir.name))
                result = subprocess.run([RENDER, "--size", "300x300", "-o", name], capture_output=True, text=True,
                                        timeout=120, preexec_fn=files_limited_to(1000) if limited else None)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "velmora-render: " + message.format(name) + "\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(sorted(os.listdir(self.dir.name)), before)

    def test_full_standard_output_exits_1_with_the_reason(self):
        for fmt in ("bmp8", "png", "webp"):
            with self.subTest(fmt), open("/dev/full", "wb") as full:
                result = subprocess.run([RENDER, "--size", "300x300", "--format", fmt, "-o", "-"],
                                        stdout=full, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr,
                                 b"velmora-render: Cannot write to standard output: No space left on device\n")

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
        for option in ("--json", "--text-color RRGGBB", "--css ", "--css=data", "--count N", "--jpeg-quality 1..100",
                       "--dark ", "--pair ", "--dark-text-color RRGGBB"):
            self.assertIn("\n  " + option, result.stdout)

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


def luminance(rgb):
    """WCAG 2.x relative luminance of an sRGB colour."""
    def linear(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def web(rgb):
    return "#%02X%02X%02X" % tuple(rgb)


def texture_colours(path):
    """Average (each channel rounded to the nearest, halves up), darkest and
    lightest colour of a decoded picture, and the distinct colours in it."""
    with Image.open(path) as image:
        pixels = list(image.convert("RGB").getdata())
    n = len(pixels)
    average = [(2 * sum(p[c] for p in pixels) + n) // (2 * n) for c in range(3)]
    present = set(pixels)
    return average, min(present, key=luminance), max(present, key=luminance), present


class ScriptOutputTest(unittest.TestCase):
    """--json, --css and --count, checked against the written files as Pillow reads them."""

    FIELDS = ["command", "wave_gain", "ring_freq", "width", "height", "contrast", "color", "smooth",
              "file", "format", "bytes", "average_color", "darkest_color", "lightest_color"]
    CONTRAST_FIELDS = ["contrast_ratio", "wcag_aa", "wcag_aaa"]

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_json_describes_the_file_and_its_colours(self):
        cases = [
            # name, options, text colour (None: no --text-color)
            ("t.png", ("--size", "64x48", "--seed", "3", "--color", "3366CC"), "000000"),
            ("t.png", ("--size", "64x48", "--seed", "3", "--color", "3366CC"), "FFFFFF"),
            ("t.bmp", ("--size", "37x23", "--params", "0.3,0.05", "--color", "FFFFFF", "--contrast", "50",
                       "--no-smooth", "--format", "bmp8"), "777777"),
            ("t.gif", ("--size", "50x40", "--seed", "9"), None),
            ("t.webp", ("--size", "30x30", "--seed", "4", "--color", "800000", "--contrast", "35"), "FFFFFF"),
            ("t.webp", ("--size", "30x30", "--seed", "4", "--color", "800000", "--contrast", "35"), "C08040"),
        ]
        for name, options, text in cases:
            with self.subTest(name=name, text=text):
                out = self.path(name)
                extra = ("--text-color", text) if text else ()
                result = render(*options, *extra, "--json", "-o", out)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                report = json.loads(lines[0])
                self.assertEqual(list(report), self.FIELDS + (self.CONTRAST_FIELDS if text else []))

                plain = render(*options, "-o", self.path("plain-" + name))
                gain, freq = (float(part.split("=")[1]) for part in plain.stdout.split())
                command = shlex.split(report["command"])
                self.assertEqual(command[0], "velmora-render")
                self.assertEqual(read(self.path("plain-" + name)), read(out))
                remade = self.path("remade-" + name)
                self.assertEqual(render(*command[1:], *options[-2:] if "--format" in options else (),
                                        "-o", remade).returncode, 0)
                self.assertEqual(read(remade), read(out))
                self.assertEqual((report["wave_gain"], report["ring_freq"]), (gain, freq))

                size = options[options.index("--size") + 1]
                self.assertEqual("%dx%d" % (report["width"], report["height"]), size)
                self.assertEqual(report["contrast"], int(options[options.index("--contrast") + 1])
                                 if "--contrast" in options else 20)
                self.assertEqual(report["color"], "#" + (options[options.index("--color") + 1]
                                                         if "--color" in options else "00FFFF"))
                self.assertEqual(report["smooth"], "--no-smooth" not in options)
                self.assertEqual(report["file"], out)
                with Image.open(out) as image:
                    self.assertEqual(report["format"], {"PNG": "png", "BMP": "bmp8", "GIF": "gif",
                                                        "WEBP": "webp"}[image.format])
                self.assertEqual(report["bytes"], os.path.getsize(out))

                average, darkest, lightest, present = texture_colours(out)
                self.assertEqual(report["average_color"], web(average))
                self.assertEqual(report["darkest_color"], web(darkest))
                self.assertEqual(report["lightest_color"], web(lightest))
                if text:
                    rgb = bytes.fromhex(text)
                    worst = min(ratio(rgb, colour) for colour in present)
                    # Rounded down: a ratio shown as 4.50 reaches AA.
                    self.assertEqual("%.2f" % report["contrast_ratio"], "%.2f" % (math.floor(worst * 100 + 1e-9) / 100))
                    self.assertEqual(report["wcag_aa"], worst >= 4.5)
                    self.assertEqual(report["wcag_aaa"], worst >= 7)

    def test_json_is_utf8_whatever_the_file_name(self):
        # Bytes that are no UTF-8 come out as U+FFFD, as a strict decoder's
        # replacement gives them; UTF-8 and what JSON escapes stay the name's.
        names = [
            b"plain.png",
            "caf\u00e9 \u2603 \U0001F600.png".encode(),
            b"latin-1 caf\xe9.png",
            b"\xff\xfe lone bytes.png",
            b"cut \xe2\x82 short, \xf0\x9f\x98 and more.png",
            b"surrogate \xed\xa0\x80, overlong \xc0\xaf, beyond \xf4\x90\x80\x80.png",
            b"quote \" backslash \\ tab \t del \x7f.png",
        ]
        for name in names:
            with self.subTest(name):
                out = os.path.join(os.fsencode(self.dir.name), name)
                result = render_bytes("--size", "10x10", "--seed", "1", "--json", "--css", "-o", out)
                self.assertEqual(result.returncode, 0, result.stderr)
                report = json.loads(result.stdout.decode("utf-8", "strict"))
                self.assertEqual(report["file"], out.decode("utf-8", "replace"))
                self.assertEqual(read(out)[:8], b"\x89PNG\r\n\x1a\n")
        batch = render_bytes("--size", "10x10", "--count", "2", "--seed", "1", "--json",
                             "-o", os.path.join(os.fsencode(self.dir.name), b"\xff{seed}.png"))
        self.assertEqual(batch.returncode, 0, batch.stderr)
        reports = [json.loads(line) for line in batch.stdout.decode("utf-8", "strict").splitlines()]
        self.assertEqual([(r["seed"], r["file"]) for r in reports],
                         [(s, os.path.join(self.dir.name, f"\ufffd{s}.png")) for s in (1, 2)])

    def test_json_of_a_png_names_its_comment_as_the_command(self):
        out = self.path("c.png")
        result = render("--size", "40x30", "--seed", "12", "--color", "996633", "--no-smooth", "--json", "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with Image.open(out) as image:
            self.assertEqual(json.loads(result.stdout)["command"], image.text["Comment"])

    def test_css_rule_and_data_uri_carry_the_file(self):
        common = ("--size", "48x32", "--params", "0.7,0.3", "--color", "3366CC")
        types = {"png": "image/png", "webp": "image/webp", "gif": "image/gif", "jpeg": "image/jpeg",
                 "bmp8": "image/bmp", "bmp24": "image/bmp"}
        # The fallback is the texture's average colour, whatever the format does to the colours.
        reference = self.path("reference.bmp")
        self.assertEqual(render(*common, "--format", "bmp8", "-o", reference).returncode, 0)
        average = web(texture_colours(reference)[0])
        for fmt, mime in types.items():
            with self.subTest(fmt):
                name = "my tile#%s.%s" % (fmt, fmt)
                out = self.path(name)
                rule = render(*common, "--format", fmt, "--css", "-o", out)
                self.assertEqual(rule.returncode, 0, rule.stderr)
                quoted = name.replace(" ", "%20").replace("#", "%23")
                self.assertEqual(rule.stdout, 'background: %s url("%s") repeat;\n' % (average, quoted))
                data = render(*common, "--format", fmt, "--css=data", "-o", out)
                self.assertEqual(data.returncode, 0, data.stderr)
                match = re.fullmatch(r'background: (#[0-9A-F]{6}) url\("data:([a-z/]+);base64,([A-Za-z0-9+/=]+)"\) '
                                     r'repeat;\n', data.stdout)
                self.assertIsNotNone(match, data.stdout[:200])
                self.assertEqual(match.group(1), average)
                self.assertEqual(match.group(2), mime)
                self.assertEqual(base64.b64decode(match.group(3), validate=True), read(out))
        # To standard output: the rule goes to standard error, as the parameter line does.
        piped = render_bytes(*common, "--format", "gif", "--css=data", "-o", "-")
        self.assertEqual(piped.returncode, 0, piped.stderr)
        carried = re.search(rb"base64,([A-Za-z0-9+/=]+)", piped.stderr).group(1)
        self.assertEqual(base64.b64decode(carried), piped.stdout)
        with_json = render(*common, "--css", "--json", "-o", self.path("j.png"))
        self.assertEqual(json.loads(with_json.stdout)["css"], 'background: %s url("j.png") repeat;' % average)

    def test_count_writes_the_files_of_single_runs(self):
        for fmt, extra in (("png", ("--json",)), ("gif", ()), ("webp", ("--css",)), ("bmp", ("--css=data",))):
            with self.subTest(fmt):
                folder = self.path(fmt)
                os.mkdir(folder)
                common = ("--size", "120x90", "--color", "804020", *extra)
                batch = render(*common, "--count", "7", "--seed", "4294967289",
                               "-o", os.path.join(folder, "t-{seed}-{seed}." + fmt))
                self.assertEqual(batch.returncode, 0, batch.stderr)
                self.assertEqual(batch.stderr, "")
                seeds = range(4294967289, 4294967296)
                self.assertEqual(sorted(os.listdir(folder)), sorted(f"t-{s}-{s}.{fmt}" for s in seeds))
                singles = []
                for seed in seeds:
                    single = self.path(f"single-{seed}.{fmt}")
                    one = render(*common, "--seed", str(seed), "-o", single)
                    self.assertEqual(one.returncode, 0, one.stderr)
                    batch_file = os.path.join(folder, f"t-{seed}-{seed}.{fmt}")
                    self.assertEqual(read(batch_file), read(single))
                    line = one.stdout.rstrip("\n").replace(f"single-{seed}.{fmt}", f"t-{seed}-{seed}.{fmt}") \
                                                   .replace(self.dir.name, folder)
                    # A batch's line names its seed and its file.
                    if "--json" in extra:
                        line = json.dumps({"seed": seed, **json.loads(line)})
                    elif extra and extra[0].startswith("--css"):
                        line = f"/* seed={seed} file={batch_file} */ {line}"
                    else:
                        line = f"seed={seed} {line} file={batch_file}"
                    singles.append(line + "\n")
                # One report per file, in the order of the seeds.
                batch_lines = batch.stdout.splitlines(keepends=True)
                if "--json" in extra:
                    batch_lines = [json.dumps(json.loads(line)) + "\n" for line in batch_lines]
                self.assertEqual(batch_lines, singles)

    def test_count_without_a_seed_draws_and_prints_the_first(self):
        result = render("--size", "20x20", "--count", "3", "-o", self.path("r{seed}.bmp"))
        self.assertEqual(result.returncode, 0, result.stderr)
        first = int(re.fullmatch(r"velmora-render: first seed (\d+)\n", result.stderr).group(1))
        self.assertEqual(sorted(os.listdir(self.dir.name)), sorted(f"r{s}.bmp" for s in range(first, first + 3)))
        again = self.path("again.bmp")
        self.assertEqual(render("--size", "20x20", "--seed", str(first + 2), "-o", again).returncode, 0)
        self.assertEqual(read(again), read(self.path(f"r{first + 2}.bmp")))

    def test_failing_batch_stops_and_leaves_nothing_partial(self):
        missing = os.path.join(self.path("no-folder"), "t-{seed}.png")
        result = render("--count", "5", "--seed", "1", "-o", missing)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr, r"\Avelmora-render: Cannot create file .*/no-folder/t-[1-5]\.png: "
                                        r"No such file or directory\n\Z")
        self.assertEqual(result.stdout, "")
        self.assertEqual(os.listdir(self.dir.name), [])

    def test_failing_batch_reports_every_file_it_leaves(self):
        """A batch stopped by one file far short of its 100 000 textures
        leaves whole files only, each the one its seed makes, and names
        every one of them, those finished after the failure too."""
        common = ("--size", "200x150", "--color", "3366CC")
        # A texture's PNG size varies with its seed: find a seed whose file
        # is larger than the next one's, and leave room for the next only.
        # The batch then fails on its first file, whose bytes are all made
        # before the write fails, while the next is under way beside it.
        sizes = self.path("sizes")
        os.mkdir(sizes)
        self.assertEqual(render(*common, "--count", "20", "--seed", "100",
                                "-o", os.path.join(sizes, "{seed}.png")).returncode, 0)
        size = {seed: os.path.getsize(os.path.join(sizes, f"{seed}.png")) for seed in range(100, 120)}
        first = next(seed for seed in range(100, 119) if size[seed] > size[seed + 1])
        cases = [
            # one of the names is a folder
            ("folder", 100, lambda folder: os.mkdir(os.path.join(folder, "t-103.png")), None,
             r"Cannot create file .*/t-103\.png: Is a directory"),
            # no room for the larger files, as on a full disk
            ("size limit", first, lambda folder: None, files_limited_to(size[first] - 1),
             r"Cannot write file .*/t-\d+\.png: File too large"),
        ]
        for problem, seed, prepare, limit, message in cases:
            with self.subTest(problem):
                folder = self.path(problem)
                os.mkdir(folder)
                prepare(folder)
                before = set(os.listdir(folder))
                result = subprocess.run([RENDER, *common, "--count", "100000", "--seed", str(seed),
                                         "-o", os.path.join(folder, "t-{seed}.png")],
                                        capture_output=True, text=True, timeout=120, preexec_fn=limit)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, r"\Avelmora-render: " + message + r"\n\Z")
                left = set(os.listdir(folder)) - before
                self.assertLess(len(left), 100000)
                reported = {}
                for line in result.stdout.splitlines():
                    match = re.fullmatch(r"seed=(\d+) wave-gain=\S+ ring-freq=\S+ file=(.*)", line)
                    self.assertIsNotNone(match, line)
                    self.assertEqual(os.path.dirname(match.group(2)), folder)
                    reported[os.path.basename(match.group(2))] = int(match.group(1))
                self.assertEqual(set(reported), left)  # no unfinished temporary, no file unnamed
                self.assertEqual(list(reported.values()), sorted(reported.values()))
                for name, each in list(reported.items())[:12]:
                    self.assertEqual(name, f"t-{each}.png")
                    single = self.path("single.png")
                    self.assertEqual(render(*common, "--seed", str(each), "-o", single).returncode, 0)
                    self.assertEqual(read(os.path.join(folder, name)), read(single), name)
                for name in list(reported)[12:]:
                    with Image.open(os.path.join(folder, name)) as image:
                        image.load()

    def test_progress_goes_to_a_terminal_only(self):
        out = self.path("p{seed}.bmp")
        quiet = render("--size", "20x20", "--count", "3", "--seed", "1", "-o", out)
        self.assertEqual((quiet.returncode, quiet.stderr), (0, ""))
        main, terminal = pty.openpty()
        process = subprocess.Popen([RENDER, "--size", "20x20", "--count", "3", "--seed", "1", "-o", out],
                                   stdout=subprocess.PIPE, stderr=terminal)
        os.close(terminal)
        shown = b""
        while True:
            try:
                chunk = os.read(main, 4096)
            except OSError:  # the terminal's last writer has gone
                break
            if not chunk:
                break
            shown += chunk
        os.close(main)
        self.assertEqual(process.wait(timeout=120), 0)
        self.assertIn(b"3 of 3 textures written", shown)
        self.assertEqual(process.stdout.read().decode(), quiet.stdout)
        process.stdout.close()

    def test_refused_combinations_exit_2(self):
        cases = {
            "count zero": ["--count", "0", "-o", "t{seed}.png"],
            "count too high": ["--count", "100001", "-o", "t{seed}.png"],
            "several without {seed}": ["--count", "2", "-o", "t.png"],
            "count with params": ["--count", "1", "--params", "0.5,0.5", "-o", "t{seed}.png"],
            "seeds beyond 32 bits": ["--count", "3", "--seed", "4294967294", "-o", "t{seed}.png"],
            "text colour without json": ["--text-color", "000000", "-o", "t.png"],
            "malformed text colour": ["--json", "--text-color", "00000", "-o", "t.png"],
            "unknown css form": ["--css=inline", "-o", "t.png"],
            "css naming standard output": ["--css", "-o", "-"],
            "dark with pair": ["--dark", "--pair", "-o", "t.png"],
            "pair to standard output": ["--pair", "-o", "-"],
            "dark text colour without pair": ["--json", "--dark", "--dark-text-color", "FFFFFF", "-o", "t.png"],
            "dark text colour without json": ["--pair", "--dark-text-color", "FFFFFF", "-o", "t.png"],
        }
        for problem, args in cases.items():
            with self.subTest(problem):
                result = subprocess.run([RENDER, *args], capture_output=True, text=True, timeout=120,
                                        cwd=self.dir.name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 2, result.stderr)
                self.assertEqual(os.listdir(self.dir.name), [])


class DarkTwinTest(unittest.TestCase):
    """--dark and --pair: the same pattern at the dark end of the palette."""

    FILE_FIELDS = ["command", "file", "bytes", "average_color", "darkest_color", "lightest_color"]
    CSS_PAIR = re.compile(r'background: (#[0-9A-F]{6}) url\("([^"]*)"\) repeat; '
                          r'@media \(prefers-color-scheme: dark\) \{ background: (#[0-9A-F]{6}) url\("([^"]*)"\) repeat; \}')

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_pair_is_the_texture_and_its_dark_twin(self):
        cases = [
            # name, options, lowest index, text colours (light, dark), CSS form
            ("bg.png", ("--size", "64x48", "--seed", "3", "--color", "3366CC"), 204, ("000000", "FFFFFF"), "--css"),
            ("bg.gif", ("--size", "37x23", "--params", "0.3,0.05", "--contrast", "10", "--no-smooth"), 229,
             (None, "C0C0C0"), "--css=data"),
            ("bg.bmp", ("--size", "50x40", "--seed", "9", "--color", "FFFFFF", "--contrast", "50",
                        "--format", "bmp8"), 127, ("333333", None), "--css"),
            ("bg.webp", ("--size", "30x30", "--seed", "4", "--color", "800000", "--contrast", "35"), 165,
             ("FFFFFF", "FFFFFF"), "--css=data"),
            ("bg", ("--size", "21x13", "--seed", "5", "--contrast", "25", "--no-smooth"), 191, (None, None), "--css"),
        ]
        for name, options, lowest, (text, dark_text), css in cases:
            with self.subTest(name):
                light, dark = self.path(name), self.path(name.replace(".", "-dark.") if "." in name else name + "-dark")
                texts = (("--text-color", text) if text else ()) + (("--dark-text-color", dark_text) if dark_text else ())
                result = render(*options, "--pair", "--json", *texts, css, "-o", light)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(sorted(os.listdir(self.dir.name)), sorted([name, os.path.basename(dark)]))

                # The pixels: the indices of the texture as its own PNG holds
                # them, through the palette; the twin's moved down by the lowest.
                reference = self.path("reference.png")
                self.assertEqual(render(*options[:-2] if "--format" in options else options,
                                        "-o", reference).returncode, 0)
                with Image.open(reference) as image:
                    indices, palette = list(image.getdata()), image.getpalette()[:768]
                self.assertEqual(min(indices), lowest)
                colour = lambda i: tuple(palette[3 * i : 3 * i + 3])
                for path, shift in ((light, 0), (dark, lowest)):
                    with Image.open(path) as image:
                        self.assertEqual(list(image.convert("RGB").getdata()), [colour(i - shift) for i in indices], path)
                        if image.mode == "P":
                            self.assertEqual(list(image.getdata()), [i - shift for i in indices], path)

                # The report: the texture's fields as ever, its twin's in dark_file.
                report = json.loads(result.stdout)
                contrast = ScriptOutputTest.CONTRAST_FIELDS
                self.assertEqual(list(report), ScriptOutputTest.FIELDS + (contrast if text else []) + ["dark_file", "css"])
                twin = report["dark_file"]
                self.assertEqual(list(twin), self.FILE_FIELDS + (contrast if dark_text else []))
                self.assertEqual(twin["command"], report["command"] + " --dark")
                for fields, path, text_colour in ((report, light, text), (twin, dark, dark_text)):
                    self.assertEqual(fields["file"], path)
                    self.assertEqual(fields["bytes"], os.path.getsize(path))
                    average, darkest, lightest, present = texture_colours(path)
                    self.assertEqual((fields["average_color"], fields["darkest_color"], fields["lightest_color"]),
                                     (web(average), web(darkest), web(lightest)), path)
                    if text_colour:
                        worst = min(ratio(bytes.fromhex(text_colour), c) for c in present)
                        self.assertEqual("%.2f" % fields["contrast_ratio"], "%.2f" % (math.floor(worst * 100 + 1e-9) / 100))
                        self.assertEqual((fields["wcag_aa"], fields["wcag_aaa"]), (worst >= 4.5, worst >= 7))

                # The style: the texture's rule, then the twin's for the dark
                # scheme, each falling back on its own file's average.
                match = self.CSS_PAIR.fullmatch(report["css"])
                self.assertIsNotNone(match, report["css"][:300])
                self.assertEqual(render(*options, "--pair", css, "-o", light).stdout, report["css"] + "\n")
                for (fallback, url), path in (((match[1], match[2]), light), ((match[3], match[4]), dark)):
                    self.assertEqual(fallback, web(texture_colours(path)[0]))
                    if css == "--css":
                        self.assertEqual(url, os.path.basename(path))
                    else:
                        prefix, carried = url.split(",", 1)
                        with Image.open(path) as image:
                            self.assertEqual(prefix, "data:%s;base64" % image.get_format_mimetype())
                        self.assertEqual(base64.b64decode(carried, validate=True), read(path))

                # The twin alone, and made again from its PNG's comment, is the same file.
                alone = self.path("alone-" + name)
                self.assertEqual(render(*options, "--dark", "-o", alone).returncode, 0)
                self.assertEqual(read(alone), read(dark))
                for each in os.listdir(self.dir.name):
                    os.remove(self.path(each))

    def test_dark_png_comment_makes_it_again(self):
        for extra in ((), ("--no-smooth", "--contrast", "50")):
            with self.subTest(extra):
                made = render("--size", "64x40", "--seed", "11", "--color", "3366CC", *extra, "--dark", "--json",
                              "-o", self.path("dark.png"))
                self.assertEqual(made.returncode, 0, made.stderr)
                report = json.loads(made.stdout)
                self.assertEqual(report["dark"], True)
                with Image.open(self.path("dark.png")) as image:
                    comment = image.text["Comment"]
                self.assertEqual(comment, report["command"])
                self.assertTrue(comment.endswith(" --dark"), comment)
                command = shlex.split(comment)
                again = subprocess.run([RENDER, *command[1:], "-o", self.path("again.png")], capture_output=True,
                                       timeout=120)
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertEqual(read(self.path("again.png")), read(self.path("dark.png")))

    def test_pair_names_and_batches(self):
        cases = [
            # output, --count, the files
            ("bg.png", None, ["bg.png", "bg-dark.png"]),
            ("bg", None, ["bg", "bg-dark"]),
            ("t-{seed}.gif", "3", ["t-%d%s.gif" % (s, d) for s in (7, 8, 9) for d in ("", "-dark")]),
        ]
        for output, count, files in cases:
            with self.subTest(output):
                folder = self.path(output.replace("{seed}", "seed"))
                os.mkdir(folder)
                batch = ("--count", count) if count else ()
                result = render("--size", "20x16", "--seed", "7", *batch, "--pair", "-o", os.path.join(folder, output))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(sorted(os.listdir(folder)), sorted(files))
                for name in files:
                    if "-dark" in name:
                        seed = re.search(r"\d+", name)
                        single = self.path("single")
                        self.assertEqual(render("--size", "20x16", "--seed", seed[0] if seed else "7", "--dark",
                                                "--format", "gif" if name.endswith(".gif") else "png" if
                                                name.endswith(".png") else "bmp24", "-o", single).returncode, 0)
                        self.assertEqual(read(os.path.join(folder, name)), read(single), name)

    def test_failed_pair_leaves_neither_file(self):
        common = ("--size", "200x150", "--seed", "6", "--color", "3366CC")
        sizes = self.path("sizes")
        os.mkdir(sizes)
        self.assertEqual(render(*common, "--pair", "-o", os.path.join(sizes, "bg.png")).returncode, 0)
        larger = max(os.path.getsize(os.path.join(sizes, n)) for n in ("bg.png", "bg-dark.png"))
        cases = [
            # problem, earlier texture, prepare the folder, file size limit, message
            ("twin a folder", False, lambda f: os.mkdir(os.path.join(f, "bg-dark.png")), None,
             r"Cannot create file .*/bg-dark\.png: Is a directory"),
            ("twin a folder, earlier texture", True, lambda f: os.mkdir(os.path.join(f, "bg-dark.png")), None,
             r"Cannot create file .*/bg-dark\.png: Is a directory"),
            ("texture a folder", False, lambda f: os.mkdir(os.path.join(f, "bg.png")), None,
             r"Cannot create file .*/bg\.png: Is a directory"),
            ("no room for the larger", True, lambda f: None, larger - 1,
             r"Cannot write file .*/bg(-dark)?\.png: File too large"),
        ]
        for problem, earlier, prepare, limit, message in cases:
            with self.subTest(problem):
                folder = self.path(problem)
                os.mkdir(folder)
                prepare(folder)
                if earlier:
                    for name in ("bg.png", "bg-dark.png"):
                        if not os.path.exists(os.path.join(folder, name)):
                            with open(os.path.join(folder, name), "wb") as f:
                                f.write(b"the user's earlier " + name.encode())
                before = {n: (read(os.path.join(folder, n)) if os.path.isfile(os.path.join(folder, n)) else None)
                          for n in os.listdir(folder)}
                result = subprocess.run([RENDER, *common, "--pair", "-o", os.path.join(folder, "bg.png")],
                                        capture_output=True, text=True, timeout=120,
                                        preexec_fn=files_limited_to(limit) if limit else None)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, r"\Avelmora-render: " + message + r"\n\Z")
                after = {n: (read(os.path.join(folder, n)) if os.path.isfile(os.path.join(folder, n)) else None)
                         for n in os.listdir(folder)}
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
