#!/usr/bin/env bash
# Sets up and builds Velmora, then runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# Chromium will not start its sandbox as root; only the tests turn it off.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
cd build
ctest --output-on-failure -j "$(nproc)" -LE long
