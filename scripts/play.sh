#!/usr/bin/env bash
# Starts the game from the build folder. Until the game's screens exist, the game is played
# through the text player on the compiled story; `fogtalk --gallery` shows the widgets.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/fogtalk-cli" ]; then
  echo "雾语 Fogtalk — the text player on the shipped story. Type 'help' for the commands."
  echo "(Your save is in the data folder; the widget gallery: $build/bin/fogtalk --gallery)"
  exec "$build/bin/fogtalk-cli" --res "$build/res"
fi
echo "The game has not been built; built so far:"
ls "$build/bin"
exit 1
