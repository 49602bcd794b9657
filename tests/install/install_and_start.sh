#!/usr/bin/env bash
# Installs the build into a temporary prefix, plays a bundled sound through
# the installed sound module as the installed program finds it, and starts
# the installed program offscreen until both its windows have painted.
#   install_and_start.sh BUILD_DIR SOUND_MODULE_PROBE
set -euo pipefail
build="$1"
probe="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/472 bin/soratobi-cli share/applications/io.github.soratobi.desktop \
         share/metainfo/io.github.soratobi.metainfo.xml share/soratobi/sample/120.hy3; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
# The program's sound player finds the module seen from the program's folder
# and plays through it (SDL's dummy driver); the module's libraries resolve.
module="$(SDL_AUDIODRIVER=dummy "$probe" "$prefix/bin" "$prefix/share/soratobi/sample/sounds/chime3.wav")"
case "$module" in
  "$prefix"/*) ;;
  *) echo "sound module not loaded from the installed tree: $module" >&2; exit 1 ;;
esac
if ldd "$module" | grep -q 'not found'; then
  ldd "$module" >&2
  exit 1
fi
"$prefix/bin/soratobi-cli" route dump "$prefix/share/soratobi/sample/3.hy3" | grep -q '^  "count": 6,$'
# The installed program keeps its settings in the user's configuration folder.
export XDG_CONFIG_HOME="$prefix/config"
QT_QPA_PLATFORM=offscreen SORATOBI_BENCH_QUIT_AFTER_PAINT=1 timeout 60 "$prefix/bin/472"
echo "installed program started and painted"
