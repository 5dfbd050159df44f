#!/usr/bin/env bash
# Makes the .deb with CPack into a temporary folder and checks its control
# fields: Depends must come from the linked libraries (libmpv and Qt among
# them), and the package must hold the program and its desktop files.
# Usage: check-deb-package.sh BUILD_DIR
set -euo pipefail
build=$1
id=io.github.cuemint.Cuemint
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/cuemint_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: cpack made no cuemint_*.deb"; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == cuemint ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == video ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == "Cuemint developers <cuemint@example.org>" ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"

depends=$(field Depends)
for library in libmpv libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ $depends =~ (^|[ ,])$library ]] || fail "Depends does not name $library: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/cuemint \
            ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg \
            ./usr/share/icons/hicolor/48x48/apps/$id.png; do
  grep -q " $path\$" <<<"$contents" || fail "package lacks $path"
done

((failures == 0)) || exit 1
echo "$(basename "$deb"): Depends: $depends"
