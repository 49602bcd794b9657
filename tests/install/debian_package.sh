#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it with
# lintian at its default level: no error and no warning (the overrides the
# package carries aside); then makes the first trip with the files of the
# unpacked package. Without lintian the check is skipped.
#   debian_package.sh BUILD_DIR FIRST_TRIP_PROBE SOUND_MODULE_PROBE
set -euo pipefail
build="$1"
trip_probe="$2"
sound_probe="$3"
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
deb=("$out"/soratobi_*.deb)
contents="$(dpkg-deb -c "${deb[0]}")"
for f in usr/bin/472 usr/lib/soratobi/modules/libsoratobi_gtfs_import.so usr/share/man/man1/472.1.gz usr/share/man/man1/soratobi-cli.1.gz \
         usr/bin/soratobi-render usr/share/man/man1/soratobi-render.1.gz \
         usr/share/doc/soratobi/copyright usr/share/doc/soratobi/changelog.gz; do
  grep -q " \./$f\$" <<<"$contents" || { echo "the package lacks $f" >&2; exit 1; }
done
lintian --fail-on error,warning "${deb[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: $(basename "${deb[0]}") is clean"
# The package's layout: the program in usr/bin finds the sample data.
dpkg-deb -x "${deb[0]}" "$out/root"
# libzip comes with the import module, not with the program.
if readelf -d "$out/root/usr/bin/472" | grep -q 'NEEDED.*libzip'; then
  echo "the program links libzip" >&2; exit 1
fi
readelf -d "$out/root/usr/lib/soratobi/modules/libsoratobi_gtfs_import.so" | grep -q 'NEEDED.*libzip' ||
  { echo "the import module does not link libzip" >&2; exit 1; }
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" QT_QPA_PLATFORM=offscreen \
  SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
trip="$(timeout 60 "$trip_probe" "$out/root/usr/bin")"
grep -qx "first stop 170 0" <<<"$trip" ||
  { echo "no first trip with the unpacked package" >&2; exit 1; }
module="$("$sound_probe" "$out/root/usr/bin" "$out/root/usr/share/soratobi/sample/sounds/chime3.wav")"
[ "$module" = "$out/root/usr/lib/soratobi/modules/libsoratobi_sound_sdl.so" ] ||
  { echo "the packaged sound module was not used: $module" >&2; exit 1; }
echo "first trip and a sound with the unpacked package"
