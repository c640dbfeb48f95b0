#!/bin/sh
# Every sound the game asks for has a source the build renders:
#   sh media_sources_test.sh CONTENT_TOOL PROJECT_DIR
# the short sounds the screens play and each piece of music a chapter description names, 40-120 s
# a pass. Prints every problem and exits 1 on any.
tool=$1
project=$2
sounds=$project/assets/sounds
music=$project/assets/music
status=0
fail() {
    echo "$1"
    status=1
}

for name in SoundEffect/Splash AIS unlock FindItemEffect Ball-Explosion Bubbles-Water \
    Blood-Stab ThinkTipBtn FinishReadBtn Paper-Book-Open nail ThinkEffect; do
    [ -f "$sounds/$name.sox" ] || [ -f "$sounds/$name.ogg" ] || [ -f "$sounds/$name.wav" ] ||
        fail "sound $name: no $name.sox, .ogg or .wav in assets/sounds"
done

media=$("$tool" media "$project/assets/story") || fail "fogtalk-content media failed"
for name in $(printf '%s\n' "$media" | awk -F '\t' '$1 == "music" { print $2 }' | sort -u); do
    [ -f "$music/$name.abc" ] || fail "music $name: named by a chapter, no assets/music/$name.abc"
done
for piece in "$music"/*.abc; do
    seconds=$(awk '
        /^% *loop-bars:/ { sub(/^% *loop-bars: */, ""); bars = $0 + 0 }
        /^M:/ && !m { sub(/^M: */, ""); split($0, a, "/"); m = a[1] / a[2] }
        /^Q:/ && !q { sub(/^Q: */, ""); split($0, b, "="); split(b[1], c, "/");
                      q = (60 / b[2]) * (c[2] / c[1]) }
        END { printf "%d", bars * m * q }' "$piece")
    if [ "$seconds" -lt 40 ] || [ "$seconds" -gt 120 ]; then
        fail "music $(basename "$piece" .abc): a pass lasts $seconds s, not 40-120 s"
    fi
done
exit $status
