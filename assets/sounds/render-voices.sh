#!/bin/sh
# Renders every voice clip the story names:
#   sh render-voices.sh CONTENT_TOOL STORY_DIR RES_DIR CACHE_DIR
# Each line of `fogtalk-content media` that starts with "voice" gives the clip's resource path
# and the sentence's text; the speaker is the name before the sentence in the story source.
# The text is spoken by espeak-ng's Mandarin voice (the variant that reads Latin as pinyin),
# then coloured by sox like a phone line (band-limited, lightly driven, a little line hiss). A clip is rendered again only when its
# text, its speaker's voice or this script changes; clips the story no longer names are removed.
set -e
tool=$1
story=$2
res=$3
cache=$4
here=$(dirname "$0")
mkdir -p "$cache" "$res/data/sound"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

"$tool" media "$story" > "$T/media"
awk -F '\t' '$1 == "voice"' "$T/media" > "$T/voices"
self=$(cat "$0" "$here/voices.txt" | md5sum | cut -c1-32)
: > "$T/keep"

while IFS="$(printf '\t')" read -r kind path text; do
    case $path in
        */*) ;;
        *) path="data/sound/$path" ;;
    esac
    case $path in
        *.ogg) ;;
        *) path="$path.ogg" ;;
    esac
    name=$(basename "$path" .ogg)
    echo "$path" >> "$T/keep"
    speaker=$(grep -rhE "[|] *voice +$name(\.[a-z0-9]+)? *([|]|\$)" "$story" | head -n 1 |
        sed 's/^ *//; s/:.*//')
    set -- $(awk -v who="$speaker" '!/^#/ && NF == 4 { if (!d) d = $0; if ($1 == who) v = $0 }
        END { print (v ? v : d) }' "$here/voices.txt")
    voice=$2 pitch=$3 speed=$4
    key=$(printf '%s|%s|%s|%s|%s' "$self" "$voice" "$pitch" "$speed" "$text" | md5sum | cut -c1-32)
    out="$res/$path"
    stamp="$cache/$name.key"
    if [ -f "$out" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
        continue
    fi
    mkdir -p "$(dirname "$out")"
    # Emoji are passed over by the speech; Latin letters are read as pinyin.
    espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$T/raw.wav" -- "$text"
    sox -V1 "$T/raw.wav" -r 16000 -c 1 "$T/line.wav" pad 0.25 0.3 \
        overdrive 5 sinc 320-3300 compand 0.02,0.2 -60,-60,-30,-14,0,-6 -4 \
        gain -n -4
    len=$(soxi -D "$T/line.wav")
    sox -V1 -n -r 16000 -c 1 "$T/hiss.wav" synth "$len" pinknoise band 1800 1400 gain -38
    sox -V1 -m "$T/line.wav" "$T/hiss.wav" -C 3 "$out"
    echo "$key" > "$stamp"
    echo "voice $name ($speaker)"
done < "$T/voices"

# Clips that no sentence names any more.
for clip in "$res"/data/sound/*.ogg; do
    [ -e "$clip" ] || continue
    rel=${clip#"$res"/}
    if ! grep -qxF "$rel" "$T/keep"; then
        rm -f "$clip" "$cache/$(basename "$clip" .ogg).key"
    fi
done
