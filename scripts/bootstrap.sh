#!/usr/bin/env bash
# Installs the Debian packages that building and testing qx0z need, when they are missing.
set -euo pipefail
packages=(cmake make g++ pkg-config libncurses-dev libasound2-dev libgtest-dev libbenchmark-dev tmux python3
          alsa-utils clang libclang-rt-14-dev groff-base dpkg-dev file lintian
          nats-server libnats-dev libhamlib-dev libhamlib-utils openssl libssl-dev
          libcpp-httplib-dev chromium faketime)
# The raw NATS client of the club's attack tests and the browser tests run on Node.js; a
# machine with node and npm from elsewhere keeps its own.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
