#!/usr/bin/env bash
# Configures and builds qx0z into build/ (or $BUILD_DIR), warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DQX0Z_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
