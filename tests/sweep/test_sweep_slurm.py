"""quarnel-sweep --slurm on a one-node Slurm cluster that the test starts:
the same rows as a sweep here, and the runs of a lost array submitted again;
Slurm where a site puts it, signals as a user sends them, tasks cancelled
and runs that fail."""
import fcntl
import os
import re
import shlex
import shutil
import signal
import subprocess
import termios
import threading
import time

import pytest

from slurm_cluster import SlurmCluster
from sweep_support import BATCH, GRID, RUNS, SWEEP, by_run, comparable, rows, sweep


@pytest.fixture(scope="module")
def slurm(tmp_path_factory):
    if os.geteuid() != 0:
        pytest.skip("the Slurm cluster of this test is started as root: run the tests as root to try --slurm")
    with SlurmCluster(tmp_path_factory.mktemp("slurm")) as cluster:
        yield cluster


def test_a_sweep_on_slurm_gives_the_rows_of_a_sweep_here(reference, tmp_path, slurm):
    sweep(tmp_path, *GRID, "--slurm", "--slurm-chunk", "5", "--slurm-throttle", "2", env=slurm.environment)
    assert sorted((comparable(row) for row in rows(tmp_path)), key=lambda row: int(row["run"])) == reference
    assert not list((tmp_path / "rows").glob("*.csv"))
    # Five runs a task: three tasks.
    assert len(list((tmp_path / "slurm").glob("task-*.out"))) == 3


def test_the_runs_of_a_cancelled_array_are_submitted_again(reference, tmp_path, slurm):
    process = subprocess.Popen([SWEEP, str(tmp_path), *GRID, "--slurm", "--slurm-throttle", "1"],
                               env=slurm.environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    end = time.monotonic() + 60
    while not list((tmp_path / "rows").glob("*.csv")) and time.monotonic() < end:
        time.sleep(0.02)
    # As an administrator, a time limit or a failing node ends it.
    for job in slurm.run("squeue", "-h", "-o", "%A").split():
        slurm.run("scancel", job)
    assert process.wait(timeout=60) == 1
    said = process.stderr.read()
    assert "run(s) without a row; the same command submits them:\n  " in said
    assert said.endswith(" ".join([SWEEP, str(tmp_path), *GRID, "--slurm", "--slurm-throttle", "1"]) + "\n")
    assert 0 < len(rows(tmp_path)) < RUNS
    sweep(tmp_path, *GRID, "--slurm", env=slurm.environment)
    assert sorted((comparable(row) for row in rows(tmp_path)), key=lambda row: int(row["run"])) == reference


def test_a_failed_run_on_slurm_keeps_its_row(tmp_path, slurm):
    # The array's status is the failed run's (2): the sweep still takes the
    # rows in, and fails for that run.
    result = sweep(tmp_path, "--vary", "threshold=0.1,x", "--steps", "5", "--lattice", "21x21", "--slurm",
                   env=slurm.environment, check=False)
    assert result.returncode == 1
    assert "2 runs done now, 1 of them failed" in result.stderr
    by_threshold = {row["threshold"]: row for row in rows(tmp_path)}
    assert by_threshold["0.1"]["exit_status"] == "0" and by_threshold["x"]["exit_status"] == "2"


def test_a_sweep_on_slurm_gives_the_series_of_a_sweep_here(tmp_path, slurm):
    series = [*GRID, "--measures-every", "50"]
    sweep(tmp_path / "here", *series)
    sweep(tmp_path / "slurm", *series, "--slurm", "--slurm-chunk", "6", env=slurm.environment)
    lines = {place: sorted((tmp_path / place / "series.csv").read_text().splitlines()) for place in ("here", "slurm")}
    assert lines["slurm"] == lines["here"] and len(lines["here"]) == 1 + RUNS * 7
    assert not list((tmp_path / "slurm" / "series").iterdir())


# What a sweep on Slurm meets on a real cluster, each held against the same
# sweep here: rows equal, no run ran twice, none lost.
FAILING = ["--vary", "threshold=0.1,x,0.2", "--seed", "3", "--steps", "40", "--lattice", "21x21"]
SLURM_PROGRAMS = ("sbatch", "squeue", "scancel")


@pytest.fixture(scope="module")
def programs(tmp_path_factory):
    """quarnel-sweep beside a quarnel-batch that notes the row file of each
    run that ran to its end, to count the runs that ran twice; and Slurm's
    programs in a folder of their own, as a site installs them in /opt."""
    folder = tmp_path_factory.mktemp("programs")
    shutil.copy(SWEEP, folder / "quarnel-sweep")
    batch = folder / "quarnel-batch"
    batch.write_text(f"""#!/bin/sh
{shlex.quote(BATCH)} "$@"
status=$?
for argument; do
  case "$argument" in */rows/*.csv) [ -f "$argument" ] && echo "$argument" >> {shlex.quote(str(folder / 'ended'))};; esac
done
exit $status
""")
    batch.chmod(0o755)
    site = folder / "site" / "bin"
    site.mkdir(parents=True)
    for program in SLURM_PROGRAMS:
        shutil.copy(shutil.which(program, path="/usr/bin"), site / program)
    return folder


def hiding_slurm(command):
    """command in a mount namespace where /usr/bin holds no Slurm."""
    covers = " && ".join(f"mount --bind /dev/null /usr/bin/{program}" for program in SLURM_PROGRAMS)
    return ["unshare", "--mount", "sh", "-c", covers + ' && exec "$@"', "sh", *command]


def wait_until(condition):
    end = time.monotonic() + 60
    while not condition():
        assert time.monotonic() < end, "the array did not get there"
        time.sleep(0.02)


def first_row(folder, slurm):
    wait_until(lambda: list((folder / "rows").glob("*.csv")) if (folder / "rows").is_dir() else False)


def cancel_last_task(folder, slurm):
    # As a user who takes one task back while it waits: its runs are lost.
    wait_until(lambda: slurm.run("squeue", "-h", "-o", "%A"))
    job = slurm.run("squeue", "-h", "-o", "%A").split()[0]
    slurm.run("scancel", f"{job}_{RUNS - 1}")


# case: (what the sweep is given, how it is started, what comes while it waits, its exit status)
CASES = {
    "Slurm on PATH alone": ([], "path-only", None, 0),
    "SIGHUP under nohup": (["--slurm-throttle", "1"], "nohup", ("hup", first_row), 0),
    "Ctrl+C at a terminal": (["--slurm-throttle", "1"], "terminal", ("ctrl-c", first_row), 130),
    "Ctrl+C at a terminal, a job name of its own": (
        ["--slurm-throttle", "1", "--slurm-arg=--job-name=dendrites"], "terminal", ("ctrl-c", first_row), 130),
    "SIGTERM, a job name of its own": (
        ["--slurm-throttle", "1", "--slurm-arg=--job-name=dendrites"], "plain", ("term", first_row), 143),
    "a task cancelled with scancel": (["--slurm-throttle", "1"], "plain", ("scancel", cancel_last_task), 1),
    "a run that fails": ([], "plain", None, 1),
}


def start_sweep(command, how, env):
    """The sweep as how says, with what it said read as it comes."""
    said = []
    if how == "terminal":
        leader, follower = os.openpty()
        process = subprocess.Popen(command, env=env, stdin=follower, stdout=follower, stderr=follower,
                                   start_new_session=True,
                                   preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(follower)

        def read():
            while True:
                try:
                    chunk = os.read(leader, 4096)
                except OSError:
                    return
                if not chunk:
                    return
                said.append(chunk.decode(errors="replace"))
        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        reader.leader = leader
        return process, said, lambda: os.write(leader, b"\x03"), reader
    if how == "nohup":
        command = ["nohup", *command]
    elif how == "path-only":
        command = hiding_slurm(command)
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
    reader = threading.Thread(target=lambda: said.append(process.stderr.read()), daemon=True)
    reader.start()
    return process, said, None, reader


@pytest.mark.parametrize("case", CASES)
def test_a_sweep_on_slurm_loses_no_run_and_runs_none_twice(case, reference, tmp_path, slurm, programs):
    given, how, event, status = CASES[case]
    grid = FAILING if case == "a run that fails" else GRID
    if grid is GRID:
        expected = reference
    else:
        sweep(tmp_path / "here", *grid, check=False)
        expected = by_run(rows(tmp_path / "here"))
    folder = tmp_path / "slurm"
    env = {**slurm.environment, "PATH": f"{programs / 'site' / 'bin'}:{os.environ['PATH']}"}
    command = [str(programs / "quarnel-sweep"), str(folder), *grid, "--slurm", *given]
    process, said, ctrl_c, reader = start_sweep(command, how, env)
    if event is not None:
        what, when = event
        when(folder, slurm)
        if how == "terminal":
            wait_until(lambda: "running" in "".join(said))
        {"hup": lambda: process.send_signal(signal.SIGHUP), "term": lambda: process.send_signal(signal.SIGTERM),
         "ctrl-c": ctrl_c, "scancel": lambda: None}[what]()
    assert process.wait(timeout=120) == status, "".join(said)
    reader.join(timeout=10)
    if hasattr(reader, "leader"):
        os.close(reader.leader)
    said = "".join(said)
    assert re.search(r"^quarnel-sweep: \d+ run\(s\) submitted as Slurm job \d+ ", said, re.M), said
    # A terminal has the bar; elsewhere not a line more.
    assert ("pending" in said and "running" in said) == (how == "terminal"), said
    # Cancelled, the array is gone with the sweep.
    assert slurm.run("squeue", "-h") == ""
    if status in (130, 143) or case == "a task cancelled with scancel":
        assert len(rows(folder)) < len(expected)
        again = subprocess.run([str(programs / "quarnel-sweep"), str(folder), *grid, "--slurm"], env=env,
                               capture_output=True, text=True)
        assert again.returncode == 0, again.stderr
    assert by_run(rows(folder)) == expected
    ended = (programs / "ended").read_text().splitlines() if (programs / "ended").exists() else []
    ours = [line for line in ended if line.startswith(str(folder) + "/")]
    repeated = len(ours) - len(set(ours))
    lost = len(expected) - len(set(ours))
    print(f"\n{case}: runs repeated {repeated}, runs lost {lost}, exit status {status}")
    assert repeated == 0 and lost == 0


def test_slurm_missing_from_path_is_said(tmp_path, slurm):
    env = {**slurm.environment, "PATH": os.environ["PATH"]}
    result = subprocess.run(hiding_slurm([SWEEP, str(tmp_path), *GRID, "--slurm"]), env=env, capture_output=True,
                            text=True)
    assert result.returncode == 2
    assert result.stderr.startswith("quarnel-sweep: --slurm needs Slurm's sbatch, which is not on PATH: ")
    assert not (tmp_path / "runs.csv").exists() or rows(tmp_path) == []


def test_a_refused_submission_says_why(tmp_path, slurm):
    result = sweep(tmp_path, *GRID, "--slurm", "--slurm-arg=--partition=nowhere", env=slurm.environment, check=False)
    assert result.returncode == 1
    assert re.search(r"^quarnel-sweep: sbatch failed \(status \d+\): .*partition", result.stderr, re.M), result.stderr
