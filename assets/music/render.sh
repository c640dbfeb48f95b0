#!/bin/sh
# Renders one piece: sh render.sh PIECE.abc OUT.ogg SOUNDFONT
# The piece is played three times in a row and the middle pass is kept, so the reverb and the
# notes still ringing at the end of a pass sound under the start of the next one. Its first
# 2048 samples are crossfaded from the start of the third pass, which is what really follows
# the kept pass's last sample: the clip loops without a seam or a click. A pass lasts
# `% loop-bars: N` bars of the piece's metre at its tempo.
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
# Samples per pass = bars x (metre in whole notes) x (seconds per whole note) x rate.
rate=44100
pass=$(echo "$bars $metre $tempo $rate" | awk '{
    split($2, m, "/"); split($3, q, "/");
    printf "%d", $1 * (m[1] / m[2]) * (60 / $4) * (q[2] / q[1]) * $5 + 0.5 }')
blend=2048

# Header (up to K:) once, then the body three times; voices continue across the copies.
awk '/^K:/ && !done { print; done = 1; next } !done { print }' "$abc" > "$T/thrice.abc"
awk 'found { print } /^K:/ { found = 1 }' "$abc" > "$T/body.abc"
cat "$T/body.abc" "$T/body.abc" "$T/body.abc" >> "$T/thrice.abc"

abc2midi "$T/thrice.abc" -o "$T/piece.mid" -silent > /dev/null
fluidsynth -q -n -i -r $rate -g 0.7 -F "$T/piece.wav" "$font" "$T/piece.mid" > /dev/null 2>&1
sox -V1 "$T/piece.wav" "$T/pass.wav" trim "${pass}s" "${pass}s"
sox -V1 "$T/piece.wav" "$T/next.wav" trim "$((2 * pass))s" "${blend}s" fade t 0 "${blend}s" "${blend}s"
sox -V1 "$T/pass.wav" "$T/head.wav" trim 0 "${blend}s" fade t "${blend}s"
sox -V1 "$T/pass.wav" "$T/tail.wav" trim "${blend}s"
sox -V1 -m -v 1 "$T/head.wav" -v 1 "$T/next.wav" "$T/joined.wav"
sox -V1 "$T/joined.wav" "$T/tail.wav" "$T/loop.wav" gain -n -6
oggenc -Q -q 4 -o "$out" "$T/loop.wav"
