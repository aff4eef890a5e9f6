# The raw NATS client of the club's attack tests: the npm package `nats` (nats.js), installed
# once per build into build/nats-js, never globally. Sourced after tmux.bash.

NATS_JS_VERSION=2.29.3

# nats_js_init BINARY: installs the client beside BINARY's build when it is not there yet;
# skips the test (status 77) when node or npm is missing or npm cannot fetch the package.
nats_js_init() {
  NATS_JS_DIR="$(cd "$(dirname "$1")" && pwd)/nats-js"
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "SKIP: node and npm are needed for the raw NATS client (scripts/bootstrap.sh installs them)"
    exit 77
  fi
  mkdir -p "$NATS_JS_DIR"
  # Tests run side by side: one installs, the others wait for it.
  (
    flock 9
    [ -f "$NATS_JS_DIR/node_modules/nats/package.json" ] && exit 0
    # Within the test's time, also where no registry answers.
    timeout 60 npm install --prefix "$NATS_JS_DIR" --no-audit --no-fund --no-save --loglevel=error \
      --fetch-retries=1 --fetch-timeout=20000 "nats@$NATS_JS_VERSION" >"$NATS_JS_DIR/install.log" 2>&1
  ) 9>"$NATS_JS_DIR/.lock" || {
    echo "SKIP: npm could not install nats@$NATS_JS_VERSION (see $NATS_JS_DIR/install.log)"
    exit 77
  }
}

# nats_js URL CREDENTIALS|- OPERATION...: runs the raw client (tests/e2e/tools/club_attack.cjs)
# as the user of CREDENTIALS, or as nobody with "-"; one line of outcome per operation.
nats_js() {
  NODE_PATH="$NATS_JS_DIR/node_modules" node "${BASH_SOURCE[0]%/lib/*}/tools/club_attack.cjs" "$@"
}
