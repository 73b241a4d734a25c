#!/usr/bin/env bash
# Builds everything, the desktop program included, with Debian's clang into
# build-clang/ and runs there the tests that need no window: a second
# compiler's warnings and its reading of the code, beside g++'s in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages-only

CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}"
cmake --build build-clang -j "$(nproc)"

cd build-clang
# The window tests (app.*) and the install test, which starts the installed
# window, run in build/ and build-sanitize/; the long tests are left out as
# in ./test.sh.
ctest --output-on-failure -j "$(nproc)" -LE long -E '^(app\.|install$)'
