#!/usr/bin/env bash
# The programs in the browser: builds them with Emscripten into build-web/site
# and serves that folder on localhost.
#   scripts/web.sh [PORT]     build, then serve on http://localhost:PORT/ (8000)
#   scripts/web.sh test       build, then run the browser tests (headless Chromium)
#   scripts/web.sh available  exit 0 when Emscripten, Chromium and Node are installed
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

available() { command -v emcmake >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; }

build() {
  emcmake cmake -S . -B build-web -DDOSGAMES_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web -j"$(nproc)"
}

case "${1:-8000}" in
  available) available ;;
  test)
    build
    # The headless programs give the expected screens: the native build.
    DOSGAMES_SITE=build-web/site DOSGAMES_NATIVE=${DOSGAMES_NATIVE:-build} node --test tests/web/browser_test.mjs
    ;;
  *)
    build
    exec node tests/web/serve.mjs build-web/site "$1"
    ;;
esac
