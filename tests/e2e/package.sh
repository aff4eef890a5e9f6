#!/usr/bin/env bash
# Makes the Debian package from the build into a temporary folder: it holds the
# machine-readable copyright file naming the licence, the program stripped, the manual
# page and the changelog compressed, and Lintian finds no error in it.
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
zcat "$work/root/usr/share/man/man1/qx0z.1.gz" | cmp -s - "$(dirname "$0")/../../docs/qx0z.1" ||
  { echo "the packaged manual page is not docs/qx0z.1"; exit 1; }
zcat "$work/root/usr/share/doc/qx0z/changelog.gz" | head -1 | grep -q "^qx0z ($("$binary" --version | cut -d' ' -f2)) " ||
  { echo "the changelog's newest entry is not this version"; exit 1; }
command -v lintian >/dev/null 2>&1 || { echo "lintian is not installed (scripts/bootstrap.sh installs it)"; exit 1; }
report=$(lintian --fail-on error "$deb" 2>&1) || { echo "lintian: $report"; exit 1; }
echo "package: ok"
