#!/bin/sh
# Renders one piece: sh render.sh PIECE.abc OUT.ogg SOUNDFONT
# The piece is played twice in a row and the second pass is kept, so the reverb and the notes
# still ringing at the end of a pass sound under the start of the next one: the clip loops
# without a seam. A pass lasts `% loop-bars: N` bars of the piece's metre at its tempo.
# Pieces peak at -6 dB: background to reading, with room for the short sounds.
set -e
abc=$1
out=$2
font=$3
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

bars=$(sed -n 's/^% *loop-bars: *\([0-9]*\).*/\1/p' "$abc")
metre=$(sed -n 's/^M: *\([0-9]*\/[0-9]*\).*/\1/p' "$abc" | head -n 1)
tempo=$(sed -n 's/^Q: *\([0-9]*\/[0-9]*\) *= *\([0-9]*\).*/\1 \2/p' "$abc" | head -n 1)
if [ -z "$bars" ] || [ -z "$metre" ] || [ -z "$tempo" ]; then
    echo "$abc: needs M:, Q:1/4=N and % loop-bars: N" >&2
    exit 1
fi
# Seconds per pass = bars x (metre in whole notes) x (seconds per whole note).
pass=$(echo "$bars $metre $tempo" | awk '{
    split($2, m, "/"); split($3, q, "/");
    printf "%.6f", $1 * (m[1] / m[2]) * (60 / $4) * (q[2] / q[1]) }')

# Header (up to K:) once, then the body twice; voices continue across the copies.
awk '/^K:/ && !done { print; done = 1; next } !done { print }' "$abc" > "$T/twice.abc"
awk 'found { print } /^K:/ { found = 1 }' "$abc" > "$T/body.abc"
cat "$T/body.abc" "$T/body.abc" >> "$T/twice.abc"

abc2midi "$T/twice.abc" -o "$T/piece.mid" -silent > /dev/null
fluidsynth -q -n -i -r 44100 -g 0.7 -F "$T/piece.wav" "$font" "$T/piece.mid" > /dev/null 2>&1
sox -V1 "$T/piece.wav" "$T/loop.wav" trim "$pass" "$pass" gain -n -6
oggenc -Q -q 4 -o "$out" "$T/loop.wav"
