#!/usr/bin/env python3
# Seconds of video made per second of wall time by soratobi-render, next to
# a plain FFmpeg encode of the same frames at the same settings (the floor
# for this encoder), for a 45-second trip at scale 2 and at 1920 x 1080.
#   scripts/bench_video.py BUILD_DIR [--seconds N]
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

FPS = 30
# The encoder's settings as FfmpegSink gives them for an MP4.
X264 = ["-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
        "-threads", "12", "-colorspace", "bt709", "-color_primaries", "bt709",
        "-color_trc", "bt709", "-color_range", "tv"]


def trip(seconds):
    # Route 120 of the sample data: a Reset, then 送り every 12 seconds, so
    # speech and chimes play all along.
    actions = [{"at": 0, "do": "reset"}]
    actions += [{"at": t, "do": "announce-next"} for t in range(8, seconds, 12)]
    actions.append({"at": seconds, "do": "end"})
    return {"route": "120", "section": 1, "fps": FPS, "actions": actions}


def timed(cmd, env):
    start = time.monotonic()
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def case(program, folder, script, options, size, seconds, env):
    out = os.path.join(folder, "trip.mp4")
    render = timed([program, script, "-q", "-y", "-o", out] + options, env)
    frames = os.path.join(folder, "frames")
    subprocess.run([program, script, "-q", "--frames", frames] + options, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The same frames as raw YUV in memory, as the renderer hands them over.
    raw = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else folder, "soratobi-bench.yuv")
    try:
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-framerate", str(FPS), "-i",
                        os.path.join(frames, "frame%06d.png"), "-vf",
                        "scale=out_color_matrix=bt709:out_range=tv", "-pix_fmt", "yuv420p",
                        "-f", "rawvideo", raw], check=True)
        shutil.rmtree(frames)
        plain = timed(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                       "-video_size", size, "-framerate", str(FPS), "-i", raw] + X264 +
                      ["-f", "mp4", os.path.join(folder, "plain.mp4")], env)
    finally:
        if os.path.exists(raw):
            os.remove(raw)
    return seconds / render, seconds / plain


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--seconds", type=int, default=45)
    a = p.parse_args()
    program = os.path.join(a.build, "soratobi-render")
    if not os.path.exists(program) or not shutil.which("ffmpeg"):
        print("no soratobi-render or ffmpeg: no video figures")
        return 0
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "trip.json")
        with open(script, "w") as fh:
            json.dump(trip(a.seconds), fh)
        for name, options, size in [("scale 2, 1422 x 454", ["--scale", "2"], "1422x454"),
                                    ("1920 x 1080", ["--size", "1920x1080"], "1920x1080")]:
            render, plain = case(program, folder, script, options, size, a.seconds, env)
            rows.append((name, render, plain))
    print("%-22s %18s %18s %10s" % ("video, 30 fps", "soratobi-render", "plain FFmpeg", "overhead"))
    for name, render, plain in rows:
        print("%-22s %16.1fx %16.1fx %9.0f %%" % (name, render, plain, (plain / render - 1) * 100))
    print("(seconds of video per second of wall time; load average %.1f)" % os.getloadavg()[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
