#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs PLIMTOK's benchmarks and whole-program measurements several times and
prints one table: each figure, its target, the median of the runs and PASS or
FAIL. Called by bench/run.sh inside its own virtual X display; the whole-program
figures are taken side by side with BareWindow, a bare Qt window of the game's
size, in the same run."""

import argparse
import json
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def log(message):
    print(message, file=sys.stderr, flush=True)


# --- Google Benchmark ------------------------------------------------------

def microseconds(entry, key):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
    return entry[key] * scale


def run_gbench(binary, min_time, benchmark_filter=None, cwd=None):
    """One run of a benchmark binary: {name: entry} from its JSON report."""
    command = [binary, "--benchmark_format=json", f"--benchmark_min_time={min_time}"]
    if benchmark_filter:
        command.append(f"--benchmark_filter={benchmark_filter}")
    result = subprocess.run(command, capture_output=True, text=True, cwd=cwd)
    if result.returncode != 0:
        raise RuntimeError(f"{os.path.basename(binary)} failed: {result.stderr.strip()[-500:]}")
    report = json.loads(result.stdout)
    entries = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            raise RuntimeError(f"{entry['name']}: {entry.get('error_message')}")
        entries[entry["name"].split("/")[0]] = entry
    return entries


# --- whole program -----------------------------------------------------------

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return int(fields[11]) + int(fields[12])


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def xdotool(*args, timeout=10):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return result.stdout.split()


def wait_for_window(name, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--name", f"^{name}$")
        if found:
            return found[0]
        time.sleep(0.05)
    raise RuntimeError(f"no window named {name!r} appeared")


def start_level_zero_game(window):
    """As a player would: "Игра" > "Новая кампания" (level 0 sends no enemies,
    so the game runs its full 60 s), a name in the dialog, Enter."""
    xdotool("mousemove", "--window", window, "30", "8", "click", "1")
    time.sleep(0.4)
    xdotool("key", "Down", "Down", "Down", "Down", "Return")
    dialog = wait_for_window("Password Dialog")
    xdotool("mousemove", "--window", dialog, "20", "20")
    xdotool("type", "--delay", "20", "bench")
    xdotool("key", "Return")
    time.sleep(0.5)
    if xdotool("search", "--onlyvisible", "--name", "^Password Dialog$"):
        raise RuntimeError("the name dialog did not close")


def game_is_running(game_pid, window):
    """The game's window is its only one: no box (lost, won, an error) is open."""
    visible = set(xdotool("search", "--onlyvisible", "--pid", str(game_pid)))
    return visible == {window}


def measure_cpu(game, bare, folder, seconds):
    """CPU share of one core, in %, of the game and the bare window over the same seconds."""
    game_process = subprocess.Popen([game], cwd=folder, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
    bare_process = subprocess.Popen([bare], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window("PLIMTOK")
        wait_for_window("Bare window")
        if not game_is_running(game_process.pid, window):
            raise RuntimeError("the game's window is not alone")
        start_level_zero_game(window)
        time.sleep(1)
        started = time.monotonic()
        game_start, bare_start = cpu_ticks(game_process.pid), cpu_ticks(bare_process.pid)
        time.sleep(seconds)
        game_end, bare_end = cpu_ticks(game_process.pid), cpu_ticks(bare_process.pid)
        elapsed = time.monotonic() - started
        if not game_is_running(game_process.pid, window):
            raise RuntimeError("the game stopped before the measurement ended")
    finally:
        stop(game_process)
        stop(bare_process)

    def share(ticks):
        return 100.0 * ticks / CLOCK_TICKS / elapsed

    return share(game_end - game_start), share(bare_end - bare_start)


def first_paint_ms(timer, probe, folder, program):
    """Milliseconds from launch to the first painted window, and the processor
    milliseconds the program had used by then."""
    result = subprocess.run([timer, probe, folder, program], capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"start-up of {program}: {result.stderr.strip()[-300:]}")
    wall, cpu = result.stdout.split()
    return float(wall), float(cpu)


def memory_figures(game_driver, bare, folder, frames):
    """Runs both for `frames` frames side by side; their "name=value" words."""
    processes = [
        subprocess.Popen([game_driver, "--frames", str(frames)], cwd=folder,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True),
        subprocess.Popen([bare, "--frames", str(frames)], cwd=folder,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True),
    ]
    figures = []
    for process in processes:
        out, err = process.communicate(timeout=900)
        if process.returncode != 0:
            raise RuntimeError(f"{process.args[0]}: {err.strip()[-300:]}")
        figures.append({k: int(v) for k, v in (word.split("=") for word in out.split())})
    return figures


# --- the table ---------------------------------------------------------------

class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, target, value, passed, detail=""):
        self.rows.append((figure, target, value, "PASS" if passed else "FAIL", detail))

    def fail(self, figure, target, why):
        self.rows.append((figure, target, "not measured", "FAIL", why))

    def print(self):
        header = ("figure", "target", "median", "result", "details (medians)")
        widths = [max(len(str(row[i])) for row in [header, *self.rows]) for i in range(5)]
        line = lambda row: "| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |"
        print(line(header))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for row in self.rows:
            print(line(row))

    def all_passed(self):
        return all(row[3] == "PASS" for row in self.rows)


def median(values):
    return statistics.median(values)


def frame_and_tick(table, bench, runs):
    # The redraws right after a tick and with every cell new are gated
    # against the limit frame of the same work (each distinct picture read
    # once, each changed cell copied once), measured in the same run: both
    # are pixel copies and file reads, and move together with the machine.
    # The floor frame (600 opens, reads and decodes) is half system calls,
    # whose cost moves with the kernel: its ratio is shown, and gates only the
    # averaged frame in play, which has no limit of its own.
    limit_rows = [
        ("redrawAfterTick", "limitAfterTick",
         "redraw frame right after a tick (moved cells, 4 fields)"),
        ("redrawEveryCell", "limitEveryCell",
         "redraw frame with all 600 cells new (picture set switched)"),
    ]
    in_play = ("redrawInPlay", "redraw frame in play, averaged (a tick every 18 frames)")
    limit_target = "<= 1.5 x limit frame"
    floor_target = "<= 0.10 x floor frame"
    try:
        reports = []
        for run in range(runs):
            log(f"frame benchmark, run {run + 1} of {runs}")
            reports.append(run_gbench(os.path.join(bench, "FrameBench"), 0.5))
        floor = [microseconds(r["floorFrame"], "real_time") for r in reports]
        for name, limit_name, figure in limit_rows:
            frame = [microseconds(r[name], "real_time") for r in reports]
            limit = [microseconds(r[limit_name], "real_time") for r in reports]
            value = median([f / li for f, li in zip(frame, limit)])
            floor_ratio = median([f / fl for f, fl in zip(frame, floor)])
            table.add(figure, limit_target, f"{value:.2f} x limit", value <= 1.5,
                      f"{median(frame):.0f} us vs limit {median(limit):.0f} us; "
                      f"{floor_ratio:.3f} x floor ({median(floor):.0f} us)")
        name, figure = in_play
        frame = [microseconds(r[name], "real_time") for r in reports]
        value = median([f / fl for f, fl in zip(frame, floor)])
        table.add(figure, floor_target, f"{value:.3f} x floor", value <= 0.10,
                  f"{median(frame):.0f} us vs floor {median(floor):.0f} us")
    except RuntimeError as error:
        for _, _, figure in limit_rows:
            table.fail(figure, limit_target, str(error))
        table.fail(in_play[1], floor_target, str(error))

    try:
        ticks = []
        for run in range(runs):
            log(f"tick benchmark, run {run + 1} of {runs}")
            ticks.append(microseconds(run_gbench(os.path.join(bench, "TickBench"), 0.3)
                                      ["boardTickAtLevel7"], "real_time"))
        value = median(ticks)
        table.add("one board tick at level 7", "< 20 us", f"{value:.2f} us", value < 20)
    except RuntimeError as error:
        table.fail("one board tick at level 7", "< 20 us", str(error))


def rating(table, bench, runs):
    reads = [("BM_ReadOurRtf", "reading the game's own RTF rating file"),
             ("BM_ReadWordStyleRtf", "reading a word processor's RTF rating file"),
             ("BM_ReadUnicodeEscapedRtf", "reading a word processor's \\uN Cyrillic rating file"),
             ("BM_ReadPlainText", "reading a plain-text rating file")]
    try:
        reports = []
        for run in range(runs):
            log(f"rating benchmark, run {run + 1} of {runs}")
            reports.append(run_gbench(os.path.join(bench, "RatingBench"), 0.5,
                                      "Append|Read"))
        append = median([microseconds(r["BM_AppendOneLineToTenThousand"], "real_time") / 1000
                         for r in reports])
        table.add('appending one line to a 10,000-line "Rating.dat"', "< 30 ms",
                  f"{append:.1f} ms", append < 30, "synced to disk")
        for name, figure in reads:
            speed = median([r[name]["bytes_per_second"] / 1e6 for r in reports])
            table.add(figure, ">= 100 MB/s", f"{speed:.0f} MB/s", speed >= 100)
        ratio = median([r["BM_ReadUnicodeEscapedRtf"]["bytes_per_second"] /
                        r["BM_ReadOurRtf"]["bytes_per_second"] for r in reports])
        table.add("\\uN Cyrillic read against the game's own, same run", ">= 0.5 x",
                  f"{ratio:.2f} x", ratio >= 0.5, "in bytes a second")
    except RuntimeError as error:
        table.fail('appending one line to a 10,000-line "Rating.dat"', "< 30 ms", str(error))
        for _, figure in reads:
            table.fail(figure, ">= 100 MB/s", str(error))
        table.fail("\\uN Cyrillic read against the game's own, same run", ">= 0.5 x", str(error))


def watching(table, bench, runs):
    figure = "the watcher's seek to the end of an hour at level 70"
    try:
        seeks = []
        for run in range(runs):
            log(f"watcher seek benchmark, run {run + 1} of {runs}")
            report = run_gbench(os.path.join(bench, "WatchSeekBench"), 0.3, "/70$")
            seeks.append(max(microseconds(report["seekToTheEndOfAnHour"], "real_time"),
                             microseconds(report["seekBackFromTheEndOfAnHour"], "real_time"))
                         / 1000)
        value = median(seeks)
        table.add(figure, "< 100 ms", f"{value:.1f} ms", value < 100,
                  "the slower of forward from the start and back from the end")
    except RuntimeError as error:
        table.fail(figure, "< 100 ms", str(error))


def whole_program(table, build, folder, args):
    bench = os.path.join(build, "bench")
    game = os.path.join(build, "app", "plimtok")
    bare = os.path.join(bench, "BareWindow")

    figure = "start-up to the first painted window (Xvfb)"
    try:
        timer = os.path.join(bench, "FirstPaintTimer")
        probe = os.path.join(bench, "libFirstPaintProbe.so")
        # One start of each first, so both find the same warm caches.
        first_paint_ms(timer, probe, folder, game)
        first_paint_ms(timer, probe, folder, bare)
        games, bares = [], []
        for run in range(args.startups):
            log(f"start-up, pair {run + 1} of {args.startups}")
            order = [(game, games), (bare, bares)]
            for program, into in order if run % 2 == 0 else reversed(order):
                into.append(first_paint_ms(timer, probe, folder, program))
        value = median([g[0] / b[0] for g, b in zip(games, bares)])
        table.add(figure, "<= 1.2 x bare window", f"{value:.2f} x bare", value <= 1.2,
                  f"game {median([g[0] for g in games]):.0f} ms, "
                  f"bare {median([b[0] for b in bares]):.0f} ms; processor time by then: "
                  f"game {median([g[1] for g in games]):.0f} ms, "
                  f"bare {median([b[1] for b in bares]):.0f} ms")
    except (RuntimeError, ValueError, subprocess.TimeoutExpired) as error:
        table.fail(figure, "<= 1.2 x bare window", str(error))

    figure = f"CPU of a running game over {args.cpu_seconds:g} s (Xvfb)"
    try:
        games, bares = [], []
        for run in range(args.cpu_runs):
            log(f"CPU of a running game, run {run + 1} of {args.cpu_runs} ({args.cpu_seconds:g} s)")
            try:
                game_share, bare_share = measure_cpu(game, bare, folder, args.cpu_seconds)
            except RuntimeError as error:
                # Driving a window from outside can miss a beat; one more try.
                log(f"  {error}; trying again")
                game_share, bare_share = measure_cpu(game, bare, folder, args.cpu_seconds)
            games.append(game_share)
            bares.append(bare_share)
        value = median([g / b for g, b in zip(games, bares)])
        table.add(figure, "<= 2 x bare window", f"{value:.2f} x bare", value <= 2,
                  f"game {median(games):.2f} %, bare {median(bares):.2f} % of a core")
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        table.fail(figure, "<= 2 x bare window", str(error))

    peak_figure = f"peak resident memory after {args.frames:,} frames"
    growth_figure = f"resident memory growth from frame 1,000 to {args.frames:,}"
    try:
        driver = os.path.join(bench, "GameDriver")
        peaks, bare_peaks, growths = [], [], []
        for run in range(args.memory_runs):
            log(f"memory over {args.frames} frames, run {run + 1} of {args.memory_runs}")
            game_figures, bare_figures = memory_figures(driver, bare, folder, args.frames)
            peaks.append(game_figures["peak_rss_kb"])
            bare_peaks.append(bare_figures["peak_rss_kb"])
            growths.append(game_figures["rss_kb_at_end"] - game_figures["rss_kb_at_1000"])
        value = median([p / b for p, b in zip(peaks, bare_peaks)])
        table.add(peak_figure, "<= 1.25 x bare window", f"{value:.2f} x bare", value <= 1.25,
                  f"game {median(peaks) / 1024:.1f} MiB, bare {median(bare_peaks) / 1024:.1f} MiB")
        growth = median(growths)
        table.add(growth_figure, "none (0 kB)", f"{growth:.0f} kB", growth <= 0,
                  f"every run: {', '.join(str(g) for g in growths)} kB")
    except (RuntimeError, KeyError, subprocess.TimeoutExpired) as error:
        table.fail(peak_figure, "<= 1.25 x bare window", str(error))
        table.fail(growth_figure, "none (0 kB)", str(error))


def results_window(table, build, folder, args):
    """The results window on the largest rating files the reader takes: the
    game's own RTF just under 128 MiB, and plain text just under 2,000,000
    lines and 128 MiB. Its first rows are timed from just before it starts;
    a bare Qt window's first paint is taken in the same run for comparison."""
    bench = os.path.join(build, "bench")
    driver = os.path.join(bench, "ResultsDriver")
    timer = os.path.join(bench, "FirstPaintTimer")
    probe = os.path.join(bench, "libFirstPaintProbe.so")
    bare = os.path.join(bench, "BareWindow")
    kinds = [("rtf", "the game's RTF file of 128 MiB", "save", "a save by the game"),
             ("plain", "a plain-text file of 2,000,000 lines", "append",
              "a line appended in place")]
    rows = {}
    try:
        for kind, _, _, _ in kinds:
            made = subprocess.run([driver, f"--write-{kind}", os.path.join(folder, f"big.{kind}")],
                                  capture_output=True, text=True, timeout=600, check=True)
            log(f"results window: {kind} file made, {made.stdout.strip()}")
        for run in range(args.results_runs):
            for kind, _, change, _ in kinds:
                log(f"results window, {kind}, run {run + 1} of {args.results_runs}")
                bare_ms = first_paint_ms(timer, probe, folder, bare)[0]
                work = os.path.join(folder, "results.dat")
                shutil.copy(os.path.join(folder, f"big.{kind}"), work)
                started = time.monotonic_ns()
                result = subprocess.run([driver, "--started", str(started), "--change", change, work],
                                        capture_output=True, text=True, timeout=600)
                os.remove(work)
                if result.returncode != 0:
                    raise RuntimeError(f"ResultsDriver: {result.stderr.strip()[-300:]}")
                words = dict(word.split("=") for word in result.stdout.split())
                words = {k: float(v) for k, v in words.items()}
                words["bare_ms"] = bare_ms
                rows.setdefault(kind, []).append(words)
    except (RuntimeError, ValueError, subprocess.SubprocessError) as error:
        for _, name, _, _ in kinds:
            table.fail(f"results window: first rows of {name}", "<= 1 s", str(error))
        return

    for kind, name, _, change_name in kinds:
        runs = rows[kind]
        first = median([r["first_rows_ms"] for r in runs])
        ratio = median([r["first_rows_ms"] / r["bare_ms"] for r in runs])
        table.add(f"results window: first rows of {name} (Xvfb)", "<= 1 s",
                  f"{first / 1000:.2f} s", first <= 1000,
                  f"{ratio:.1f} x a bare window's first paint ({median([r['bare_ms'] for r in runs]):.0f} ms), "
                  f"{int(runs[0]['first_rows']):,} of {int(runs[0]['rows']):,} rows; all of them in "
                  f"{median([r['all_rows_ms'] for r in runs]) / 1000:.2f} s")
        sorts = [max(r[f"sort_ms_{c}"] for c in range(5)) for r in runs]
        slowest = median(sorts)
        per_column = ", ".join(f"{median([r[f'sort_ms_{c}'] for r in runs]):.0f}"
                               for c in range(5))
        table.add(f"results window: sort {name} by any column", "< 0.5 s",
                  f"{slowest:.0f} ms", slowest < 500,
                  f"slowest column; name, date, pass mark, score, level: {per_column} ms")
        reload = median([r["reload_ms"] for r in runs])
        table.add(f"results window: reload of {name} after {change_name}", "< 1 s",
                  f"{reload:.0f} ms", reload < 1000,
                  f"from the change's end to the new row painted; the change itself "
                  f"{median([r['change_ms'] for r in runs]):.0f} ms")
        memory = median([r["peak_rss_kb"] * 1024 / r["file_bytes"] for r in runs])
        table.add(f"results window: peak memory on {name}", "< 3 x the file",
                  f"{memory:.2f} x the file", memory < 3,
                  f"{median([r['peak_rss_kb'] for r in runs]) / 1024:.0f} MiB, "
                  "first rows, five sorts and a reload")
    tsv_against_reading(table, build, folder, args, kinds)


def tsv_against_reading(table, build, folder, args, kinds):
    """`plimtok-results --tsv` on each large file, the whole program from start
    to exit with its output thrown away, against the reader alone on the same
    file (bench/ResultsLoadTimer): printing should cost no more than reading."""
    program = os.path.join(build, "results", "plimtok-results")
    timer = os.path.join(build, "bench", "ResultsLoadTimer")
    for kind, name, _, _ in kinds:
        figure = f"plimtok-results --tsv of {name}"
        path = os.path.join(folder, f"big.{kind}")
        try:
            tsv_ms, read_ms = [], []
            for run in range(args.results_runs):
                log(f"--tsv, {kind}, run {run + 1} of {args.results_runs}")
                read = subprocess.run([timer, path, "1"], capture_output=True, text=True,
                                      timeout=600, check=True)
                read_ms.append(float(read.stdout.split()[0]))
                started = time.monotonic_ns()
                subprocess.run([program, "--tsv", path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, timeout=600, check=True)
                tsv_ms.append((time.monotonic_ns() - started) / 1e6)
        except (ValueError, IndexError, subprocess.SubprocessError) as error:
            table.fail(figure, "<= 2 x reading", str(error))
            continue
        ratio = median([t / r for t, r in zip(tsv_ms, read_ms)])
        table.add(figure, "<= 2 x reading", f"{ratio:.2f} x reading", ratio <= 2,
                  f"--tsv {median(tsv_ms) / 1000:.2f} s, the reader alone "
                  f"{median(read_ms) / 1000:.2f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5, help="runs of each benchmark binary")
    parser.add_argument("--startups", type=int, default=15, help="start-up pairs")
    parser.add_argument("--cpu-runs", type=int, default=3)
    parser.add_argument("--cpu-seconds", type=float, default=30)
    parser.add_argument("--memory-runs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=10000)
    parser.add_argument("--results-runs", type=int, default=3,
                        help="runs of the results window on each large file")
    parser.add_argument("--only", choices=["game", "results"],
                        help="measure only the game's figures, or only the results window's")
    args = parser.parse_args()

    started = time.monotonic()
    load = os.getloadavg()[0]
    table = Table()
    bench = os.path.join(args.build, "bench")
    with tempfile.TemporaryDirectory(prefix="plimtok-bench-") as folder:
        # The game's folder: its pictures and an empty rating file.
        assets = os.path.join(args.source, "assets")
        for name in os.listdir(assets):
            shutil.copy(os.path.join(assets, name), folder)
        if args.only != "results":
            frame_and_tick(table, bench, args.runs)
            rating(table, bench, args.runs)
            whole_program(table, args.build, folder, args)
        if args.only != "game":
            results_window(table, args.build, folder, args)
            watching(table, bench, args.runs)

    print()
    print(f"PLIMTOK performance, {time.strftime('%Y-%m-%d %H:%M')}, "
          f"{len(os.sched_getaffinity(0))} cores it may use of the machine's {os.cpu_count()} "
          f"({platform.processor() or platform.machine()}), "
          f"load average {load:.1f} at the start; medians of {args.runs} benchmark runs, "
          f"{args.startups} start-up pairs, {args.cpu_runs} CPU runs, "
          f"{args.memory_runs} memory runs")
    print()
    table.print()
    print()
    print(f"({time.monotonic() - started:.0f} s of measuring)")
    return 0 if table.all_passed() else 1


if __name__ == "__main__":
    sys.exit(main())
