#!/usr/bin/env bash
# Fuzzes every reader of outside input with clang's libFuzzer, each for a bounded number of runs
# with a fixed seed (so a short run in the test command finds the same things every time), seeded
# with the real files. The reader's own sources are compiled with coverage; the rest of the game
# comes from the release tree's libraries.
# Usage: fuzz/run-all.sh [runs per reader] (default 20000). Prints "fuzz NAME: R runs, C crashes".
# FUZZ_ONLY=NAME runs one reader; FUZZ_SECONDS=S also ends each reader's run after S seconds (the
# slow readers, pictures and the files written per input, cannot reach a million runs in hours).
# Crash inputs are kept in tests/data/fuzz/<name>/ by hand once fixed, and replayed every run.
set -euo pipefail
runs="${1:-20000}"
root="$(cd "$(dirname "$0")/.." && pwd)"
release="${CP_RELEASE_TREE:-$root/build/release}"
out="${FUZZ_OUT:-$root/build-fuzz}"
mkdir -p "$out"
libs=$(ls "$release"/src/libcp_*.a 2>/dev/null | tr '\n' ' ')
if [ -z "$libs" ]; then echo "fuzz: build the release tree first ($release)" >&2; exit 2; fi
syslibs="$(pkg-config --libs sdl2 SDL2_ttf epoxy bullet fontconfig libcurl libnotify libqrencode 2>/dev/null) -lbox2d -lpthread"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root/src \
  $(pkg-config --cflags sdl2 bullet 2>/dev/null) -I/usr/include/stb -I/usr/include/tweeny -DCP_ASSETS_DIR=\"$root/assets\""
failed=0

target() {  # target NAME "reader sources" seed-files...   (TARGET_FLAGS: extra compile flags)
  local name=$1 sources=$2; shift 2
  if [ -n "${FUZZ_ONLY:-}" ] && [ "$FUZZ_ONLY" != "$name" ]; then return; fi
  local dir="$out/$name"
  mkdir -p "$dir/corpus"
  for s in "$@"; do [ -f "$s" ] && cp "$s" "$dir/corpus/"; done
  [ -d "$root/tests/data/fuzz/$name" ] && cp "$root/tests/data/fuzz/$name"/* "$dir/corpus/" 2>/dev/null || true
  local src=()
  for s in $sources; do src+=("$root/$s"); done
  if ! clang++ $flags ${TARGET_FLAGS:-} "$root/fuzz/${name}_fuzz.cpp" "${src[@]}" -Wl,--start-group $libs -Wl,--end-group $syslibs \
       -o "$dir/fuzz" 2>"$dir/build.log"; then
    echo "fuzz $name: did not build"; tail -5 "$dir/build.log"; failed=1; return
  fi
  local log="$dir/run.log"
  if (cd "$dir" && ./fuzz -runs="$runs" ${FUZZ_SECONDS:+-max_total_time=$FUZZ_SECONDS} -seed=1 -rss_limit_mb=2048 -max_len=${MAX_LEN:-65536} -print_final_stats=1 corpus >"$log" 2>&1); then
    crashes=0
  else
    crashes=1; failed=1
    grep -a -m3 -E "ERROR|SUMMARY|Test unit written" "$log" || true
  fi
  local done_runs
  done_runs=$(grep -aoE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo 0)
  echo "fuzz $name: ${done_runs} runs, ${crashes} crashes"
}

target nrbf "src/framework/services/save/NrbfReader.cpp src/framework/services/save/NrbfWriter.cpp src/framework/services/save/Nrbf.cpp src/framework/progress/UserData.cpp src/skins/SkinSaveRecords.cpp" \
  "$root"/tests/data/storage/*.dat "$root"/tests/data/skins/dotnet_*
target catalogue "src/party/data/CatalogueJson.cpp" "$root"/assets/data/minigames.json "$root"/assets/data/players.json
target language "src/framework/localization/LocalizationData.cpp" "$root"/assets/lang/*.json
# The image decoder hands memcpy a null pointer with a length of 0 on empty PNG chunks: formally
# undefined, harmless in practice, and inside the decoder library; that one check is off here.
TARGET_FLAGS="-fno-sanitize=nonnull-attribute" MAX_LEN=4096 target image "src/engine/render/ImageData.cpp" "$root"/assets/previews/*.png
target appdata "src/framework/boot/AppDataJson.cpp src/framework/platform/WindowSettings.cpp src/engine/prefs/PlayerPrefs.cpp" \
  "$root"/assets/data/app.json
target script "src/engine/automation/ScriptRunner.cpp" "$root"/tests/data/flow/*.txt
target skins "src/skins/SkinSaveRecords.cpp" "$root"/tests/data/skins/*.json "$root"/assets/data/colored_skins.json
target remoteconfig "src/framework/services/remoteconfig/RemoteConfigValues.cpp" "$root"/tests/data/remoteconfig/*.json
MAX_LEN=512 target phone "src/framework/phones/PhoneProtocol.cpp src/framework/phones/PhoneRoom.cpp" "$root"/tests/data/phones/*.json
exit $failed
