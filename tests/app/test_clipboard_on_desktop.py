#!/usr/bin/env python3
"""The texture's history and the clipboard under real keys (xdotool), with the
X clipboard read and filled by xclip, on a desktop of its own (run through
on-desktop.sh).

    test_clipboard_on_desktop.py PROGRAM RENDERER

Undo and Redo bring back each texture exactly; the copied command, run by the
renderer, gives the texture's indices and palette; the copied image is a PNG
of them; a pasted command and a pasted renderer's PNG make exactly their
textures; pasted rubbish changes nothing and the program goes on."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

from desktop_program import LONGEST, end_program, start_program, wait_for, windows, x

PROGRAM = None
RENDERER = None


def clipboard(target=None):
    """What the clipboard's owner gives for the target (text by default); None while nobody owns it."""
    found = subprocess.run(["xclip", "-selection", "clipboard", "-o", *(["-t", target] if target else [])],
                           capture_output=True)
    return found.stdout if found.returncode == 0 else None


def read(path):
    with open(path, "rb") as file:
        return file.read()


def indices_and_palette(path):
    """The pixel indices and the 256 colours of a palette picture, as Pillow reads them."""
    with Image.open(path) as image:
        if image.mode != "P":
            return None
        return image.tobytes(), bytes(image.getpalette()[:768])


class ClipboardOnDesktop(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        home = self.home.name
        self.program, self.window, self.working = start_program(PROGRAM, home)
        self.addCleanup(self.end_program)
        self.owner = None

    def end_program(self):
        self.release_clipboard()
        end_program(self.program)

    def press(self, *keys):
        x("windowactivate", "--sync", self.window)
        x("key", *keys)

    def path(self, name):
        return os.path.join(self.home.name, name)

    def render(self, *arguments):
        subprocess.run([RENDERER, *arguments], check=True, cwd=self.home.name, capture_output=True)

    def offer(self, data, target=None):
        """Puts the data on the clipboard from outside, as another program does, and waits until it is there."""
        self.release_clipboard()
        self.owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", *(["-t", target] if target else [])],
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owner.stdin.write(data)
        self.owner.stdin.close()
        wait_for(lambda: clipboard(target) == data, "the clipboard to offer the data")

    def release_clipboard(self):
        if self.owner:
            self.owner.terminate()
            self.owner.wait(LONGEST)
            self.owner = None

    def working_texture_becomes(self, picture, what):
        expected = indices_and_palette(picture)
        wait_for(lambda: indices_and_palette(self.working) == expected, what)

    def test_undo_and_redo_bring_back_each_texture(self):
        textures = [read(self.working)]
        for _ in range(2):
            self.press("ctrl+g")
            textures.append(wait_for(lambda: read(self.working) != textures[-1] and read(self.working),
                                     "a new texture"))
        for keys, index in (("ctrl+z", 1), ("ctrl+z", 0), ("ctrl+shift+z", 1), ("ctrl+y", 2)):
            self.press(keys)
            wait_for(lambda: read(self.working) == textures[index], "texture %d after %s" % (index, keys))

    def test_copied_command_and_image_are_the_texture(self):
        self.press("ctrl+g")
        self.press("ctrl+shift+c")
        command = wait_for(lambda: (clipboard() or b"").startswith(b"velmora-render ") and clipboard(),
                           "the command on the clipboard").decode()
        self.assertTrue(command.endswith(" -o texture.png"), command)
        self.render(*shlex.split(command)[1:])
        self.assertEqual(indices_and_palette(self.path("texture.png")), indices_and_palette(self.working))

        self.press("ctrl+c")
        wait_for(lambda: b"image/png" in (clipboard("TARGETS") or b"").split(), "a PNG on the clipboard")
        with open(self.path("copied.png"), "wb") as file:
            file.write(clipboard("image/png"))
        self.assertEqual(indices_and_palette(self.path("copied.png")), indices_and_palette(self.working))
        with Image.open(self.path("copied.png")) as copied, Image.open(self.working) as working:
            self.assertEqual(copied.convert("RGB").tobytes(), working.convert("RGB").tobytes())
            self.assertEqual(copied.text.get("Comment"), command[: -len(" -o texture.png")])

    def test_pasted_command_and_png_make_their_textures(self):
        command = "velmora-render --seed 7 --size 64x48 --color 336699 --no-smooth --contrast 31"
        self.render(*shlex.split(command)[1:], "-o", "command.bmp", "--format", "bmp8")
        self.offer(command.encode())
        self.press("ctrl+v")
        self.working_texture_becomes(self.path("command.bmp"), "the pasted command's texture")

        self.render("--seed", "9", "--size", "80x60", "--color", "c08040", "-o", "rendered.png")
        self.offer(read(self.path("rendered.png")), "image/png")
        self.press("ctrl+v")
        self.working_texture_becomes(self.path("rendered.png"), "the pasted PNG's texture")

        # Rubbish: the error box, and nothing changes.
        before = read(self.working)
        self.offer(b"Dear diary, it's raining.")
        self.press("ctrl+v")
        box = wait_for(lambda: windows("^ZEL$"), "the error box")[0]
        x("windowactivate", "--sync", box)
        x("key", "Return")
        wait_for(lambda: not windows("^ZEL$"), "the error box to close")
        self.assertEqual(read(self.working), before)
        self.assertIsNone(self.program.poll())
        self.press("ctrl+g")
        wait_for(lambda: read(self.working) != before, "a texture after the refusal")


if __name__ == "__main__":
    PROGRAM, RENDERER = sys.argv.pop(1), sys.argv.pop(1)
    if not shutil.which("xclip"):
        print("SKIPPED: xclip is not installed", file=sys.stderr)
        sys.exit(77)
    unittest.main()
