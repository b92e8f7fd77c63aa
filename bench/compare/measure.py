#!/usr/bin/env python3
"""Runs every engine on the invoice for each number of lines, as a whole process, and prints a
table per number of lines: the median wall time of the runs, the peak resident set size (as
/usr/bin/time -v reports it), and both as ratios to zortf's run on the same JSON data. Called by
run.sh, which builds zortf and installs the DOCX engines first.

Each run's output is checked before it counts: the total of the lines must be in it, and the
document must have a row per line. A run that fails, is wrong, or goes beyond the time limit is
reported as such, and that engine is not run again on as many lines or more. An engine is run
--runs times, or fewer once its runs at one size took --budget seconds (at least once).

At the end, zortf batch makes the invoice of every order of the Northwind database in the folder
shared/ beside the repository with one worker and with two: documents per second, the CPU time
and the ratio of the two."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = ["docxtemplater", "docxtemplater-plain", "docx-templates", "easy-template-x"]
STREAM_QUERY = "Lines=SELECT ProductName, ProductID, UnitPrice, Quantity, ExtPrice FROM Lines ORDER BY rowid"


class Outcome:
    """The runs of one engine on one number of lines."""

    def __init__(self, name):
        self.name = name
        self.seconds = []
        self.peaks = []  # bytes
        self.failure = None  # text saying why the engine has no figures
        self.output_size = 0

    @property
    def median_seconds(self):
        return statistics.median(self.seconds)

    @property
    def peak_mb(self):
        return statistics.median(self.peaks) / 1e6


def zortf_command(zortf, work, n, stream, out):
    cmd = [zortf, "render", os.path.join(work, "invoice.rtf"), "-o", out, "--lang", "1033",
           "--json", "Qr=" + os.path.join(work, "header.json")]
    if stream:
        cmd += ["--db", os.path.join(work, f"lines-{n}.sqlite"), "--query", STREAM_QUERY, "--stream", "Lines"]
    else:
        cmd += ["--json", "Lines=" + os.path.join(work, f"lines-{n}.json")]
    return cmd


def peer_command(engine, work, n, out):
    return ["node", os.path.join(HERE, "peer.mjs"), engine, os.path.join(work, f"invoice-{engine}.docx"),
            os.path.join(work, "header.json"), os.path.join(work, f"lines-{n}.json"), out]


def timed_run(cmd, limit, time_file, cwd=None):
    """Runs cmd under /usr/bin/time -v within the time limit. Returns (seconds, peak bytes, failure)."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    start = time.perf_counter()
    proc = subprocess.run(["timeout", "--kill-after=10", str(limit), "/usr/bin/time", "-v", "-o", time_file] + cmd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, cwd=cwd)
    seconds = time.perf_counter() - start
    if proc.returncode == 124 or proc.returncode == 137:
        return seconds, 0, f"timed out after {limit} s"
    report = open(time_file).read() if os.path.exists(time_file) else ""
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
    if proc.returncode != 0 or not peak:
        lines = [l for l in proc.stderr.decode(errors="replace").splitlines() if l.strip()
                 and not l.startswith(("\t", "Command "))]
        if any("heap out of memory" in l for l in lines):
            return seconds, 0, f"failed: out of memory (Node's heap limit), after {seconds:.0f} s"
        reason = next((l for l in lines if "Error" in l), lines[0] if lines else "")
        return seconds, 0, f"failed (status {proc.returncode}): {reason.strip()[:100]}"
    return seconds, int(peak.group(1)) * 1024, None


def timed_process(cmd, limit, cwd):
    """Runs cmd as this script's own child, with no program in between, within the time limit.
    Returns (seconds, CPU seconds, failure): batch runs take a fraction of a second, of which
    starting timeout and time would be a part that is the same with one worker or two. (The peak
    memory that the system reports for a child of this script counts the script's own, which the
    child had until it started the program.)"""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, cwd=cwd)
    timer = threading.Timer(limit, proc.kill)
    timer.start()
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    timer.cancel()
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        lines = [l for l in err.decode(errors="replace").splitlines() if l.strip()]
        what = f"timed out after {limit} s" if proc.returncode == -9 else f"failed (status {proc.returncode})"
        return seconds, 0, f"{what}: {lines[0].strip()[:100]}" if lines else what
    return seconds, usage.ru_utime + usage.ru_stime, None


def check_output(path, n, total, docx):
    """Why the document at path is not the invoice of n lines with the given total, or None."""
    if not os.path.exists(path):
        return "no output file"
    if docx:
        with zipfile.ZipFile(path) as z:
            xml = z.read("word/document.xml").decode("utf-8")
        rows = len(re.findall(r"<w:tr[ >]", xml))
        if rows < n + 1:
            return f"{rows} table rows for {n} lines"
        return None if f">{total}<" in xml else f"the total {total} is missing"
    data = open(path, "rb").read()
    rows = data.count(b"\\row")
    if rows != n + 1:
        return f"{rows} table rows for {n} lines"
    return None if f"Total \\lang1033 {total}".encode() in data else f"the total {total} is missing"


def measure(outcome, make_cmd, n, total, docx, args, work):
    out = os.path.join(work, "out-" + re.sub(r"[^a-z0-9]+", "-", outcome.name.lower()).strip("-"))
    for _ in range(args.runs):
        if sum(outcome.seconds) > args.budget:
            break
        if os.path.exists(out):
            os.remove(out)
        seconds, peak, failure = timed_run(make_cmd(out), args.timeout, out + ".time")
        failure = failure or check_output(out, n, total, docx)
        if failure:
            outcome.failure = failure
            break
        outcome.seconds.append(seconds)
        outcome.peaks.append(peak)
        outcome.output_size = os.path.getsize(out)
    return out


def floor_outcome(source, args, work):
    """The physical floor: cp of a file of zortf's output size, as a whole process too."""
    outcome = Outcome("copy floor (cp)")
    target = os.path.join(work, "out-copy")
    for _ in range(args.runs):
        if os.path.exists(target):
            os.remove(target)
        seconds, peak, failure = timed_run(["cp", source, target], args.timeout, target + ".time")
        if failure:
            outcome.failure = failure
            break
        outcome.seconds.append(seconds)
        outcome.peaks.append(peak)
    if os.path.exists(target):
        os.remove(target)
    return outcome


def measure_batch(args, work):
    """zortf batch over the 830 orders of the Northwind database beside the repository, with -j 1 and
    -j 2 taking turns (the machine is shared, so that a busy spell weighs on both alike)."""
    root = os.path.dirname(os.path.dirname(HERE))
    examples = os.path.join(root, "examples")
    database = os.path.normpath(os.path.join(root, "..", "shared", "northwind", "northwind.sqlite"))
    print("\n### zortf batch: the invoice of each order of the Northwind database\n")
    if not os.path.exists(database):
        print(f"Left out: there is no Northwind database at {database} (the folder shared/ beside the "
              "repository).")
        return
    import sqlite3
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        orders = db.execute("SELECT COUNT(*) FROM Orders").fetchone()[0]
    # Two workers gain only from a core that nothing else wants: the load says how busy the
    # machine was.
    print(f"{orders} orders of {database}; whole process, median of {max(args.runs, 5)} runs each, one worker "
          f"and two taking turns; load average {os.getloadavg()[0]:.1f} as they began. CPU s is the user and "
          "system time of a run.\n")
    print("| workers | runs | median s | documents/s | CPU s |")
    print("|---:|---:|---:|---:|---:|")
    folder = os.path.join(work, "batch")
    outcomes = {jobs: Outcome(str(jobs)) for jobs in (1, 2)}
    cpu = {1: [], 2: []}
    for _ in range(max(args.runs, 5)):
        for jobs, outcome in outcomes.items():
            if outcome.failure:
                continue
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            cmd = [args.zortf, "batch", os.path.join(examples, "NW_Invoice_2.rtf"), "--each",
                   "SELECT OrderID FROM Orders ORDER BY OrderID", "-o", os.path.join(folder, "Invoice_{OrderID}.rtf"),
                   "-j", str(jobs), "--db", database, "--query", "Qr=@" + os.path.join(examples, "Qr.sql"),
                   "--query", "Qr2=@" + os.path.join(examples, "Qr2.sql"), "--lang", "1033"]
            # The template names its picture relative to the repository.
            seconds, cpu_seconds, failure = timed_process(cmd, args.timeout, root)
            if not failure and len(os.listdir(folder)) != orders:
                failure = f"{len(os.listdir(folder))} documents for {orders} orders"
            if failure:
                outcome.failure = failure
                continue
            outcome.seconds.append(seconds)
            cpu[jobs].append(cpu_seconds)
    for jobs, outcome in outcomes.items():
        if outcome.failure:
            print(f"| {jobs} | {len(outcome.seconds)} | {outcome.failure} | | |")
        else:
            print(f"| {jobs} | {len(outcome.seconds)} | {cell(outcome.median_seconds, 3)} | "
                  f"{cell(orders / outcome.median_seconds, 0)} | {cell(statistics.median(cpu[jobs]), 3)} |")
    if not any(o.failure for o in outcomes.values()):
        print(f"\n-j 2 makes them {cell(outcomes[1].median_seconds / outcomes[2].median_seconds, 2)} times as fast "
              "as -j 1.")
    shutil.rmtree(folder, ignore_errors=True)


def cell(value, digits):
    return f"{value:.{digits}f}"


def print_table(n, outcomes, reference):
    size = reference.output_size if reference and not reference.failure else 0
    print(f"\n### {n:,} lines\n")
    print(f"zortf's output: {size / 1e6:.1f} MB.\n" if size >= 1e5 else f"zortf's output: {size / 1e3:.1f} kB.\n")
    print("| engine | runs | median s | peak MB | time / zortf | memory / zortf |")
    print("|---|---:|---:|---:|---:|---:|")
    for o in outcomes:
        if o.failure:
            print(f"| {o.name} | {len(o.seconds)} | {o.failure} | | | |")
            continue
        ratio_t = ratio_m = ""
        if reference and not reference.failure:
            ratio_t = cell(o.median_seconds / reference.median_seconds, 2)
            ratio_m = cell(o.peak_mb / reference.peak_mb, 2)
        digits = 3 if o.median_seconds < 1 else 2
        print(f"| {o.name} | {len(o.seconds)} | {cell(o.median_seconds, digits)} | {cell(o.peak_mb, 1)} | {ratio_t} | "
              f"{ratio_m} |")
    sys.stdout.flush()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--zortf", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--sizes", default="100,10000,100000,1000000")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--timeout", type=int, default=600)
    p.add_argument("--budget", type=int, default=300, help="seconds of runs after which an engine is not run again")
    p.add_argument("--no-batch", action="store_true")
    p.add_argument("--engines", default="zortf,zortf-stream," + ",".join(PEERS))
    p.add_argument("--keep", action="store_true", help="keep the data files of each size")
    args = p.parse_args()

    engines = args.engines.split(",")
    sizes = [int(s) for s in args.sizes.split(",")]
    work = args.work
    subprocess.run([sys.executable, os.path.join(HERE, "make_inputs.py"), work, "templates"], check=True)
    given_up = {}  # engine -> why, once it failed or ran out of time on fewer lines
    for n in sizes:
        data_cmd = [sys.executable, os.path.join(HERE, "make_inputs.py"), work, "data", str(n)]
        subprocess.run(data_cmd + (["--sqlite"] if "zortf-stream" in engines else []), check=True)
        total = open(os.path.join(work, f"expected-{n}.txt")).read().strip()
        outcomes, reference, reference_out = [], None, None
        for engine in engines:
            if engine in ("zortf", "zortf-stream"):
                stream = engine == "zortf-stream"
                o = Outcome("zortf, SQLite --stream" if stream else "zortf")
                make = lambda out, stream=stream: zortf_command(args.zortf, work, n, stream, out)
                docx = False
            elif engine in PEERS:
                o = Outcome(engine)
                make = lambda out, engine=engine: peer_command(engine, work, n, out)
                docx = True
            else:
                sys.exit(f"measure.py: unknown engine {engine}")
            if engine in given_up:
                o.failure = given_up[engine]
            else:
                out = measure(o, make, n, total, docx, args, work)
                if o.failure:
                    given_up[engine] = f"not run ({o.failure} on fewer lines)"
                if engine == "zortf" and not o.failure:
                    reference, reference_out = o, out
                elif os.path.exists(out):
                    os.remove(out)
            outcomes.append(o)
        if reference_out:
            outcomes.append(floor_outcome(reference_out, args, work))
            os.remove(reference_out)
        print_table(n, outcomes, reference)
        if not args.keep:
            for name in (f"lines-{n}.json", f"lines-{n}.sqlite"):
                path = os.path.join(work, name)
                if os.path.exists(path):
                    os.remove(path)
    if not args.no_batch:
        measure_batch(args, work)
    for name in os.listdir(work):
        if name.endswith(".time"):
            os.remove(os.path.join(work, name))


if __name__ == "__main__":
    main()
