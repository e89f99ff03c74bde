#!/usr/bin/env bash
# The web page's figures (see bench/README.md): sizes, navigation to ready beside a bare page, and
# a whole command in the page against native. Installs what is missing and builds the wasm preset.
#   bench/web.sh [RUNS]     (15 interleaved loads of each page by default)
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

ensure_packages "${WASM_PACKAGES[@]}"
ensure_npm
cd "$ROOT"
build_preset wasm >/dev/null
install_web_test_packages build/wasm/web-test
NODE_PATH=build/wasm/web-test/node_modules node bench/web-bench.js build/wasm "${1:-15}"
