#!/usr/bin/env bash
# Runs the window tests again and again while a load of our own keeps every
# core busy, and tells how many runs failed. A window test that fails once in
# thirty runs here is a race to find, not a time-out to raise.
#
#   scripts/stress-tests.sh [RUNS] [TEST-REGEX]
#
# RUNS defaults to 20, TEST-REGEX to every window test ('^app\.'). It uses the
# build in build/ as ./test.sh leaves it; the logs of failed runs are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-20}
pattern=${2:-'^app\.'}
[[ -x build/velmora ]] || { echo "No build in build/: run ./test.sh first." >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
# Chromium will not start its sandbox as root; only the tests turn it off.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

load=()
stop_load() { ((${#load[@]})) && kill "${load[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_load EXIT
for ((core = 0; core < $(nproc); ++core)); do
  (while :; do :; done) &
  load+=($!)
done

logs=$(mktemp -d "${TMPDIR:-/tmp}/velmora-stress.XXXXXX")
failed=0
for ((run = 1; run <= runs; ++run)); do
  log="$logs/run-$run.log"
  if ctest --test-dir build -R "$pattern" -j "$(nproc)" --output-on-failure >"$log" 2>&1; then
    rm "$log"
    echo "run $run/$runs: passed"
  else
    failed=$((failed + 1))
    echo "run $run/$runs: FAILED: $(grep -oE '[0-9]+ - [^ ]+ \((Failed|Timeout)\)' "$log" | sed 's/^[0-9]* - //' | paste -sd ' ')"
  fi
done
if ((failed == 0)); then
  rmdir "$logs"
  echo "0 of $runs runs failed under load"
else
  echo "$failed of $runs runs failed under load; logs in $logs"
  exit 1
fi
