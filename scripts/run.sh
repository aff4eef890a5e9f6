#!/usr/bin/env bash
# Builds qx0z in its source tree and starts it in the folder this script was called
# from, where the journal and the log files then go; arguments go to the program.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd)
bash "$source_tree/scripts/build.sh" >&2
exec "$source_tree/${BUILD_DIR:-build}/qx0z" "$@"
