#!/usr/bin/env bash
# Sets up and builds Velmora, then starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# Chromium will not start its sandbox as root, and the app never turns it off;
# only a root session started from here runs the browser pages without it.
if ((EUID == 0)); then
  echo "Running as root: the browser pages run without Chromium's sandbox." >&2
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/velmora
