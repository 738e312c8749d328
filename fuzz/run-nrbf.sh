#!/usr/bin/env bash
# Builds the binary record reader's libFuzzer target, with the decoders of the save files, using
# clang (outside the CMake build) and runs it for a bounded time, seeded with the test files.
# Usage: fuzz/run-nrbf.sh [seconds] (default 60).
# Crashes are written to build-fuzz/ as crash-* files.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_OUT:-$root/build-fuzz}"
mkdir -p "$out/corpus"
cp "$root"/tests/data/storage/*.dat "$root"/tests/data/skins/dotnet_* "$out/corpus/"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" \
  "$root/fuzz/nrbf_fuzz.cpp" "$root/fuzz/FuzzStubs.cpp" \
  "$root/src/framework/services/save/Nrbf.cpp" \
  "$root/src/framework/services/save/NrbfReader.cpp" \
  "$root/src/framework/services/save/NrbfWriter.cpp" \
  "$root/src/framework/progress/UserData.cpp" \
  "$root/src/skins/SkinSaveRecords.cpp" \
  -o "$out/nrbf_fuzz"

cd "$out"
./nrbf_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 corpus
