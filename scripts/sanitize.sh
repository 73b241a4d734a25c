#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-integer overflow included) into build-sanitize/ and runs the whole
# test suite there, offscreen as test.sh does. The first finding ends its test
# with a failure; so does a leak, except the third-party ones listed in
# scripts/sanitize-leaks.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages-only

flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 and line tables only: the reports keep their functions and lines, and
# the build takes some 40 % less time than at -O2 with full debug information.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
cmake --build build-sanitize -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Chromium will not start its sandbox as root; only the tests turn it off.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
cd build-sanitize
# Left out: the install test, which checks packaged Release binaries (these
# carry source paths for the sanitizers' reports), and, as in ./test.sh, the
# long tests.
status=0
ctest --output-on-failure -j "$(nproc)" -LE long -E '^(app\.|install$)' || status=1
# Qt WebEngine's own code deletes an object through a pointer to a smaller
# type (new-delete-type-mismatch, wholly inside libQt6WebEngineCore when a
# browser page goes), which no suppression can name: the app tests, which
# run the browser, go without that one check.
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0 ctest --output-on-failure -j "$(nproc)" -R '^app\.' -E '^app\.(DesktopTest|StartUpTest\.desktop)$' || status=1
# The tests on a desktop under Xvfb go without the leak check too: their D-Bus
# session leaves blocks from libraries unloaded by the exit, which no
# suppression can name. Every other check stays.
ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 ctest --output-on-failure -R '^app\.(DesktopTest|StartUpTest\.desktop)$' || status=1
exit $status
