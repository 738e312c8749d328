#!/usr/bin/env bash
# Rebuilds the .NET-made test files in tests/data/storage/ with Mono's binary formatter.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/NrbfTool.exe" "$here/NrbfTool.cs"
mono "$work/NrbfTool.exe" fixtures "$root/tests/data/storage"
ls -l "$root/tests/data/storage"
