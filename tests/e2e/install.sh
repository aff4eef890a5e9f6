#!/usr/bin/env bash
# Installs into a temporary prefix and runs the installed program's --version; checks
# the man page renders without warnings.
set -euo pipefail
binary=$1
build=$(cd "$(dirname "$binary")" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/qx0z" --version | grep -q '^qx0z [0-9]'
test -f "$prefix/share/man/man1/qx0z.1.gz"
test -f "$prefix/share/doc/qx0z/changelog.gz"
test -f "$prefix/share/doc/qx0z/README.md"
warnings=$(groff -ww -z -man "$source_dir/docs/qx0z.1" 2>&1)
[ -z "$warnings" ] || { echo "man page: $warnings"; exit 1; }
echo "install: ok"
