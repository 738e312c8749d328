#!/usr/bin/env bash
# Times the 40-resource "User.dat" through Mono's .NET binary formatter and through ours
# (bench_storage), side by side, and prints the ratio of the medians.
# Usage: tools/nrbf/bench-dotnet.sh [path/to/bench_storage]   (default: the first build*/bench/bench_storage)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bench="${1:-$(ls "$root"/build*/bench/bench_storage 2>/dev/null | head -n1 || true)}"
if [ -z "$bench" ] || [ ! -x "$bench" ]; then
  echo "bench-dotnet: bench_storage not found; build it or pass its path" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
base=/dev/shm
[ -d "$base" ] || base="$(dirname "$work")"
mkdir -p "$base/cp_dotnet_bench_$$"
trap 'rm -rf "$work" "$base/cp_dotnet_bench_$$"' EXIT

mcs -nologo -out:"$work/NrbfTool.exe" "$here/NrbfTool.cs"
mono "$work/NrbfTool.exe" bench 3000 "$base/cp_dotnet_bench_$$" >"$work/dotnet.txt"
"$bench" --benchmark_filter='BM_(Save|Load|Encode|Decode)UserData/' \
  --benchmark_format=csv 2>/dev/null >"$work/ours.csv"

# Our medians in microseconds, by benchmark name.
ours() { grep "^\"BM_$1/repeats:[0-9]*_median\"" "$work/ours.csv" | cut -d, -f3; }
theirs() { awk -v k="$1" '$1 == k { print $2 }' "$work/dotnet.txt"; }

printf '%-8s %12s %12s %8s\n' "" "ours (us)" ".NET (us)" "ratio"
for pair in save:SaveUserData load:LoadUserData encode:EncodeUserData decode:DecodeUserData; do
  key="${pair%%:*}"
  a="$(ours "${pair##*:}")"
  b="$(theirs "${key}_us")"
  awk -v k="$key" -v a="$a" -v b="$b" 'BEGIN { printf "%-8s %12.2f %12.2f %7.1fx\n", k, a, b, b / a }'
done
echo "file size: .NET $(theirs bytes) bytes"
