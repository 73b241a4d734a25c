"""What the tests that drive the program on a desktop share: xdotool, waits
that end as soon as the program has ended, and the program started as a user
starts it, in a home folder of its own."""
import glob
import os
import signal
import subprocess
import time

LONGEST = 120  # seconds; only ends a failure

# The program under test.
running = None


def x(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout.strip()


def windows(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return found.stdout.split()


def wait_for(condition, what):
    """Polls the condition until it holds; the bound only ends a failure."""
    deadline = time.monotonic() + LONGEST
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        if running and running.poll() is not None:
            raise AssertionError("the program ended (status %d) while waiting for %s" % (running.returncode, what))
        time.sleep(0.01)
    raise AssertionError("gave up waiting for " + what)


def start_program(program, home):
    """Starts the program with `home` as its home, temporary, data and settings
    folder, and waits for its main window and its working texture file.
    Returns the process, the window and the file's path."""
    global running
    environment = dict(os.environ, HOME=home, TMPDIR=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"))
    # Its messages stay on standard error, where a crash's report shows.
    running = subprocess.Popen([program], env=environment, cwd=home, stdout=subprocess.DEVNULL)
    window = wait_for(lambda: windows("^Velmora$"), "the main window")[0]
    working = wait_for(lambda: glob.glob(os.path.join(home, "velmora-*", "zel_bg.bmp")), "the working file")[0]
    return running, window, working


def end_program(process):
    process.send_signal(signal.SIGTERM)
    process.wait(LONGEST)
