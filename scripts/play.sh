#!/usr/bin/env bash
# Starts the game's window from the build folder on the shipped story. Without a display the
# game says so and names the two ways to play without one (a script, the text player).
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/bin/fogtalk" ]; then
  echo "The game has not been built; built so far:"
  ls "$build/bin"
  exit 1
fi
exec "$build/bin/fogtalk" --res "$build/res"
