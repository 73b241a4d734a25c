#!/usr/bin/env bash
# Runs the screen-reader test: a D-Bus session of its own, a desktop of its
# own (on-desktop.sh) and the accessibility bus, which D-Bus starts when the
# test first asks for it.
#
#   screen-reader.sh PROGRAM
#
# Exits 77, which ctest counts as skipped, when a package it needs is missing.
set -u
here=$(dirname "$0")
command -v dbus-run-session >/dev/null || { echo "SKIPPED: dbus-run-session is missing (package dbus)"; exit 77; }
[[ -x /usr/libexec/at-spi-bus-launcher ]] || { echo "SKIPPED: the AT-SPI bus is missing (package at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIPPED: pyatspi is missing (package python3-pyatspi)"; exit 77; }
VELMORA_PROGRAM=$1 exec dbus-run-session -- "$here/on-desktop.sh" /usr/bin/python3 "$here/test_screen_reader.py" -v
