#!/bin/sh
# Pictures of the shop, the wheel turning and its prize at two screen shapes, from the flow the
# flow test plays (tests/data/flow/shop_spin_flow.txt), then the saved record.
# usage: tests/flow/scripts/shop_spin.sh [BUILD_DIR]   -> BUILD_DIR/screens/shop_spin/<size>/*.png
set -eu
build=${1:-build}
here=$(dirname "$0")
out="$build/screens/shop_spin"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1280x720 2400x1080; do
    d="$out/$size"
    rm -rf "$d" "$out/data-$size"
    mkdir -p "$d"
    sed -e "s|@SHOT_SHOP@|screenshot $d/1_shop.png|" -e "s|@SHOT_TURN@|screenshot $d/2_wheel_turning.png|" \
        -e "s|@SHOT_PRIZE@|screenshot $d/3_wheel_prize.png|" "$here/../../data/flow/shop_spin_flow.txt" > "$out/script-$size.txt"
    "$build/cornerparty" --data-dir "$out/data-$size" --seed 11 --size "$size" --script "$out/script-$size.txt" \
        > "$out/log-$size.txt" 2>&1 || echo "$size failed: see $out/log-$size.txt"
    "$build/cornerparty" --data-dir "$out/data-$size" save show > "$out/save-$size.json"
done
echo "pictures in $out"
