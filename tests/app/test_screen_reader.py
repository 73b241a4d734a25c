"""The window as a screen reader sees it: through AT-SPI, from outside the
program, as Orca would. Run by screen-reader.sh, which sets up the session."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import pyatspi

PROGRAM = os.environ["VELMORA_PROGRAM"]
LIMIT = 60  # seconds; only a guard against a condition that never comes

BUTTONS = {
    # name: (role, the key its description names)
    "Generate": ("push button", "Ctrl+G"),
    "Save": ("push button", "Ctrl+S"),
    "Size": ("push button", "Ctrl+R"),
    "Color": ("push button", "Ctrl+K"),
    "Smooth": ("check box", "Ctrl+M"),
    "Tile": ("check box", "Ctrl+T"),
    "About": ("push button", "F1"),
    "Font Color": ("push button", "Ctrl+F"),
    "Open HTML": ("push button", "Ctrl+O"),
    "Select Background": ("push button", "Ctrl+B"),
}
PAGES = ("Generate Texture", "Test Font Color", "Test With Your HTML")


def wait_for(condition, what):
    """The condition's first true value, asked again until it comes."""
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"no {what} after {LIMIT} s")


def descendants(node):
    """Every accessible below the node, depth first; parts that vanish while
    they are read (a window closing) are left out."""
    found = []
    try:
        children = list(node)
    except Exception:
        return found
    for child in children:
        if child is not None:
            found.append(child)
            found.extend(descendants(child))
    return found


def named(node, role, name):
    for child in descendants(node):
        try:
            if child.getRoleName() == role and child.name == name:
                return child
        except Exception:
            pass
    return None


def shown_dialog(app, name):
    """The dialog of that name while it is on the screen; a closed dialog
    stays in the tree, hidden, until it is used again."""
    dialog = named(app, "dialog", name)
    return dialog if dialog is not None and dialog.getState().contains(pyatspi.STATE_SHOWING) else None


def press(node, action_name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    assert action_name in names, names
    action.doAction(names.index(action_name))


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp())
        cls.addClassCleanup(shutil.rmtree, cls.temp, ignore_errors=True)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", TMPDIR=str(cls.temp))
        cls.program = subprocess.Popen([PROGRAM], env=env, start_new_session=True)
        cls.addClassCleanup(cls.end_program)
        cls.app = wait_for(cls.find_application, "application on the accessibility bus")
        cls.window = wait_for(lambda: named(cls.app, "frame", "Velmora") or named(cls.app, "filler", "Velmora"),
                              "main window")

    @classmethod
    def end_program(cls):
        os.killpg(cls.program.pid, signal.SIGTERM)
        cls.program.wait(timeout=LIMIT)

    @classmethod
    def find_application(cls):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == cls.program.pid:
                return app
        return None

    def working_texture(self):
        files = list(self.temp.glob("velmora-*/zel_bg.bmp"))
        return files[0].read_bytes() if files else None

    def test_every_button_has_its_hint_as_name_and_its_key_in_the_description(self):
        for name, (role, keys) in BUTTONS.items():
            with self.subTest(name):
                button = named(self.app, role, name)
                self.assertIsNotNone(button, f"no {role} named {name!r}")
                self.assertTrue(button.description.endswith(f"({keys})"), button.description)
                self.assertEqual(button.queryAction().getKeyBinding(0), keys)
                if role == "check box":  # both toggles start down
                    self.assertTrue(button.getState().contains(pyatspi.STATE_CHECKED))

    def test_contrast_slider_reports_value_and_range(self):
        slider = named(self.app, "slider", "Contrast")
        self.assertIsNotNone(slider)
        value = slider.queryValue()
        self.assertEqual((value.minimumValue, value.currentValue, value.maximumValue), (10, 20, 50))
        self.assertTrue(slider.description)

    def test_pages_are_named(self):
        tabs = [n.name.strip() for n in descendants(self.app) if n.getRoleName() == "page tab"]
        self.assertEqual(tabs, list(PAGES))
        for page in PAGES:
            with self.subTest(page):
                self.assertIsNotNone(named(self.app, "filler", page))

    def test_generate_pressed_through_its_action_makes_a_new_texture(self):
        before = wait_for(self.working_texture, "working texture")
        press(named(self.app, "push button", "Generate"), "Press")
        wait_for(lambda: (self.working_texture() or before) != before, "new working texture")

    def test_dialogs_are_named_and_their_controls_too(self):
        # Each dialog opened by its button's action, its controls found by
        # name, and closed by its own button's action.
        for button, dialog, controls, close in (
            ("Size", "Texture Size", [("spin button", "Width"), ("spin button", "Height"),
                                      ("push button", "OK")], "Cancel"),
            ("About", "About", [("label", "Version 1.0")], "OK"),
        ):
            with self.subTest(dialog):
                press(named(self.app, "push button", button), "Press")
                shown = wait_for(lambda: shown_dialog(self.app, dialog), f"dialog {dialog!r}")
                for role, name in controls:
                    self.assertIsNotNone(named(shown, role, name), f"{role} {name!r}")
                press(named(shown, "push button", close), "Press")
                wait_for(lambda: shown_dialog(self.app, dialog) is None, f"closed dialog {dialog!r}")


if __name__ == "__main__":
    unittest.main()
