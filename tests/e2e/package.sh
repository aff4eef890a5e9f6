#!/usr/bin/env bash
# Makes the Debian package from the build into a temporary folder: it holds the
# machine-readable copyright file naming the licence, and the program stripped.
set -euo pipefail
binary=$1
build=$(cd "$(dirname "$binary")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/qx0z_*.deb)
# grep reads the whole listing: -q would stop early and, under pipefail, the listing's
# broken pipe would fail the test.
dpkg-deb --contents "$deb" | grep ' \./usr/share/doc/qx0z/copyright$' >/dev/null || { echo "no copyright file"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
grep -q '^Format: .*copyright-format/1.0/$' "$work/root/usr/share/doc/qx0z/copyright"
grep -q '^License: GPL-3.0-or-later$' "$work/root/usr/share/doc/qx0z/copyright"
kind=$(file -b "$work/root/usr/bin/qx0z")
case $kind in
*", stripped"*) ;;
*) echo "the packaged program is not stripped: $kind"; exit 1 ;;
esac
"$work/root/usr/bin/qx0z" --version | grep -q '^qx0z [0-9]'
echo "package: ok"
