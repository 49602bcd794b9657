#!/usr/bin/env python3
"""Writes the settings file of a first start: the program's own start values
(data/first-run/defaults.json) with the bundled sample routes, announcements,
chimes and ticket plug-in filled in (data/first-run/patch.json), the board at
the screen's top-left and the panel at its bottom-right. The panel's place is
written for its bare client area; the program keeps the panel whole on the
screen once its window frame is known, so it lands flush with the corner
with or without a window manager. An existing settings file is never
touched."""
import argparse
import json
import os
import re
import subprocess
import sys

TWIPS = 15
PANEL_CLIENT = (353, 173)  # the panel's size without a window frame


def screen_size(given):
    if given:
        m = re.fullmatch(r"(\d+)x(\d+)", given)
        if not m:
            sys.exit(f"first run: --screen wants WIDTHxHEIGHT, not {given}")
        return int(m.group(1)), int(m.group(2))
    try:
        out = subprocess.run(["xdpyinfo"], capture_output=True, text=True, timeout=10).stdout
        m = re.search(r"dimensions:\s+(\d+)x(\d+)", out)
        if m:
            return int(m.group(1)), int(m.group(2))
    except (OSError, subprocess.SubprocessError):
        pass
    return 1280, 800


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--data", required=True, help="the bundled data folder (sample/, plugins/)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--screen", help="the screen's size as WIDTHxHEIGHT (default: asked of the X server)")
    a = ap.parse_args()
    if os.path.exists(a.out):
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "first-run", "defaults.json"), encoding="utf-8") as f:
        settings = json.load(f)
    with open(os.path.join(here, "..", "data", "first-run", "patch.json"), encoding="utf-8") as f:
        patch = json.loads(f.read().replace("@DATA@", os.path.abspath(a.data)))
    for record, fields in patch.items():
        settings[record].update(fields)
    w, h = screen_size(a.screen)
    settings["CtrlDataInfo"]["PanelLeft"] = (w - PANEL_CLIENT[0]) * TWIPS
    settings["CtrlDataInfo"]["PanelTop"] = (h - PANEL_CLIENT[1]) * TWIPS
    subprocess.run([a.cli, "settings", "write", "-", "-o", a.out], input=json.dumps(settings),
                   text=True, check=True)
    print(f"first run: settings {a.out} point at the sample data in {a.data}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
