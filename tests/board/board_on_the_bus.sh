#!/usr/bin/env bash
# Starts the program with its first-run settings in an X server of its own
# (1920 x 1080) with a session bus and the accessibility bus, and runs
# board_on_the_bus.py against it. Exits 77 (skipped) where the X server, the
# buses or the Python bindings for D-Bus are missing.
#   board_on_the_bus.sh BUILD_DIR
set -u
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
for tool in xvfb-run dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
[ -x "$launcher" ] || { echo "no $launcher"; exit 77; }
"$python" -c "import dbus" 2>/dev/null || { echo "no Python bindings for D-Bus"; exit 77; }

if [ "${BOARD_ON_THE_BUS_INSIDE:-}" != 1 ]; then
  export BOARD_ON_THE_BUS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    dbus-run-session -- "${BASH_SOURCE[0]}" "$build"
fi

work="$(mktemp -d)"
trap 'kill ${app:-} ${bus:-} 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
cp "$build/472" "$work/472"
"$python" "$here/../../scripts/first_run_settings.py" --cli "$build/soratobi-cli" \
  --data "$build/data" --out "$work/472.in4" --screen 1920x1080 >/dev/null || exit 1
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
(cd "$build/data/sample" && exec "$work/472") >"$work/app.log" 2>&1 &
app=$!
"$python" "$here/board_on_the_bus.py"
