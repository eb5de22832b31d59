#!/usr/bin/env bash
# Runs one fuzz target for a while: fuzz/run.sh TARGET SECONDS
# TARGET is the source name without .cpp (platform_script, talven_fen, ...).
# Builds it with clang in ${FUZZ_BUILD_DIR:-build-fuzz} when needed; new
# inputs go to a scratch corpus, crashes to the build's fuzz/artifacts/.
# Prints "TARGET: N executions in S s"; fails when the fuzzer finds a fault.
set -euo pipefail
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f fuzz/"$target".cpp ]; then
  echo "fuzz/run.sh: no fuzz/$target.cpp" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOSGAMES_FUZZ=ON \
    -DDOSGAMES_TESTS=OFF -DDOSGAMES_BENCH=OFF -DDOSGAMES_SDL=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_"$target" -j"$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
seeds=()
[ -d fuzz/corpus/"$target" ] && seeds+=(fuzz/corpus/"$target")
# The script parser starts from the project's own scripts.
if [ "$target" = platform_script ]; then
  for dir in tests/*/e2e; do seeds+=("$dir"); done
fi
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$build/fuzz/artifacts/$target-")
[ -f fuzz/"$target".dict ] && options+=(-dict=fuzz/"$target".dict)
mkdir -p "$build/fuzz/artifacts"
log="$scratch/log"
status=0
"$build"/fuzz/fuzz_"$target" "${options[@]}" "$scratch" "${seeds[@]}" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if [ "$status" -ne 0 ]; then
  tail -40 "$log" >&2
  echo "$target: the fuzzer found a fault (see $build/fuzz/artifacts)" >&2
  exit 1
fi
echo "$target: ${runs:-0} executions in $seconds s"
