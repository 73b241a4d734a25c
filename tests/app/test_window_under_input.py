#!/usr/bin/env python3
"""The program as a user drives it: real keys and mouse moves through the X
server (xdotool), on a desktop of its own (run through on-desktop.sh).

    test_window_under_input.py PROGRAM

At 4000 x 4000 a texture takes a good part of a second to make: a burst of
slider keys or a drag of the slider must leave the window answering at once,
and the texture must end as the slider's last position asks. The window must
stay the same window when the browser engine starts, and a picture of the
user's that the texture replaces must go to the Trash."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageGrab

from desktop_program import end_program, start_program, wait_for, windows, x

PROGRAM = None
SIDE = 4000


def client_origin(window):
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True, text=True).stdout
    value = lambda key: int(info.split(key)[1].split()[0])
    return value("Absolute upper-left X:"), value("Absolute upper-left Y:")


def client_pixels(window, box):
    left, top = client_origin(window)
    return ImageGrab.grab(bbox=(left + box[0], top + box[1], left + box[2], top + box[3]),
                          xdisplay=os.environ["DISPLAY"]).convert("RGB")


def click(window, left, top):
    x("mousemove", "--window", window, left, top)
    x("click", 1)


def lowest_index(bmp):
    """The lowest palette index of an 8-bit BMP: it tells the contrast the texture was made with."""
    with open(bmp, "rb") as file:
        data = file.read()
    return min(data[1078:]) if len(data) == 1078 + SIDE * SIDE else None


def lowest_index_for(position):
    """trunc(255 * single(1 - position / 100)), as the generator maps its greatest value."""
    import struct
    single = struct.unpack("f", struct.pack("f", 1 - position * 0.01))[0]
    return int(255 * single)


# Places on the first page, in the window's client coordinates: the page
# starts at 7,35 and its buttons are 22 pixels square.
SIZE_BUTTON = (7 + 8 + 11, 35 + 40 + 11)
SELECT_BACKGROUND = (7 + 40 + 11, 35 + 8 + 11)
SLIDER_COLUMN = 7 + 72 + 8
SLIDER_SPAN = (35 + 8, 35 + 8 + 89)


class WindowUnderInput(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        home = self.home.name
        self.site = os.path.join(home, "site")
        os.makedirs(self.site)
        self.program, self.window, self.working = start_program(PROGRAM, home)
        x("windowactivate", "--sync", self.window)

    def tearDown(self):
        end_program(self.program)
        self.home.cleanup()

    def answer_time(self):
        """Seconds from now until the Size dialog is up after a click on its button; the dialog is closed again."""
        start = time.monotonic()
        click(self.window, *SIZE_BUTTON)
        dialog = wait_for(lambda: windows("^Texture Size$"), "the Size dialog")[0]
        answered = time.monotonic() - start
        x("windowactivate", "--sync", dialog)
        click(dialog, 80 + 32, 88 + 12)  # Cancel
        wait_for(lambda: not windows("^Texture Size$"), "the Size dialog to close")
        x("windowactivate", "--sync", self.window)
        return answered

    def texture_settles_at(self, position):
        expected = lowest_index_for(position)
        wait_for(lambda: lowest_index(self.working) == expected, "the texture of contrast %d" % position)

    def slider_handle(self):
        """The middle of the slider's handle, a light block on its groove."""
        column = client_pixels(self.window, (SLIDER_COLUMN, SLIDER_SPAN[0], SLIDER_COLUMN + 1, SLIDER_SPAN[1]))
        light = [y for y in range(column.height) if min(column.getpixel((0, y))) >= 235]
        self.assertTrue(light, "no slider handle found")
        return SLIDER_COLUMN, SLIDER_SPAN[0] + (light[0] + light[-1]) // 2

    def set_size(self):
        click(self.window, *SIZE_BUTTON)
        dialog = wait_for(lambda: windows("^Texture Size$"), "the Size dialog")[0]
        x("windowactivate", "--sync", dialog)
        # Every opening starts in the width field with its text selected.
        x("type", SIDE)
        x("key", "Tab")
        x("type", SIDE)
        x("key", "Tab", "space")
        wait_for(lambda: not windows("^Texture Size$"), "the Size dialog to close")
        self.texture_settles_at(20)

    def test_slider_keys_and_drag_leave_the_window_answering(self):
        self.set_size()
        print("at rest the window answered in %.3f s" % self.answer_time())
        handle = self.slider_handle()
        click(self.window, *handle)  # focuses the slider, moves nothing
        x("key", "--delay", 20, *["Down"] * 25)
        answered = self.answer_time()
        print("after 25 slider keys at %dx%d the window answered in %.3f s" % (SIDE, SIDE, answered))
        self.assertLess(answered, 1.0)
        self.texture_settles_at(45)

        # Ten steps up, past the top end.
        left, top = self.slider_handle()
        x("mousemove", "--window", self.window, left, top)
        x("mousedown", 1)
        for step in range(1, 11):
            x("mousemove", "--window", self.window, left, top - step * 15)
        x("mouseup", 1)
        answered = self.answer_time()
        print("after a ten-step drag at %dx%d the window answered in %.3f s" % (SIDE, SIDE, answered))
        self.assertLess(answered, 1.0)
        self.texture_settles_at(10)

    def test_window_stays_the_same_when_the_browser_starts(self):
        # Everything that happens to the window's structure, as it happens.
        events = subprocess.Popen(["xev", "-id", self.window, "-event", "structure"],
                                  stdout=subprocess.PIPE, text=True)
        x("key", "ctrl+Tab")
        # The test page has black text on the texture, which has no black.
        wait_for(lambda: min(client_pixels(self.window, (120, 60, 500, 350)).convert("L").getdata()) < 40,
                 "the test page")
        events.terminate()
        seen = events.communicate()[0]
        self.assertEqual(windows("^Velmora$"), [self.window])
        for event in ("UnmapNotify", "DestroyNotify", "ReparentNotify"):
            self.assertNotIn(event, seen)

    def test_replaced_picture_goes_to_the_trash(self):
        picture = os.path.join(self.site, "bg.gif")
        with open(picture, "wb") as file:
            file.write(b"the user's own picture")
        x("key", "ctrl+Tab", "ctrl+Tab")
        click(self.window, *SELECT_BACKGROUND)
        dialog = wait_for(lambda: windows("^Save As$"), "the background dialog")[0]
        x("windowactivate", "--sync", dialog)
        x("type", picture)
        x("key", "Return")
        question = wait_for(lambda: windows("^Confirmation$"), "the question")[0]
        x("windowactivate", "--sync", question)
        x("key", "Return")
        trashed = os.path.join(self.home.name, "data", "Trash", "files", "bg.gif")
        wait_for(lambda: os.path.exists(trashed), "the picture in the Trash")
        with open(trashed, "rb") as file:
            self.assertEqual(file.read(), b"the user's own picture")
        wait_for(lambda: open(picture, "rb").read(6) == b"GIF87a", "the texture in its place")
        with Image.open(picture) as written:
            self.assertEqual(written.format, "GIF")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
