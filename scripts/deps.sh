#!/usr/bin/env bash
# Installs the Debian packages the build, the games and the tests need, when
# they are missing (with sudo when not root).
set -euo pipefail

packages=(build-essential cmake pkg-config zlib1g-dev libsdl2-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth xdotool imagemagick)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
