#!/bin/sh
# Times a scripted party with pictures along the way: boot, the mini-game list, a four-player
# cannons match played by --autoplay, its results and back at the main menu, at 1280x720.
# Each run is a fresh process; prints every run's wall seconds and their median. Pass two
# executables to alternate them run by run (the machine is shared, so compare like with like).
# usage: tests/flow/scripts/party_shots.sh RUNS GAME_EXE [OTHER_EXE]   -> /tmp/party_shots-*/*.png
set -eu
runs=${1:?runs}
shift
out=$(mktemp -d /tmp/party_shots-XXXXXX)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for exe in "$@"; do
    n=$(echo "$exe" | tr -c 'a-zA-Z0-9\n' _)
    mkdir -p "$out/$n"
    cat > "$out/$n/script.txt" <<S
wait-log 10 end show MainMenu
wait 0.5
screenshot $out/$n/01_main.png
tap MainMenu/Players234GameBtn
wait-log 3 end show SelectMiniGameMenu234
wait 0.3
tap PlayersButton4
wait 0.3
screenshot $out/$n/02_list.png
tap Content/Cannons
wait-log 5 end show GameMenu
wait 2.5
screenshot $out/$n/03_match.png
wait-log 200 end show EndGameMenu
wait 1
screenshot $out/$n/04_results.png
tap EndGameMenu/MenuBtn
wait-log 5 time to load scene 'Main' = 
wait-log 3 end show MainMenu
wait 0.5
screenshot $out/$n/05_back_at_main.png
quit
S
done
i=0
while [ "$i" -lt "$runs" ]; do
    for exe in "$@"; do
        n=$(echo "$exe" | tr -c 'a-zA-Z0-9\n' _)
        rm -rf "$out/$n/data"
        t0=$(date +%s.%N)
        nice "$exe" --data-dir "$out/$n/data" --seed 7 --autoplay --size 1280x720 --script "$out/$n/script.txt" \
            > "$out/$n/log.txt" 2>&1 || { echo "$exe failed: see $out/$n/log.txt"; exit 1; }
        t1=$(date +%s.%N)
        echo "$(echo "$t1 - $t0" | bc) $exe" >> "$out/times.txt"
        echo "run $i $exe: $(echo "$t1 - $t0" | bc) s"
    done
    i=$((i + 1))
done
for exe in "$@"; do
    grep " $exe\$" "$out/times.txt" | sort -n | awk -v e="$exe" '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "median %.2f s over %d runs: %s\n", m, NR, e }'
done
echo "pictures in $out"
