#!/usr/bin/env bash
# Sets up and builds Velmora, then renders a sample texture.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
out="$PWD/build/sample.bmp"
build/velmora-render --size 256x256 -o "$out"
echo "Wrote a sample texture to $out"
