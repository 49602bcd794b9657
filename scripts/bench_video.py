#!/usr/bin/env python3
# Seconds of video made per second of wall time by soratobi-render, next to
# a plain FFmpeg encode of the same frames at the same settings (the floor
# for this encoder), in one run, for a trip at scale 2, at 1920 x 1080 (with
# the panel beside the board and the subtitles burnt in), and as a
# transparent WebM at 1920 x 1080 with the panel. Also where the renderer's
# time went (its stages, summed over their threads), its peak memory, and
# the load average while it ran. (The renderer encodes a WebM in stretches
# side by side; its plain encode is a single encoder.)
#   scripts/bench_video.py BUILD_DIR [--seconds N] [--only NAME]
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

FPS = 30
TIMES = "soratobi.render.times: "
# The frames' bytes per pixel in each input format the renderer pipes.
BYTES_PER_PIXEL = {"yuv420p": 1.5, "yuva420p": 2.5, "bgr0": 4, "bgra": 4}

CASES = [
    ("scale 2, 1422 x 454", ["--scale", "2"], "trip.mp4"),
    ("1920 x 1080", ["--size", "1920x1080"], "trip.mp4"),
    ("1080p, panel, subtitles", ["--size", "1920x1080", "--panel", "--subtitles", "burn"],
     "trip.mp4"),
    ("transparent WebM 1080p", ["--size", "1920x1080", "--panel", "--background", "transparent"],
     "trip.webm"),
]


def trip(seconds):
    # Route 120 of the sample data: a Reset, then 送り every 12 seconds, so
    # speech and chimes play all along.
    actions = [{"at": 0, "do": "reset"}]
    actions += [{"at": t, "do": "announce-next"} for t in range(8, seconds, 12)]
    actions.append({"at": seconds, "do": "end"})
    return {"route": "120", "section": 1, "fps": FPS, "actions": actions}


def peak_rss(pid, peak, done):
    """The process's peak resident memory (kB), read until it ends."""
    while not done.is_set():
        try:
            with open("/proc/%d/status" % pid) as fh:
                for line in fh:
                    if line.startswith("VmHWM:"):
                        peak[0] = max(peak[0], int(line.split()[1]))
        except OSError:
            return
        time.sleep(0.05)


def rendered(cmd, env):
    """Runs the renderer; its wall time, its own peak RSS (kB), the
    encoder's arguments and its stage times."""
    env = dict(env, QT_LOGGING_RULES="soratobi.render.times.debug=true")
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    peak, done = [0], threading.Event()
    watch = threading.Thread(target=peak_rss, args=(p.pid, peak, done))
    watch.start()
    err = p.stderr.read()
    p.wait()
    wall = time.monotonic() - start
    done.set()
    watch.join()
    if p.returncode != 0:
        sys.exit("soratobi-render failed (%d): %s" % (p.returncode, err))
    encoder, stages = None, ""
    for line in err.splitlines():
        if line.startswith(TIMES + "encoder: "):
            encoder = json.loads(line[len(TIMES + "encoder: "):])
        elif line.startswith(TIMES):
            stages = line[len(TIMES):]
    return wall, peak[0], encoder, stages


def option(args, name):
    return args[args.index(name) + 1]


def plain_encode(encoder, frames_dir, folder, env):
    """The same frames in the encoder's own input format, held in memory
    (each run of equal frames once), fed to FFmpeg with the renderer's
    encoder arguments: its wall time."""
    pix_fmt = option(encoder, "-pix_fmt")
    width, height = (int(v) for v in option(encoder, "-video_size").split("x"))
    frame_bytes = int(width * height * BYTES_PER_PIXEL[pix_fmt])
    decode = subprocess.Popen(
        ["ffmpeg", "-v", "error", "-framerate", str(FPS), "-i",
         os.path.join(frames_dir, "frame%06d.png"), "-vf",
         "scale=out_color_matrix=bt709:out_range=tv", "-pix_fmt", pix_fmt, "-f", "rawvideo",
         "pipe:1"], stdout=subprocess.PIPE)
    unique, order = [], []
    while True:
        frame = decode.stdout.read(frame_bytes)
        if len(frame) < frame_bytes:
            break
        if not unique or unique[-1] != frame:
            unique.append(frame)
        order.append(len(unique) - 1)
    decode.wait()
    # The renderer's arguments, reading the frames from standard input and
    # writing beside the bench's files.
    args = list(encoder)
    args[-1] = os.path.join(folder, "plain")
    start = time.monotonic()
    p = subprocess.Popen(["ffmpeg"] + args, env=env, stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL)
    for i in order:
        p.stdin.write(unique[i])
    p.stdin.close()
    p.wait()
    wall = time.monotonic() - start
    if p.returncode != 0:
        sys.exit("the plain FFmpeg encode failed")
    return wall, len(order), len(unique)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--seconds", type=int, default=45)
    p.add_argument("--only", help="the cases whose name contains this")
    a = p.parse_args()
    program = os.path.join(a.build, "soratobi-render")
    if not os.path.exists(program) or not shutil.which("ffmpeg"):
        print("no soratobi-render or ffmpeg: no video figures")
        return 0
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    rows = []
    loads = []
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "trip.json")
        with open(script, "w") as fh:
            json.dump(trip(a.seconds), fh)
        for name, options, output in CASES:
            if a.only and a.only not in name:
                continue
            wall, rss, encoder, stages = rendered(
                [program, script, "-q", "-y", "-o", os.path.join(folder, output)] + options, env)
            loads.append(os.getloadavg()[0])
            frames = os.path.join(folder, "frames")
            subprocess.run([program, script, "-q", "--frames", frames] + options, env=env,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            plain, count, unique = plain_encode(encoder, frames, folder, env)
            shutil.rmtree(frames)
            rows.append((name, a.seconds / wall, a.seconds / plain, rss, stages,
                         option(encoder, "-c:v"), "%d/%d" % (unique, count)))
    print("%-24s %16s %13s %9s %10s" % ("video, 30 fps", "soratobi-render", "plain FFmpeg",
                                        "overhead", "peak RSS"))
    for name, render, plain, rss, _, _, _ in rows:
        print("%-24s %15.1fx %12.1fx %8.0f %% %7d MB" % (name, render, plain,
                                                        (plain / render - 1) * 100, rss // 1024))
    print("(seconds of video per second of wall time, a %d-second trip; load average %s while "
          "rendering; peak RSS of the renderer's own process)"
          % (a.seconds, ", ".join("%.1f" % l for l in loads)))
    for name, _, _, _, stages, codec, unique in rows:
        print("  %s (%s; %s frames differ from the one before): %s" % (name, codec, unique,
                                                                       stages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
