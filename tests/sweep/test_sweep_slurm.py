"""quarnel-sweep --slurm on a one-node Slurm cluster that the test starts:
the same rows as a sweep here, and the runs of a lost array submitted again."""
import os
import subprocess
import time

import pytest

from slurm_cluster import SlurmCluster
from sweep_support import GRID, RUNS, SWEEP, comparable, rows, sweep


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
