#!/usr/bin/env bash
# Starts the program with its first-run settings and its server on a free
# loopback port in an X server of its own, and drives the board and the
# panel pages in headless Chromium (browser_test.mjs). Exits 77 (skipped)
# where the X server, Chromium, Node or puppeteer-core (npm ci in this
# folder) are missing.
#   board_in_a_browser.sh BUILD_DIR [SCRIPT]
# SCRIPT (default browser_test.mjs) is the Node script run against it.
set -u
build="$1"
script="${2:-browser_test.mjs}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in xvfb-run xdotool import node chromium; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
[ -d "$here/node_modules/puppeteer-core" ] || { echo "no puppeteer-core (npm ci in $here)"; exit 77; }

if [ "${BOARD_IN_A_BROWSER_INSIDE:-}" != 1 ]; then
  export BOARD_IN_A_BROWSER_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "${BASH_SOURCE[0]}" "$build" "$script"
fi

work="$(mktemp -d)"
trap 'kill ${app:-} 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$build/472" "$build"/libsoratobi_remote_server.so "$work/"
python3 "$here/../../scripts/first_run_settings.py" --cli "$build/soratobi-cli" \
  --data "$build/data" --out "$work/472.in4" --screen 1920x1080 >/dev/null || exit 1
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
(cd "$build/data/sample" && exec "$work/472" --serve 127.0.0.1:0) >"$work/urls" 2>"$work/app.log" &
app=$!
for _ in $(seq 100); do
  [ "$(wc -l <"$work/urls")" -ge 2 ] && break
  kill -0 "$app" 2>/dev/null || { cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ "$(wc -l <"$work/urls")" -ge 2 ] || { echo "no addresses printed"; cat "$work/app.log"; exit 1; }
export BOARD_URL="$(sed -n 1p "$work/urls")" PANEL_URL="$(sed -n 2p "$work/urls")"
export WORK="$work"
board=$(xdotool search --sync --name "^ソラトビ - 型番" | head -1)
# The desktop board's pixels as the screen shows them, on request.
export GRAB="import -window $board -depth 8 rgba:$work/grab.rgba"
node "$here/$script"
