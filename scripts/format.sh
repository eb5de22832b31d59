#!/usr/bin/env bash
# The tree's C++ in the house style (.clang-format), with one pinned
# clang-format: scripts/format.sh check (CI: fails on any difference) or
# scripts/format.sh apply.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "format.sh: $format is not installed (Debian package clang-format-14)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-check}" in
  check) "$format" --dry-run -Werror "${files[@]}" ;;
  apply) "$format" -i "${files[@]}" ;;
  *) echo "usage: scripts/format.sh check|apply" >&2; exit 2 ;;
esac
