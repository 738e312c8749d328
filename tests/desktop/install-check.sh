#!/usr/bin/env bash
# Installs the built game into a temporary prefix and into a clean folder tree from its .deb, and
# starts each copy the way a player would: the game must find its own assets wherever it lands.
# Usage: install-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy CP_ASSETS=

fail() { echo "install-check: $*" >&2; exit 1; }

# 1. cmake --install into a prefix, then run it from there.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
p=$work/prefix
for f in bin/cornerparty share/applications/org.quorvel.cornerparty.desktop \
         share/metainfo/org.quorvel.cornerparty.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.quorvel.cornerparty.svg share/man/man6/cornerparty.6 \
         share/cornerparty/assets/data/minigames.json; do
  [ -e "$p/$f" ] || fail "missing $f after cmake --install"
done
desktop-file-validate "$p/share/applications/org.quorvel.cornerparty.desktop"
appstreamcli validate --no-net --explain "$p/share/metainfo/org.quorvel.cornerparty.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net --explain "$p/share/metainfo/org.quorvel.cornerparty.metainfo.xml"; fail "metainfo invalid"; }
man -l "$p/share/man/man6/cornerparty.6" >/dev/null 2>&1 || groff -man -Tutf8 "$p/share/man/man6/cornerparty.6" >/dev/null \
  || fail "man page does not format"

# A copy moved elsewhere still finds its assets (looked up relative to the executable).
mv "$p" "$work/moved"
p=$work/moved
"$p/bin/cornerparty" --version | grep -q '^cornerparty [0-9]' || fail "--version from the installed prefix"
"$p/bin/cornerparty" --headless --frames 60 --data-dir "$work/data" >"$work/run.log" 2>&1 \
  || { cat "$work/run.log"; fail "installed game did not run 60 frames"; }

# 2. The .deb, installed with dpkg into a clean folder tree with its own package database.
if command -v cpack >/dev/null && command -v dpkg >/dev/null; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null) || fail "cpack failed"
  deb=$(ls "$work"/deb/cornerparty_*.deb | head -1)
  [ -n "$deb" ] || fail "no .deb made"
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  : >"$root/var/lib/dpkg/status"
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
  "$root/usr/bin/cornerparty" --version | grep -q '^cornerparty [0-9]' || fail "--version from the .deb"
  "$root/usr/bin/cornerparty" --headless --frames 30 --data-dir "$work/data2" >/dev/null 2>&1 \
    || fail "the .deb's game did not run"
fi
echo "install-check: prefix and .deb installs start"
