#!/bin/sh
# The settings and language menus as a player uses them, at two screen shapes: main menu ->
# settings -> music off -> language -> Russian -> back, pictures of both menus in English and in
# Russian; then the game starts again on the same saves and the pictures show the switch and the
# language as they were left.
# usage: tests/flow/scripts/settings.sh [BUILD_DIR]   -> BUILD_DIR/screens/settings/<size>/*.png
set -eu
build=${1:-build}
out="$build/screens/settings"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1920x1080 1080x2340; do
    d="$out/$size"
    data="$out/data-$size"
    rm -rf "$d" "$data"
    mkdir -p "$d"
    cat > "$out/first-$size.txt" <<S
wait-log 10 end show MainMenu
wait 0.3
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
wait 0.3
screenshot $d/01_settings_en.png
tap SettingsMenu/Card/Face/MusicBtn
wait 0.4
screenshot $d/02_settings_music_off_en.png
tap SettingsMenu/Card/Face/LanguageBtn
wait-log 5 end show LanguagesMenu
wait 0.3
screenshot $d/03_languages_en.png
tap Content/Russian
wait 0.4
screenshot $d/04_languages_ru.png
tap LanguagesMenu/CloseBtn
wait-log 5 end show MainMenu
wait 0.3
screenshot $d/05_main_ru.png
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
wait 0.4
screenshot $d/06_settings_ru.png
quit
S
    cat > "$out/second-$size.txt" <<S
wait-log 10 end show MainMenu
expect-log CurrentLanguage = Russian
wait 0.3
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
wait 0.4
screenshot $d/07_settings_after_restart.png
quit
S
    "$build/cornerparty" --size "$size" --data-dir "$data" --script "$out/first-$size.txt"
    "$build/cornerparty" --size "$size" --data-dir "$data" --script "$out/second-$size.txt"
    grep -E "MusicEnabled|CurrentLanguage" "$data/prefs.txt"
done
echo "pictures in $out"
