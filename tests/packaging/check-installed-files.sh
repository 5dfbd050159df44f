#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds
# Cuemint there: the program, a menu entry and AppStream metadata that the
# Debian validators accept, and every icon at its stated size.
# Usage: check-installed-files.sh BUILD_DIR
set -euo pipefail
build=$1
id=io.github.cuemint.Cuemint
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x $prefix/bin/cuemint ]] || fail "bin/cuemint is missing or not executable"

desktop=$prefix/share/applications/$id.desktop
if [[ -f $desktop ]]; then
  # Warnings and hints count too: a clean entry prints nothing.
  report=$(desktop-file-validate "$desktop" 2>&1) || true
  [[ -z $report ]] || fail "desktop-file-validate: $report"
  grep -qx "Exec=cuemint %f" "$desktop" || fail "Exec does not start cuemint with a file"
  grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
  grep -Eqx "Categories=(.*;)?AudioVideo;.*" "$desktop" || fail "not in the AudioVideo category"
  grep -Eqx "MimeType=(video/[a-z0-9.+-]+;)+" "$desktop" || fail "MimeType is not a list of video types"
  grep -q "^Name\[zh_CN\]=" "$desktop" || fail "no Chinese name"
  grep -q "^Comment\[zh_CN\]=" "$desktop" || fail "no Chinese comment"
else
  fail "no desktop entry at share/applications/$id.desktop"
fi

metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
  # validate-tree also checks that the launchable desktop entry is installed;
  # --strict fails on anything above a pedantic hint; --no-net keeps it offline.
  appstreamcli validate-tree --no-net --strict "$prefix" >/dev/null \
    || fail "appstreamcli: $(appstreamcli validate-tree --no-net "$prefix" 2>&1)"
  grep -q "<binary>cuemint</binary>" "$metainfo" || fail "metainfo does not provide the cuemint binary"
else
  fail "no AppStream file at share/metainfo/$id.metainfo.xml"
fi

icons=$prefix/share/icons/hicolor
grep -q "<svg" "$icons/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable SVG icon"

# Prints "WIDTH HEIGHT" from a PNG's header; fails on anything that is not a PNG.
png_size() {
  [[ $(od -An -tx1 -N8 "$1" | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
  od -An -tu4 --endian=big -j16 -N8 "$1"
}
for size in 16 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  if [[ ! -f $png ]]; then
    fail "no ${size}x${size} PNG icon"
  elif ! read -r width height < <(png_size "$png"); then
    fail "${size}x${size} icon is not a PNG"
  elif [[ $width != "$size" || $height != "$size" ]]; then
    fail "${size}x${size} icon is ${width}x${height}"
  fi
done

((failures == 0)) || exit 1
echo "installed files are in place and valid"
