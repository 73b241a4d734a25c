"""The program installed into a staging folder, as `cmake --install` and the
Debian package put it in place, checked with the desktop's own tools."""
import configparser
import gzip
import json
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image

BUILD = Path(os.environ["VELMORA_BUILD"])
SOURCE = Path(os.environ["VELMORA_SOURCE"])
APP_ID = os.environ["VELMORA_APP_ID"]
CMAKE = os.environ["VELMORA_CMAKE"]
CPACK = os.environ["VELMORA_CPACK"]
PREFIX = "/usr"
ICON_SIZES = (16, 32, 48, 64, 128, 256)

INSTALLED_FILES = {
    "bin/velmora",
    "bin/velmora-render",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man1/velmora-render.1.gz",
    "share/man/man1/velmora.1.gz",
    "share/doc/velmora/copyright",
    "share/doc/velmora/changelog.gz",
    *(f"share/icons/hicolor/{side}x{side}/apps/{APP_ID}.png" for side in ICON_SIZES),
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
}
# What the desktop must do before the app counts as started: its forms write
# the test page and the first texture into its working folder.
WORKING_FILES = ("zel.htm", "zel_bg.bmp")
START_LIMIT = 120  # seconds; only a guard against a start that never ends
# Without any display: what the window's command line answers by itself.
NO_DISPLAY = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
# Each manual page, with its sections.
MANUAL_PAGES = {
    "velmora-render": ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"),
    "velmora": ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "EXIT STATUS"),
}


def run(*args, **kwargs):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=300, **kwargs)


def temporary_folder(owner):
    """A folder removed after the test, or after the class when owner is one."""
    folder = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
    if isinstance(owner, type):
        owner.addClassCleanup(folder.cleanup)
    else:
        owner.addCleanup(folder.cleanup)
    return Path(folder.name)


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        stage = temporary_folder(cls)
        result = run(CMAKE, "--install", BUILD, "--prefix", PREFIX, env=dict(os.environ, DESTDIR=str(stage)))
        if result.returncode:
            raise AssertionError(result.stdout + result.stderr)
        cls.stage = stage
        cls.root = Path(f"{stage}{PREFIX}")

    def files(self):
        return {str(p.relative_to(self.root)) for p in self.root.rglob("*") if not p.is_dir()}

    def test_installs_the_programs_and_their_desktop_files_only(self):
        self.assertEqual([p.name for p in self.stage.iterdir()], [PREFIX.strip("/")])
        self.assertEqual(self.files(), INSTALLED_FILES)

    def test_renderer_runs_from_the_install(self):
        render = self.root / "bin/velmora-render"
        version = run(render, "--version")
        self.assertEqual((version.returncode, version.stdout), (0, "velmora-render 1.0\n"))
        out = temporary_folder(self) / "t.gif"
        result = run(render, "--size", "40x30", "--params", "0.5,0.25", "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with Image.open(out) as image:
            self.assertEqual((image.format, image.size), ("GIF", (40, 30)))

    def test_binaries_need_nothing_from_the_build_tree(self):
        scratch = temporary_folder(self)
        for name in ("velmora", "velmora-render"):
            with self.subTest(name):
                binary = self.root / "bin" / name
                dynamic = run("readelf", "-d", binary).stdout
                self.assertNotIn("RPATH", dynamic)
                self.assertNotIn("RUNPATH", dynamic)
                libraries = run("ldd", binary)
                self.assertEqual(libraries.returncode, 0, libraries.stderr)
                self.assertNotIn("not found", libraries.stdout)
                # No path into the source or build tree left in code or data.
                stripped = scratch / name
                self.assertEqual(run("strip", "-o", stripped, binary).returncode, 0)
                contents = stripped.read_bytes()
                for tree in (SOURCE, BUILD):
                    self.assertNotIn(os.fsencode(tree), contents)

    def test_app_starts_from_the_install(self):
        temp = temporary_folder(self)
        log = temp / "app.log"
        working_root = temp / "tmp"
        working_root.mkdir()
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TMPDIR=str(working_root))
        with open(log, "wb") as output:
            app = subprocess.Popen([self.root / "bin/velmora"], env=env, stdout=output, stderr=output,
                                   start_new_session=True)
        try:
            deadline = time.monotonic() + START_LIMIT
            while not self.working_files(working_root) and app.poll() is None and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertIsNone(app.poll(), log.read_text(errors="replace"))
            files = self.working_files(working_root)
            self.assertTrue(files, "no working files after %d s" % START_LIMIT)
            with Image.open(files[1]) as texture:
                self.assertEqual((texture.format, texture.mode, texture.size), ("BMP", "P", (100, 100)))
        finally:
            # The browser engine's helpers share the app's process group.
            os.killpg(app.pid, signal.SIGTERM)
            try:
                app.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(app.pid, signal.SIGKILL)
                app.wait()

    @staticmethod
    def working_files(root):
        for folder in root.glob("velmora-*"):
            files = [folder / name for name in WORKING_FILES]
            if all(f.exists() for f in files):
                return files
        return None

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.root / f"share/applications/{APP_ID}.desktop", encoding="utf-8")
        return entry["Desktop Entry"]

    def test_desktop_entry_is_valid_and_starts_the_installed_app(self):
        result = run("desktop-file-validate", self.root / f"share/applications/{APP_ID}.desktop")
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        entry = self.desktop_entry()
        # It takes the files a file manager hands it, and says which kinds,
        # without making itself anybody's default.
        self.assertEqual(entry["Exec"], "velmora %F")
        self.assertTrue(os.access(self.root / "bin" / entry["Exec"].split()[0], os.X_OK))
        self.assertEqual(set(entry["MimeType"].strip(";").split(";")), {"text/html", "image/png"})
        self.assertIn("Graphics", entry["Categories"].split(";"))
        # In Russian too, every text a desktop shows of it: in Cyrillic, not a copy.
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            with self.subTest(key=key):
                self.assertIn(f"{key}[ru]", entry)
                if key != "Name":
                    self.assertRegex(entry[f"{key}[ru]"], "[а-яА-Я]")

    def test_icon_theme_finds_the_entry_icon(self):
        # The icon theme lookup of pyxdg, with the staged tree first among the
        # data folders; hicolor's index.theme comes from the system. Each
        # request is a size and the file types a desktop would take.
        home = temporary_folder(self)
        requests = [f"{side}:png" for side in ICON_SIZES] + ["48:svg"]
        lookup = ("import json, sys\n"
                  "from xdg.IconTheme import getIconPath\n"
                  "requests = [r.split(':') for r in sys.argv[2:]]\n"
                  "print(json.dumps([getIconPath(sys.argv[1], int(s), 'hicolor', [t]) for s, t in requests]))")
        env = dict(os.environ, HOME=str(home), XDG_DATA_HOME=str(home / "share"),
                   XDG_DATA_DIRS=f"{self.root / 'share'}:/usr/share")
        result = run("/usr/bin/python3", "-c", lookup, self.desktop_entry()["Icon"], *requests, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        *pictures, scalable = json.loads(result.stdout)
        for side, found in zip(ICON_SIZES, pictures):
            with self.subTest(side=side):
                self.assertEqual(found, str(self.root / f"share/icons/hicolor/{side}x{side}/apps/{APP_ID}.png"))
                with Image.open(found) as icon:
                    self.assertEqual((icon.format, icon.size), ("PNG", (side, side)))
        self.assertEqual(scalable, str(self.root / f"share/icons/hicolor/scalable/apps/{APP_ID}.svg"))
        self.assertEqual(ET.parse(scalable).getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_metainfo_is_valid_and_matches_the_install(self):
        metainfo = self.root / f"share/metainfo/{APP_ID}.metainfo.xml"
        for command in (("validate", "--no-net", metainfo), ("validate-tree", "--no-net", self.root)):
            with self.subTest(command[0]):
                result = run("appstreamcli", *command)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ET.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        launchable = component.findtext("launchable[@type='desktop-id']")
        self.assertTrue((self.root / "share/applications" / launchable).is_file())
        binaries = [b.text for b in component.iterfind("provides/binary")]
        self.assertEqual(sorted(binaries), sorted(p.name for p in (self.root / "bin").iterdir()))
        version = run(self.root / "bin/velmora-render", "--version").stdout.split()[-1]
        self.assertEqual(component.find("releases/release").get("version"), version)
        # The summary and every paragraph of the description have a Russian twin.
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        for path in ("summary", "description/p"):
            with self.subTest(path=path):
                texts = component.findall(path)
                self.assertEqual(sum(t.get(lang) == "ru" for t in texts), sum(t.get(lang) is None for t in texts))

    def test_help_speaks_the_users_language(self):
        # As a desktop program: LANGUAGE first, and nothing of it in the C locale.
        velmora = self.root / "bin/velmora"
        english = run(velmora, "--help", env=dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="ru")).stdout
        self.assertIn("Makes seamless background textures", english)
        for env in ({"LC_ALL": "ru_RU.UTF-8"}, {"LC_ALL": "", "LANG": "en_US.UTF-8", "LANGUAGE": "ru"}):
            with self.subTest(env=env):
                russian = run(velmora, "--help", env={**os.environ, "LANGUAGE": "", **env}).stdout
                self.assertIn("Создаёт бесшовные фоновые текстуры", russian)
                # The same options in the same lines.
                options = lambda text: [(n, line.split()[0]) for n, line in enumerate(text.splitlines())
                                        if line.lstrip().startswith("-")]
                self.assertEqual(options(russian), options(english))

    def test_manual_pages_render_cleanly_and_cover_every_option(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        for program, headings in MANUAL_PAGES.items():
            with self.subTest(program):
                page = self.root / f"share/man/man1/{program}.1.gz"
                shown = run("man", "--warnings", "-l", page, env=env)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                strict = run("groff", "-t", "-ww", "-man", "-z", input=gzip.decompress(page.read_bytes()).decode())
                self.assertEqual((strict.returncode, strict.stderr), (0, ""))
                whatis = run("lexgrog", page)
                self.assertEqual(whatis.returncode, 0, whatis.stdout)
                self.assertIn(f'"{program} - ', whatis.stdout)

                text = shown.stdout.replace("\u2010", "-").replace("\u2212", "-")
                for heading in headings:
                    self.assertRegex(text, rf"(?m)^{heading}$")
                usage = run(self.root / "bin" / program, "--help", env=NO_DISPLAY).stdout
                formats = re.search(r"--format ([\w|]+)", usage)
                for word in (*re.findall(r"(?<![\w-])--?[a-zA-Z][\w-]*", usage),
                             *(formats.group(1).split("|") if formats else ())):
                    with self.subTest(program=program, word=word):
                        self.assertRegex(text, rf"(?<![\w-]){re.escape(word)}(?![\w-])")

    def test_window_manual_page_names_its_files_and_environment(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        text = run("man", "-l", self.root / "share/man/man1/velmora.1.gz", env=env).stdout
        sections = dict(re.findall(r"(?ms)^([A-Z][A-Z ]+)\n(.*?)(?=^[A-Z][A-Z ]+\n|\Z)", text))
        for word in ("zel.htm", "zel_bg.bmp", "velmora-XXXXXX"):
            self.assertIn(word, sections["FILES"].replace("\u2010", "-"))
        for variable in ("TMPDIR", "QTWEBENGINE_DISABLE_SANDBOX", "QT_QPA_PLATFORM"):
            self.assertRegex(sections["ENVIRONMENT"], rf"(?m)^\s+{variable}\b")
        self.assertIn("sandbox", sections["ENVIRONMENT"])

    def test_window_answers_its_command_line_without_a_display(self):
        binary = self.root / "bin/velmora"
        help_text = run(binary, "--help", env=NO_DISPLAY)
        cases = [
            # arguments, exit status, standard output, standard error
            (["--version"], 0, "velmora 1.0\n", ""),
            (["--help"], 0, help_text.stdout, ""),
            (["-h"], 0, help_text.stdout, ""),
            (["--no-such-option"], 2, "", "velmora: unknown option '--no-such-option'\n"),
            (["-platform"], 2, "", "velmora: option -platform needs a value\n"),
        ]
        usage = help_text.stdout.splitlines()[0]
        self.assertTrue(usage.startswith("usage: velmora "), help_text.stdout)
        # Qt's own options are listed beside the program's.
        for option in ("--help", "--version", "-platform", "-style", "-reverse"):
            self.assertRegex(help_text.stdout, rf"(?m)^\s+(-h, )?{re.escape(option)}\b")
        for arguments, status, out, err in cases:
            with self.subTest(arguments=arguments):
                result = run(binary, *arguments, env=NO_DISPLAY)
                self.assertEqual(result.returncode, status)
                self.assertEqual(result.stdout, out)
                self.assertEqual(result.stderr, err + (usage + "\n" if status == 2 else ""))

    def test_newest_release_is_the_programs_version_in_changelog_and_metainfo(self):
        version = run(self.root / "bin/velmora", "--version", env=NO_DISPLAY).stdout.split()[-1]
        changelog = gzip.decompress((self.root / "share/doc/velmora/changelog.gz").read_bytes()).decode()
        self.assertTrue(changelog.startswith(f"velmora ({version}) "), changelog)
        signed = re.search(r"(?m)^ -- .+>  (.+)$", changelog).group(1)
        released = time.strftime("%Y-%m-%d", time.strptime(signed, "%a, %d %b %Y %H:%M:%S %z"))
        metainfo = ET.parse(self.root / f"share/metainfo/{APP_ID}.metainfo.xml").getroot()
        newest = metainfo.find("releases/release")
        self.assertEqual((newest.get("version"), newest.get("date")), (version, released))


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = temporary_folder(cls)
        result = run(CPACK, "-G", "DEB", "-B", out, "--config", BUILD / "CPackConfig.cmake", cwd=BUILD)
        if result.returncode:
            raise AssertionError(result.stdout + result.stderr)
        (cls.deb,) = out.glob("velmora_*.deb")

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_is_named_and_versioned_as_the_program(self):
        architecture = run("dpkg", "--print-architecture").stdout.strip()
        self.assertEqual(self.field("Package"), "velmora")
        self.assertEqual(self.field("Version"), "1.0")
        self.assertEqual(self.deb.name, f"velmora_1.0_{architecture}.deb")

    def test_lintian_finds_nothing(self):
        # Debian's own checks at their default level: no error, no warning.
        result = run("lintian", self.deb)
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_recommends_qts_wayland_platform(self):
        self.assertIn("qt6-wayland", [r.split()[0] for r in self.field("Recommends").split(", ")])

    def test_holds_the_installed_files(self):
        listing = run("dpkg-deb", "-c", self.deb).stdout.splitlines()
        files = {line.split()[-1].removeprefix(f".{PREFIX}/") for line in listing if line.startswith("-")}
        self.assertEqual(files, INSTALLED_FILES)

    def test_depends_on_the_package_of_every_library_the_programs_load(self):
        depends = {d.split()[0] for d in self.field("Depends").split(", ")}
        extracted = temporary_folder(self)
        self.assertEqual(run("dpkg-deb", "-x", self.deb, extracted).returncode, 0)
        for name in ("velmora", "velmora-render"):
            binary = extracted / f"usr/bin/{name}"
            needed = re.findall(r"\(NEEDED\).*\[(.+)\]", run("readelf", "-d", binary).stdout)
            resolved = dict(re.findall(r"^\s*(\S+) => (\S+)", run("ldd", binary).stdout, re.M))
            for soname in needed:
                with self.subTest(binary=name, library=soname):
                    self.assertIn(self.owner(resolved[soname]), depends)

    @staticmethod
    def owner(path):
        # dpkg knows each library under one of its merged-/usr names.
        real = os.path.realpath(path)
        for candidate in (path, real, real.removeprefix("/usr"), "/usr" + path):
            found = run("dpkg", "-S", candidate)
            if found.returncode == 0:
                return found.stdout.split(":")[0]
        raise AssertionError(f"no package owns {path}")


if __name__ == "__main__":
    unittest.main()
