#!/bin/sh
# Pictures of every screen of one party, as a player goes through it, at three screen shapes:
# splash, main menu, selection and player count, loading, countdown, match, pause, results, the
# coins flying into the bar, and the main menu again.
# usage: tests/flow/scripts/screens.sh [BUILD_DIR] [GAME]   -> BUILD_DIR/screens/flow/<size>/*.png
set -eu
build=${1:-build}
game=${2:-KnifesHit}
out="$build/screens/flow"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1280x720 2400x1080 1024x768; do
    d="$out/$size"
    rm -rf "$d" "$out/data-$size"
    mkdir -p "$d"
    cat > "$out/script-$size.txt" <<S
wait 1.0
screenshot $d/01_splash.png
wait-log 10 end show MainMenu
wait 0.5
screenshot $d/02_main.png
tap MainMenu/Player1GameBtn
wait 0.8
screenshot $d/03_one_player.png
tap SelectMiniGameMenu1/BackBtn
wait 0.8
tap MainMenu/Players234GameBtn
wait 0.8
screenshot $d/04_select.png
tap PlayersButton3
wait 0.3
screenshot $d/05_select_3_players.png
tap Content/$game
wait 0.2
screenshot $d/06_loading.png
wait-log 5 end show GameMenu
expect-log time to load scene '$game' = 
screenshot $d/07_countdown_3.png
wait 0.6
screenshot $d/08_countdown_2.png
wait 0.6
screenshot $d/09_countdown_1.png
wait 0.6
screenshot $d/10_countdown_go.png
wait 1.6
screenshot $d/11_match.png
tap GameMenu/PauseBtn
wait 0.6
screenshot $d/12_pause.png
tap ContinueBtn
wait 0.6
screenshot $d/13_resumed.png
wait-log 70 end show EndGameMenu
wait 0.5
screenshot $d/14_results.png
tap EndGameMenu/MenuBtn
wait 0.35
screenshot $d/15_coins_flying.png
wait 0.4
screenshot $d/16_coins_arriving.png
wait 1.0
screenshot $d/17_coins_arrived.png
wait 2.5
screenshot $d/18_back_at_menu.png
quit
S
    "$build/cornerparty" --data-dir "$out/data-$size" --seed 7 --autoplay --size "$size" \
        --script "$out/script-$size.txt" > "$out/log-$size.txt" 2>&1 || echo "$size failed: see $out/log-$size.txt" &
done
wait
echo "pictures in $out"
