#!/usr/bin/env bash
# Runs every benchmark program that the build made. Frames are measured headless on the
# software renderer, with no sound device.
set -euo pipefail
build=${1:-build}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
shopt -s nullglob
status=0
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
exit $status
