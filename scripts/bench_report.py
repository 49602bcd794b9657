#!/usr/bin/env python3
"""Merges the benchmark JSON files, measures the whole-process figures and
prints one table with the targets beside the results."""
import argparse
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGETS_MS = {  # median, milliseconds
    "BM_ShowEntry": 2.0,
    "BM_SetStopName/6": 2.0,
    "BM_SetStopName/20": 2.0,
    "BM_ScrollFrame": 0.2,
    "BM_LoadRouteFile": 1.0,
    "BM_SettingsRoundTrip": 2.0,
    "BM_DrawDigits": None,
    "BM_LampTestLength": (3000.0, 3020.0),  # from its time to one frame after it
    "BM_AnnounceLatency/prepared": 20.0,  # press to the first sounding buffer
    "BM_AnnounceLatency/cold": None,
    "BM_ChimeLatency/first": 10.0,
    "BM_StepToPaint": 8.0,  # the → key to the board's repaint finished
}
# Figures a benchmark reports as a counter, at least the target.
TARGETS_AT_LEAST = {  # benchmark: (counter, target)
    "BM_RenderTrip/1": ("videoSecondsPerSecond", 5.0),  # a 30 s trip to MP4 at scale 1
    "BM_RenderTrip/2": ("videoSecondsPerSecond", None),
}
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def merge(files):
    merged = {"context": None, "benchmarks": []}
    for f in files:
        with open(f) as fh:
            data = json.load(fh)
        merged["context"] = merged["context"] or data.get("context")
        merged["benchmarks"].extend(data.get("benchmarks", []))
    return merged


def medians(merged):
    by_name = {}
    for b in merged["benchmarks"]:
        # A benchmark that times itself reports as NAME/manual_time.
        name = b.get("run_name", b["name"]).replace("/manual_time", "")
        # A benchmark of a fixed count names it: the same figure all the same.
        name = re.sub(r"/(iterations:\d+|real_time)", "", name)
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # A benchmark that could not run (no audio device, no Open JTalk)
        # has no figure.
        if b.get("error_occurred"):
            continue
        ms = b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]
        by_name.setdefault(name, []).append(ms)
    return {k: statistics.median(v) for k, v in by_name.items()}


def counter_medians(merged):
    by_name = {}
    for b in merged["benchmarks"]:
        name = b.get("run_name", b["name"]).replace("/manual_time", "")
        name = re.sub(r"/(iterations:\d+|real_time)", "", name)
        wanted = TARGETS_AT_LEAST.get(name)
        if wanted is None or b.get("error_occurred") or wanted[0] not in b:
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        by_name.setdefault(name, []).append(b[wanted[0]])
    return {k: statistics.median(v) for k, v in by_name.items()}


def time_start(cmd, env, runs):
    # Popen().wait() without a timeout blocks in waitpid, so the sample ends
    # when the child does; a timeout would make Python poll at growing
    # intervals and round every sample up to the next poll.
    samples = []
    for _ in range(runs):
        t0 = time.perf_counter()
        child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rc = child.wait()
        samples.append(time.perf_counter() - t0)
        if rc != 0:
            raise subprocess.CalledProcessError(rc, cmd)
    return statistics.median(samples)


def peak_rss_mb(cmd, env):
    # A fresh child per measurement: RUSAGE_CHILDREN keeps the maximum.
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execvpe(cmd[0], cmd, env)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_maxrss / 1024.0


def render_trip(minutes):
    # Route 120 from the sample data: a Reset, then 送り every 15 seconds,
    # so speech and chimes play all along the trip.
    seconds = minutes * 60
    actions = [{"at": 0, "do": "reset"}]
    actions += [{"at": t, "do": "announce-next"} for t in range(8, seconds, 15)]
    actions.append({"at": seconds, "do": "end"})
    return {"route": "120", "section": 1, "fps": 30, "actions": actions}


def render_peak_rss_mb(build, env, minutes_list):
    # soratobi-render's own peak resident memory (FFmpeg's program is a
    # process of its own) for trips of the given lengths.
    program = os.path.join(build, "soratobi-render")
    if not os.path.exists(program):
        return {}
    peaks = {}
    with tempfile.TemporaryDirectory() as folder:
        for minutes in minutes_list:
            script = os.path.join(folder, "trip%d.json" % minutes)
            with open(script, "w") as fh:
                json.dump(render_trip(minutes), fh)
            if shutil.which("ffmpeg"):
                output = ["-o", os.path.join(folder, "trip%d.mp4" % minutes), "-y"]
            else:
                output = ["--frames", os.path.join(folder, "frames%d" % minutes)]
            peaks[minutes] = peak_rss_mb([program, script, "-q"] + output, env)
    return peaks


def scroll_cpu_share(build, env):
    prog = os.path.join(build, "bench", "scroll_cpu")
    if not os.path.exists(prog):
        return None
    out = subprocess.run([prog, "5000"], env=env, check=True, capture_output=True, text=True, timeout=60)
    return float(out.stdout.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("files", nargs="*")
    a = ap.parse_args()

    merged = merge(a.files)
    with open(os.path.join(a.out, "bench.json"), "w") as fh:
        json.dump(merged, fh, indent=1)

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    prog_env = dict(env, SORATOBI_BENCH_QUIT_AFTER_PAINT="1")
    program = os.path.join(a.build, "472")
    minimal = os.path.join(a.build, "bench", "startup_minimal")
    # The yardstick that draws the program's captions: the ratio that counts.
    captions = os.path.join(a.build, "bench", "startup_captions")
    # Run them side by side, alternating, so machine load hits them alike.
    t_prog, t_min, t_cap = [], [], []
    for _ in range(a.runs):
        t_prog.append(time_start([program], prog_env, 1))
        t_cap.append(time_start([captions], env, 1))
        t_min.append(time_start([minimal], env, 1))
    ratio = statistics.median(t_prog) / statistics.median(t_cap)
    ratio_bare = statistics.median(t_prog) / statistics.median(t_min)
    rss = peak_rss_mb([program], prog_env)
    cpu = scroll_cpu_share(a.build, env)
    render_peaks = render_peak_rss_mb(a.build, env, [1, 10] if a.runs > 2 else [1])
    process = {"startupRatio": round(ratio, 3), "startupRatioBare": round(ratio_bare, 3),
               "peakRssMB": round(rss, 1),
               "scrollCpuShare": None if cpu is None else round(cpu, 4),
               "renderPeakRssMB": {str(m): round(v, 1) for m, v in render_peaks.items()}}
    with open(os.path.join(a.out, "bench-process.json"), "w") as fh:
        json.dump(process, fh, indent=1)

    rows = []
    meds = medians(merged)
    for name, ms in sorted(meds.items()):
        target = TARGETS_MS.get(name)
        if isinstance(target, tuple):
            verdict = "ok" if target[0] <= ms <= target[1] else "MISSED"
            shown = "%g-%g ms" % target
        else:
            verdict = "" if target is None else ("ok" if ms < target else "MISSED")
            shown = "" if target is None else "< %g ms" % target
        rows.append((name, "%.4f ms" % ms, shown, verdict))
    for name, value in sorted(counter_medians(merged).items()):
        counter, target = TARGETS_AT_LEAST[name]
        verdict = "" if target is None else ("ok" if value >= target else "MISSED")
        rows.append(("%s %s" % (name, counter), "%.2f" % value,
                     "" if target is None else ">= %g" % target, verdict))
    rows.append(("start-up ratio (472 / captions)", "%.2f" % ratio, "< 1.25",
                 "ok" if ratio < 1.25 else "MISSED"))
    rows.append(("start-up ratio (472 / bare windows)", "%.2f" % ratio_bare, "", ""))
    rows.append(("peak resident memory at start", "%.1f MB" % rss, "< 80 MB", "ok" if rss < 80 else "MISSED"))
    for minutes, peak in sorted(render_peaks.items()):
        rows.append(("soratobi-render peak memory, %d-minute trip" % minutes, "%.1f MB" % peak, "", ""))
    if 1 in render_peaks and 10 in render_peaks:
        growth = (render_peaks[10] - render_peaks[1]) / 9.0
        rows.append(("soratobi-render memory growth per trip minute", "%.1f MB" % growth, "", ""))
    if cpu is not None:
        rows.append(("CPU while a 20-character name scrolls", "%.2f %%" % (cpu * 100), "< 3 %",
                     "ok" if cpu < 0.03 else "MISSED"))
    w = [max(len(r[i]) for r in rows + [("benchmark", "median", "target", "")]) for i in range(4)]
    line = lambda r: "  ".join(r[i].ljust(w[i]) for i in range(4))
    print(line(("benchmark", "median", "target", "")))
    print("  ".join("-" * x for x in w))
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    sys.exit(main())
