#!/bin/sh
# A player's way through the skin screens, then a match, at two screen shapes: main menu, skins,
# the base skins, a locked one bought, colouring two slots of it, saving, giving it to seat 3, and
# seat 3 wearing it in a knife-throw match. Checks the saved icon and the match's seat skin.
# usage: tests/flow/scripts/skins.sh [BUILD_DIR]   -> BUILD_DIR/screens/skins/<size>/*.png
set -eu
build=${1:-build}
out="$build/screens/skins"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0
for size in 1280x720 2400x1080; do
    d="$out/$size"
    data="$out/data-$size"
    rm -rf "$d" "$data"
    mkdir -p "$d"
    cat > "$out/script-$size.txt" <<S
wait-log 10 end show MainMenu
wait 0.3
screenshot $d/01_main.png
tap MainMenu/SkinsBtn
wait-log 3 end show SkinsMenu
screenshot $d/02_skins.png
tap Content/AddCell
wait-log 3 end show SelectSkinMenu
wait 0.5
screenshot $d/03_base_skins.png
tap Content/SkinBunny
wait 0.5
screenshot $d/04_locked_bunny.png
tap PreviewPanel/BuyBtn
wait 0.3
screenshot $d/05_bought.png
wait 2.0
screenshot $d/06_bought_select.png
tap PreviewPanel/SelectBtn
wait-log 3 end show CustomizeSkinMenu
wait 0.3
screenshot $d/07_customise.png
tap ScrollColors/Content/ColorFur
tap Swatches/Swatch2
tap ScrollColors/Content/ColorPaws
tap Swatches/Swatch5
wait 0.3
screenshot $d/08_two_slots_coloured.png
tap EditPanel/NameInputField
type Sky Paws
frames 2
key Return
tap EditPanel/SaveBtn
wait 0.3
screenshot $d/09_saved.png
wait 2.0
tap CustomizeSkinMenu/CloseBtn
wait-log 3 end show SkinsMenu
tap Content/Skin101
wait 0.4
screenshot $d/10_chosen.png
tap Seats/Seat3
wait 0.4
screenshot $d/11_seat3_given.png
tap SkinsMenu/CloseBtn
wait-log 3 end show MainMenu
tap MainMenu/Players234GameBtn
wait-log 3 end show SelectMiniGameMenu234
tap PlayersButton3
wait 0.3
tap Content/KnifesHit
wait-log 8 end show GameMenu
expect-log player3 wears 101 'Sky Paws'
wait 3.0
screenshot $d/12_match.png
quit
S
    if ! "$build/cornerparty" --data-dir "$data" --seed 7 --autoplay --size "$size" \
        --script "$out/script-$size.txt" > "$out/log-$size.txt" 2>&1; then
        echo "$size failed: see $out/log-$size.txt"
        status=1
        continue
    fi
    icon="$data/org.quorvel.cornerparty/skin_101.png"
    [ -f "$icon" ] || icon=$(find "$data" -name skin_101.png | head -n 1)
    if ! file "$icon" | grep -q "800 x 800"; then
        echo "$size: the saved icon is not an 800 x 800 PNG: $(file "$icon")"
        status=1
    elif [ "$(wc -c < "$icon")" -lt 20000 ]; then
        echo "$size: the saved icon looks blank"
        status=1
    fi
done
echo "pictures in $out"
exit $status
