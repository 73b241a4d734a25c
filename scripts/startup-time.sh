#!/usr/bin/env bash
# Measures how the program starts, as a user sees it, on a desktop of its own
# (Xvfb with openbox, through tests/app/on-desktop.sh):
# - the time from launch until the main window is on the screen with the
#   texture painted in it (the screen is read back until the preview's pixels
#   are there, so mapped and painted both count), and the processor time the
#   program and its child processes had spent by then, which a busy machine
#   changes less;
# - the resident memory of the program and all its child processes, summed,
#   a few seconds later, before any browser page is shown; the proportional
#   share (PSS), which counts shared pages once, beside it.
#
#   scripts/startup-time.sh [-n RUNS] [-s SETTLE-SECONDS] [-f] PROGRAM...
#
# With -f every launch finds what a long-time user has: a history of 1000
# textures and 200 favourites with their thumbnails; without it, none. No
# launch finds settings, so each starts with the first start's texture.
#
# Several programs (say, a build of an older commit beside build/velmora) are
# measured in turn within each run, so the load of a shared machine falls on
# all of them alike; one launch of each first warms the file cache and is not
# counted. Each launch gets a temporary folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
settle=3
full=0
while getopts n:s:f option; do
  case $option in
    n) runs=$OPTARG ;;
    s) settle=$OPTARG ;;
    f) full=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($#)) || { echo "usage: $0 [-n RUNS] [-s SETTLE-SECONDS] [-f] PROGRAM..." >&2; exit 2; }

# As run.sh does: Chromium will not start its sandbox as root.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

exec tests/app/on-desktop.sh /usr/bin/python3 - "$runs" "$settle" "$full" "$@" <<'EOF'
import os, shutil, signal, statistics, struct, subprocess, sys, tempfile, time
from PIL import Image, ImageChops, ImageGrab

runs, settle, full, programs = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3] == "1", sys.argv[4:]

def full_state(folder):
    """A history of 1000 textures and 200 favourites, with a thumbnail each, as the program keeps them."""
    def record(k):
        return struct.pack("<ffHHBB", 0.001 * (k + 1), 0.25 + k / 4096, 100 + k % 900, 100 + k % 700,
                           10 + k % 41, 1) + (0x10203 * k & 0xFFFFFF).to_bytes(3, "little")
    records = [record(k) for k in range(1000)]
    os.makedirs(f"{folder}/velmora/thumbnails")
    for name, chosen in (("history", records), ("favourites", records[::5])):
        with open(f"{folder}/velmora/{name}", "wb") as out:
            out.write(b"VLMH\x01" + b"".join(chosen))
    for each in records:
        Image.new("P", (96, 96), each[14]).save(f"{folder}/velmora/thumbnails/{each.hex()}.png")
    return folder

# The window opens centred on the screen; its middle is all preview. Reading
# back only that keeps the polling light beside the program it watches.
screen = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).size
MIDDLE = (screen[0] // 2 - 150, screen[1] // 2 - 100, screen[0] // 2 + 150, screen[1] // 2 + 100)
PAINTED = 30000  # half of it

def texture_pixels():
    """Pixels of the aqua texture in the middle of the screen: no red, green equal to blue, not black."""
    red, green, blue = ImageGrab.grab(bbox=MIDDLE, xdisplay=os.environ["DISPLAY"]).split()
    no_red = red.point(lambda v: 255 if v == 0 else 0)
    grey_green = ImageChops.difference(green, blue).point(lambda v: 255 if v == 0 else 0)
    lit = green.point(lambda v: 255 if v > 0 else 0)
    return ImageChops.multiply(ImageChops.multiply(no_red, grey_green), lit).histogram()[255]

def family(root):
    """The process and all its descendants, by pid."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found

def processor_seconds(pids):
    ticks = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])  # user and system time
        except (OSError, IndexError, ValueError):
            pass
    return ticks / os.sysconf("SC_CLK_TCK")

def kilobytes(path, field):
    with open(path) as lines:
        for line in lines:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0

def launch(program):
    if texture_pixels() >= PAINTED:
        sys.exit("the screen shows the texture before the launch")
    folder = tempfile.mkdtemp(prefix="velmora-startup.")
    env = dict(os.environ, TMPDIR=folder, XDG_CONFIG_HOME=f"{folder}/config", XDG_RUNTIME_DIR=folder,
               XDG_STATE_HOME=state if full else f"{folder}/state")
    start = time.monotonic()
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while texture_pixels() < PAINTED:
            time.sleep(0.005)
            if process.poll() is not None:
                sys.exit(f"{program} ended with {process.returncode}")
            if time.monotonic() - start > 60:
                sys.exit(f"{program} showed no texture within 60 s")
        shown = time.monotonic() - start
        cpu = processor_seconds(family(process.pid))
        time.sleep(settle)
        rss = pss = 0
        names = []
        for pid in family(process.pid):
            try:
                rss += kilobytes(f"/proc/{pid}/status", "VmRSS")
                pss += kilobytes(f"/proc/{pid}/smaps_rollup", "Pss")
                with open(f"/proc/{pid}/comm") as comm:
                    names.append(comm.read().strip())
            except OSError:
                pass
        return shown, cpu, rss / 1024, pss / 1024, names
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        shutil.rmtree(folder, ignore_errors=True)
        while texture_pixels() >= PAINTED:  # the window has gone from the screen
            time.sleep(0.01)

state = full_state(tempfile.mkdtemp(prefix="velmora-state.")) if full else None
results = {program: [] for program in programs}
for program in programs:
    launch(program)
for run in range(1, runs + 1):
    for program in programs:
        shown, cpu, rss, pss, names = launch(program)
        results[program].append((shown, cpu, rss, pss))
        print(f"run {run}: {program}: shown after {shown:.3f} s (processor {cpu:.2f} s),"
              f" RSS {rss:.0f} MB, PSS {pss:.0f} MB"
              f" in {len(names)} processes ({', '.join(names)})", flush=True)
for program, values in results.items():
    times = [shown for shown, _, _, _ in values]
    print(f"{program}: shown after {statistics.median(times):.3f} s median"
          f" (min {min(times):.3f}, max {max(times):.3f}),"
          f" processor {statistics.median(cpu for _, cpu, _, _ in values):.2f} s,"
          f" RSS {statistics.median(rss for _, _, rss, _ in values):.0f} MB,"
          f" PSS {statistics.median(pss for _, _, _, pss in values):.0f} MB median")
if state:
    shutil.rmtree(state, ignore_errors=True)
EOF
