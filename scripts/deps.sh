#!/usr/bin/env bash
# Installs the Debian packages the build, the games and the tests need, when
# they are missing (with sudo when not root).
set -euo pipefail

packages=(build-essential cmake pkg-config zlib1g-dev libsdl2-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth xdotool imagemagick)

# Optional: the browser build and its tests (scripts/web.sh); the rest works without them.
web_packages=(emscripten chromium nodejs zip unzip)

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_web < <(missing_of "${web_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_web[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_web[@]} -gt 0 ]; then
  echo "Installing for the browser build: ${missing_web[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing_web[@]}" ||
    echo "The browser build's packages could not be installed; its tests are skipped."
fi
