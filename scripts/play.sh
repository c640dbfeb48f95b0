#!/usr/bin/env bash
# Starts the game from the build folder.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/fogtalk" ]; then
  exec "$build/bin/fogtalk" --res "$build/res"
elif [ -x "$build/bin/fogtalk-cli" ]; then
  exec "$build/bin/fogtalk-cli" --res "$build/res"
else
  echo "Built so far:"; ls "$build/bin"
fi
