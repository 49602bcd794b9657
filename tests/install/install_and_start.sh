#!/usr/bin/env bash
# Installs the build into a temporary prefix, plays a bundled sound through
# the installed sound module as the installed program finds it, makes the
# first trip with the files the installed program finds (a fresh home, no
# settings anywhere), and starts the installed program offscreen until both
# its windows have painted.
#   install_and_start.sh BUILD_DIR SOUND_MODULE_PROBE FIRST_TRIP_PROBE
set -euo pipefail
build="$1"
probe="$2"
trip_probe="$3"
prefix="$(mktemp -d)"
# What a run of the program from the sample folder leaves there (its log, a
# settings file) is not sample data and is not installed.
leftovers=("$build/data/sample/left-by-a-run.log" "$build/data/sample/sounds/left-by-a-run.in4")
trap 'rm -rf "$prefix" "${leftovers[@]}"' EXIT
touch "${leftovers[@]}"
cmake --install "$build" --prefix "$prefix" >/dev/null
if [ -n "$(find "$prefix/share/soratobi" -name 'left-by-a-run.*')" ]; then
  echo "a run's leftovers were installed as sample data" >&2
  exit 1
fi
for f in bin/472 bin/soratobi-cli bin/soratobi-render share/applications/io.github.soratobi.desktop \
         share/metainfo/io.github.soratobi.metainfo.xml share/soratobi/sample/120.hy3 \
         share/soratobi/first-run/patch.json share/man/man1/472.1.gz \
         share/man/man1/soratobi-cli.1.gz share/man/man1/soratobi-render.1.gz \
         share/doc/soratobi/copyright; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
data="$(cd "$prefix/share/soratobi" && echo *)"
[ "$data" = "first-run plugins sample" ] ||
  { echo "share/soratobi holds more than the sample data: $data" >&2; exit 1; }
# The program's sound player finds the module seen from the program's folder
# and plays through it (SDL's dummy driver); the module's libraries resolve.
module="$(SDL_AUDIODRIVER=dummy "$probe" "$prefix/bin" "$prefix/share/soratobi/sample/sounds/chime3.wav")"
case "$module" in
  "$prefix"/*) ;;
  *) echo "sound module not loaded from the installed tree: $module" >&2; exit 1 ;;
esac
libraries="$(ldd "$module")"
if grep -q 'not found' <<<"$libraries"; then
  echo "$libraries" >&2
  exit 1
fi
route="$("$prefix/bin/soratobi-cli" route dump "$prefix/share/soratobi/sample/3.hy3")"
grep -q '^  "count": 6,$' <<<"$route"
# A new user: no settings file anywhere. The first start works with the
# installed sample data; the settings are saved at the end in the user's
# configuration folder, not in the (writable) bin folder.
export HOME="$prefix/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
trip="$(timeout 60 "$trip_probe" "$prefix/bin")"
expected="settings $XDG_CONFIG_HOME/soratobi/472.in4
first stop 170 0
second stop 190 170"
if [ "$trip" != "$expected" ]; then
  printf 'first trip:\n%s\nexpected:\n%s\n' "$trip" "$expected" >&2
  exit 1
fi
[ -e "$prefix/bin/472.in4" ] && { echo "settings written into the bin folder" >&2; exit 1; }
saved="$("$prefix/bin/soratobi-cli" settings dump "$XDG_CONFIG_HOME/soratobi/472.in4")"
grep -qF "\"FareDir\": \"$prefix/share/soratobi/sample\"" <<<"$saved" ||
  { echo "the saved settings do not point at the installed sample data" >&2; exit 1; }
echo "first trip with the installed sample data: fares 170, then 190 170"
rm -rf "$XDG_CONFIG_HOME"
# A trip video without settings: the installed renderer finds the installed
# sample routes, and writes no settings anywhere.
printf '%s' '{"route": "3", "fps": 5, "actions": [{"at": 0, "do": "reset"}, {"at": 4, "do": "end"}]}' \
  >"$prefix/trip.json"
timeout 60 "$prefix/bin/soratobi-render" "$prefix/trip.json" --frames "$prefix/frames" --quiet
[ -e "$prefix/frames/frame000020.png" ] && [ -e "$prefix/frames/trip.wav" ] ||
  { echo "the installed renderer wrote no frames" >&2; exit 1; }
[ -e "$XDG_CONFIG_HOME" ] && { echo "the renderer wrote settings" >&2; exit 1; }
echo "installed renderer rendered a trip of the sample route 3"
SORATOBI_BENCH_QUIT_AFTER_PAINT=1 timeout 60 "$prefix/bin/472"
echo "installed program started and painted"
