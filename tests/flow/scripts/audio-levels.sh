#!/bin/sh
# Levels of what a player hears in a minute of menus and a knife-throw match, recorded from the
# mixer at game time (--audio-capture): once as it ships, once after the music was switched off in
# the settings in an earlier run (its group must then be silent throughout). Prints peak, RMS and clamped samples of the whole
# mix and of each group.
# usage: tests/flow/scripts/audio-levels.sh [BUILD_DIR]   -> BUILD_DIR/audio/*.wav
set -eu
build=${1:-build}
out="$build/audio"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for music in on off; do
    data="$out/data-$music"
    rm -rf "$data"
    if [ "$music" = off ]; then
        printf 'wait-log 10 end show MainMenu\ntap MainMenu/SettingsBtn\nwait-log 5 end show SettingsMenu\ntap SettingsMenu/Card/Face/MusicBtn\nwait 0.5\nquit\n' > "$out/music-off-first.txt"
        "$build/cornerparty" --data-dir "$data" --script "$out/music-off-first.txt" > /dev/null 2>&1
    fi
    cat > "$out/script-$music.txt" <<S
wait-log 10 end show MainMenu
wait 20
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
wait 1
tap SettingsMenu/Card/Face/VibrationBtn
wait 0.5
tap SettingsMenu/Card/Face/VibrationBtn
wait 0.5
wait 1
tap SettingsMenu/CloseBtn
wait-log 5 end show MainMenu
wait 2
tap MainMenu/Players234GameBtn
wait 1
tap Content/KnifesHit
wait-log 70 end show EndGameMenu
wait 3
tap EndGameMenu/MenuBtn
wait-log 10 end show MainMenu
wait 10
quit
S
    "$build/cornerparty" --data-dir "$data" --seed 11 --autoplay --script "$out/script-$music.txt" \
        --audio-capture "$out/music-$music.wav" 2>/dev/null | grep -E "audio-capture|match-end"
done
