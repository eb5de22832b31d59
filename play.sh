#!/usr/bin/env bash
# Builds the collection and starts one program in a window: ./play.sh genola
set -euo pipefail
cd "$(dirname "$0")"
game="${1:-genola}"
shift || true
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "$game"
exec "$(find build/games -maxdepth 2 -type f -name "$game" -perm -u+x | head -n 1)" "$@"
