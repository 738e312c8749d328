#!/bin/sh
# Pictures of the house ads at two screen shapes, from tests/data/flow/ads_flow.txt: the
# interstitial over the results (before and after its close button comes), the banner under the
# results, the rewarded screen counting down and its reward earned; then the saved record, whose
# coins hold three times the results' reward. Slow (every frame is drawn, a whole match runs out).
# usage: tests/flow/scripts/ads.sh [BUILD_DIR]   -> BUILD_DIR/screens/ads/<size>/*.png
set -eu
build=${1:-build}
here=$(dirname "$0")
out="$build/screens/ads"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1280x720 720x1280; do
    d="$out/$size"
    rm -rf "$d" "$out/data-$size"
    mkdir -p "$d"
    sed -e "s|@SHOT_INTERSTITIAL@|screenshot $d/1_interstitial.png|" \
        -e "s|@SHOT_INTERSTITIAL_CLOSE@|screenshot $d/2_interstitial_close.png|" \
        -e "s|@SHOT_BANNER@|screenshot $d/3_banner.png|" -e "s|@SHOT_REWARDED@|screenshot $d/4_rewarded.png|" \
        -e "s|@SHOT_REWARDED_DONE@|screenshot $d/5_rewarded_done.png|" \
        "$here/../../data/flow/ads_flow.txt" > "$out/script-$size.txt"
    "$build/cornerparty" --data-dir "$out/data-$size" --seed 5 --size "$size" --script "$out/script-$size.txt" \
        > "$out/log-$size.txt" 2>&1 || echo "$size failed: see $out/log-$size.txt"
    "$build/cornerparty" --data-dir "$out/data-$size" save show > "$out/save-$size.json"
done
echo "pictures in $out"
