#!/usr/bin/env bash
# Builds qx0z and starts it in this terminal; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec ./build/qx0z "$@"
