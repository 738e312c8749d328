#!/usr/bin/env bash
# Rebuilds the .NET-made skin files in tests/data/skins/ with Mono's binary formatter.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(cd "$here/../../tests/data/skins" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/SkinsNrbfTool.exe" "$here/SkinsNrbfTool.cs"
mono "$work/SkinsNrbfTool.exe" fixtures "$out"
ls -l "$out"
