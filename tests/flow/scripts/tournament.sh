#!/bin/sh
# Pictures of a tournament through the real screens (tests/data/flow/tournament_flow.txt) at a
# landscape and a portrait shape: the picks, the standings after each game and the champion.
# Slow (every frame is drawn): a few minutes.
# usage: tests/flow/scripts/tournament.sh [BUILD_DIR]   -> BUILD_DIR/screens/tournament/<size>/*.png
set -eu
build=${1:-build}
here=$(dirname "$0")
out="$build/screens/tournament"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1280x720 720x1280; do
    d="$out/$size"
    rm -rf "$d" "$out/data-$size"
    mkdir -p "$d"
    sed "s|^# shot \(.*\)$|screenshot $d/\1.png|" "$here/../../data/flow/tournament_flow.txt" > "$out/script-$size.txt"
    "$build/cornerparty" --data-dir "$out/data-$size" --seed 7 --autoplay --size "$size" \
        --script "$out/script-$size.txt" > "$out/log-$size.txt" 2>&1 || echo "$size failed: see $out/log-$size.txt" &
done
wait
echo "pictures in $out"
