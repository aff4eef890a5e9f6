# Helpers of the end-to-end tests that look at a page in a real browser: Debian's chromium,
# headless, started by the test on a DevTools port of its own and stopped by its pid, and
# driven by tests/e2e/browser/board_page.cjs (puppeteer-core, which scripts/browser-tools.sh
# installs under the build folder). Sourced after tmux.bash and e2e_init.

# browser_init BUILD_DIR: skip (status 77) without chromium, Node.js, or puppeteer-core.
browser_init() {
  local build here
  build=$(realpath -m "$1")
  here=$(cd "${BASH_SOURCE[0]%/*}/../../.." && pwd)
  BROWSER_CHROMIUM=${QX0Z_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
  if [ -z "$BROWSER_CHROMIUM" ] || ! command -v node >/dev/null 2>&1; then
    echo "SKIP: chromium or node is not installed (scripts/bootstrap.sh installs them)"
    exit 77
  fi
  if ! BROWSER_TOOLS=$(BROWSER_TOOLS="$build/browser-tools" bash "$here/scripts/browser-tools.sh"); then
    echo "SKIP: npm could not install puppeteer-core"
    exit 77
  fi
  export BROWSER_TOOLS
  BROWSER_STEP="$here/tests/e2e/browser/board_page.cjs"
}

# browser_start: a headless chromium with a fresh profile; BROWSER_URL is its DevTools address.
browser_start() {
  local profile="$E2E_DIR/chromium-profile" flags port="" deadline
  rm -rf "$profile"
  mkdir -p "$profile"
  flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --disable-dev-shm-usage --hide-scrollbars "--user-data-dir=$profile"
    --remote-debugging-address=127.0.0.1 --remote-debugging-port=0)
  # Its sandbox cannot start as root; nobody else goes without it.
  [ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
  "$BROWSER_CHROMIUM" "${flags[@]}" about:blank >>"$E2E_DIR/chromium.log" 2>&1 &
  echo $! >"$E2E_DIR/chromium.pid"
  disown
  deadline=$((${EPOCHREALTIME%.*} + 20))
  until [ -n "$port" ]; do
    [ -s "$profile/DevToolsActivePort" ] && port=$(head -n 1 "$profile/DevToolsActivePort")
    ((${EPOCHREALTIME%.*} < deadline)) || { tail -n 20 "$E2E_DIR/chromium.log" >&2; e2e_fail "chromium did not start"; }
    [ -n "$port" ] || sleep 0.05
  done
  export BROWSER_URL="http://127.0.0.1:$port"
}

# browser_stop: the browser ended by its pid; its own processes end with it.
browser_stop() { e2e_stop_pidfile "$E2E_DIR/chromium.pid"; }

# browser_step STEP [ARGS...]: one step of board_page.cjs on the page at $BOARD_URL.
browser_step() { node "$BROWSER_STEP" "$@"; }
