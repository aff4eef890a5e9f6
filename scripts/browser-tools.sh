#!/usr/bin/env bash
# Installs the npm packages that drive the browser in the tests (tests/e2e/browser/
# package.json) into build/browser-tools, or $BROWSER_TOOLS, never globally; prints that
# folder. Nothing is fetched when the same versions are there already. Fails (status 1)
# when npm cannot install them. Safe to run several at once on one folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${BROWSER_TOOLS:-$here/build/browser-tools}
source_dir=$here/tests/e2e/browser
command -v npm >/dev/null 2>&1 || { echo "browser-tools: npm is not installed (scripts/bootstrap.sh installs it)" >&2; exit 1; }
mkdir -p "$target"
# Tests run side by side: one installs, the others wait for it and find the packages there.
exec 9>"$target/.install-lock"
flock 9
if ! cmp -s "$source_dir/package.json" "$target/package.json" || ! cmp -s "$source_dir/package-lock.json" "$target/package-lock.json" ||
  [ ! -d "$target/node_modules/puppeteer-core" ]; then
  cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target/"
  # Its own browser is never downloaded: the tests drive Debian's chromium.
  (cd "$target" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 300 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >&2) ||
    { echo "browser-tools: npm could not install puppeteer-core" >&2; exit 1; }
fi
echo "$target"
