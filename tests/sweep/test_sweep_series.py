"""--measures-every N: every run's measures in DIR/series.csv, each run's
rows as quarnel-batch --measures --every N writes them, and every run that
has a row has its series exactly once, however the sweep was stopped."""
import csv
import io
import subprocess
from collections import Counter

import pytest

from sweep_support import BATCH, GRID, RUNS, SWEEP, by_run, rows, sweep, wait_for_rows
from test_sweep import INTERRUPTIONS

SERIES = [*GRID, "--measures-every", "10"]


def series(folder):
    with open(folder / "series.csv", newline="") as file:
        return list(csv.DictReader(file))


def series_lines(folder):
    """series.csv's rows as its lines, each with how often it is there."""
    return Counter((folder / "series.csv").read_text().splitlines()[1:])


@pytest.fixture(scope="module")
def reference_series(tmp_path_factory):
    folder = tmp_path_factory.mktemp("series")
    sweep(folder, *SERIES, "--jobs", "2")
    return folder


def test_each_runs_series_is_what_quarnel_batch_writes_for_its_command(reference_series):
    folder = reference_series
    header = (folder / "series.csv").read_text().splitlines()[0]
    measures = subprocess.run([BATCH, "--steps", "0", "--lattice", "1x1", "--measures", "-"], capture_output=True,
                              text=True, check=True).stdout.splitlines()[0]
    assert header == "run,point,threshold,noise,repetition," + measures
    table = series(folder)
    for row in rows(folder):
        words = row["command"].split()
        batch = subprocess.run([BATCH, *words[1:], "--measures", "-", "--every", "10"], capture_output=True,
                               text=True, check=True).stdout
        expected = list(csv.DictReader(io.StringIO(batch)))
        mine = [entry for entry in table if entry["run"] == row["run"]]
        assert [{key: entry[key] for key in expected[0]} for entry in mine] == expected
        assert {(entry["point"], entry["threshold"], entry["noise"], entry["repetition"]) for entry in mine} == {
            (row["point"], row["threshold"], row["noise"], row["repetition"])}
    # Steps 0, 10, ..., 300 of each run.
    assert len(table) == RUNS * 31
    # The runs' own files are taken in and gone.
    assert list((folder / "series").iterdir()) == []


def start(folder):
    return subprocess.Popen([SWEEP, str(folder), *SERIES, "--jobs", "2"], start_new_session=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


@pytest.mark.parametrize("interruption", INTERRUPTIONS)
def test_a_stopped_sweep_goes_on_with_no_runs_series_lost_or_twice(reference_series, tmp_path, interruption):
    process = start(tmp_path)
    wait_for_rows(tmp_path, 2)
    INTERRUPTIONS[interruption](process)
    assert process.wait(timeout=60) != 0
    said = process.stderr.read()
    kept = len(rows(tmp_path))
    if interruption in ("Ctrl+C", "SIGTERM", "SIGHUP"):
        # The rows kept and the command that goes on.
        assert f"runs.csv keeps {kept} of the experiment's {RUNS} runs" in said
        assert said.endswith(f"{RUNS - kept} run(s) without a row; the same command runs them:\n  " +
                             " ".join([SWEEP, str(tmp_path), *SERIES, "--jobs", "2"]) + "\n")
    sweep(tmp_path, *SERIES)
    assert by_run(rows(tmp_path)) == by_run(rows(reference_series))
    assert series_lines(tmp_path) == series_lines(reference_series)
    assert max(series_lines(tmp_path).values()) == 1


# What a power cut can leave between a run's series and its row.
DAMAGES = {
    # The series written, the row not: the run runs again, its series once.
    "series without its row": lambda text, runs: (text, runs[:-1]),
    # A write of the series torn.
    "torn series": lambda text, runs: (text + "5,2,0.1,0,1,0,1,1", runs[:-1]),
    # A torn row in runs.csv.
    "torn row": lambda text, runs: (text, runs[:-1] + [runs[-1][:30]]),
}


@pytest.mark.parametrize("damage", DAMAGES)
def test_what_a_power_cut_leaves_between_series_and_row_is_taken_out(reference_series, tmp_path, damage):
    sweep(tmp_path, *SERIES)
    lines = (tmp_path / "runs.csv").read_text().splitlines(keepends=True)
    text, runs = DAMAGES[damage]((tmp_path / "series.csv").read_text(), lines)
    (tmp_path / "series.csv").write_text(text)
    (tmp_path / "runs.csv").write_text("".join(runs))
    result = sweep(tmp_path, *SERIES)
    assert "1 run done now" in result.stderr
    assert series_lines(tmp_path) == series_lines(reference_series)
    assert by_run(rows(tmp_path)) == by_run(rows(reference_series))


def test_listed_commands_write_series_the_next_invocation_takes(reference_series, tmp_path):
    listed = sweep(tmp_path, *SERIES, "--list").stdout.splitlines()
    assert all("--measures" in line and "--every 10" in line for line in listed)
    for command in listed[:4]:
        subprocess.run(command, shell=True, check=True, capture_output=True)
    sweep(tmp_path, *SERIES)
    assert series_lines(tmp_path) == series_lines(reference_series)


def test_another_step_between_rows_is_refused(reference_series, tmp_path):
    sweep(tmp_path, *SERIES)
    result = sweep(tmp_path, *GRID, "--measures-every", "5", check=False)
    assert result.returncode == 2
    assert ("its runs have their measures every 10 steps in series.csv, this command's every 5 steps: give "
            "--measures-every 10") in result.stderr
    result = sweep(tmp_path, *GRID, check=False)
    assert result.returncode == 2 and "this command's none: give --measures-every 10" in result.stderr


def test_a_new_varied_parameter_gives_series_csv_its_column_for_the_old_rows_too(tmp_path):
    base = ["--vary", "threshold=0.05,0.1", "--steps", "30", "--lattice", "21x21", "--measures-every", "10"]
    sweep(tmp_path, *base)
    sweep(tmp_path, *base, "--vary", "aging=0,1")
    fresh = tmp_path / "fresh"
    sweep(fresh, *base, "--vary", "aging=0,1")
    by_key = lambda table: sorted(tuple(row[key] for key in row if key not in ("run", "point")) for row in table)
    assert list(series(tmp_path)[0])[:5] == ["run", "point", "threshold", "aging", "repetition"]
    assert by_key(series(tmp_path)) == by_key(series(fresh))
