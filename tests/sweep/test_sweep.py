"""quarnel-sweep against quarnel-batch: the grid, the rows, and the rows
after every kind of interruption (none run twice, none lost)."""
import csv
import io
import os
import signal
import subprocess
import time

import pytest

from png_reader import read_rgb
from sweep_support import BATCH, GRID, RUNS, SWEEP, comparable, place_of, rows, start, sweep, wait_for_rows


def test_every_run_has_one_row_that_its_command_repeats(reference, tmp_path):
    assert [int(row["run"]) for row in reference] == list(range(RUNS))
    assert {(row["threshold"], row["noise"]) for row in reference} == {
        (t, n) for t in ("0.05", "0.1", "0.15") for n in ("0", "0.4")}
    # Repetition r of every point has the seed 11 + r.
    assert all(int(row["seed"]) == 11 + int(row["repetition"]) for row in reference)
    assert all(int(row["point"]) == int(row["run"]) // 2 for row in reference)
    for row in (reference[0], reference[7]):
        words = row["command"].split()
        assert words[0] == "quarnel-batch"
        again = subprocess.run([BATCH, *words[1:], "--summary", "-"], capture_output=True, text=True, check=True)
        batch_row = comparable(next(csv.DictReader(io.StringIO(again.stdout))))
        assert batch_row == {key: value for key, value in row.items() if key in batch_row}


def held(pid):
    """Whether the process is stopped by SIGSTOP, rather than ended since
    it was looked for (a zombie, or gone)."""
    try:
        os.kill(pid, signal.SIGSTOP)
        # The stop takes effect when the process next runs.
        for _ in range(1000):
            with open(f"/proc/{pid}/stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            if state != "R" and state != "S" and state != "D":
                return state == "T"
            time.sleep(0.001)
    except (ProcessLookupError, FileNotFoundError):
        return False
    raise AssertionError(f"run {pid} never stopped")


def kill_a_worker(process):
    # Timed, not counted: on a busy machine each look takes long.
    end = time.monotonic() + 20
    while time.monotonic() < end and process.poll() is None:
        # A run well under way: not one that is about to end.
        children = subprocess.run(["pgrep", "-P", str(process.pid), "-r", "R,S", "-O", "0.05"],
                                  capture_output=True, text=True).stdout.split()
        if children:
            # Held first, so that a run which ended since the look (a
            # zombie, or gone) is not taken for one that was killed.
            pid = int(children[0])
            if held(pid):
                os.kill(pid, signal.SIGKILL)
                return
        time.sleep(0.005)
    raise AssertionError("no run under way")


# What stops a sweep part-way, and how: the whole group as a terminal's
# Ctrl+C or a power cut does it, the sweep alone as a service manager or a
# closed terminal does, or one of its runs.
INTERRUPTIONS = {
    "Ctrl+C": lambda p: os.killpg(p.pid, signal.SIGINT),
    "SIGTERM": lambda p: os.kill(p.pid, signal.SIGTERM),
    "SIGHUP": lambda p: os.kill(p.pid, signal.SIGHUP),
    "power cut": lambda p: os.killpg(p.pid, signal.SIGKILL),
    "a killed worker": kill_a_worker,
}


@pytest.mark.parametrize("interruption", INTERRUPTIONS)
def test_the_next_invocation_runs_exactly_the_runs_without_a_row(reference, tmp_path, interruption):
    process = start(tmp_path)
    wait_for_rows(tmp_path, 2)
    INTERRUPTIONS[interruption](process)
    status = process.wait(timeout=60)
    assert status != 0
    before = rows(tmp_path)
    assert len(before) < RUNS or interruption == "a killed worker"
    if interruption in ("Ctrl+C", "SIGTERM", "SIGHUP"):
        # Each run was stopped once, as a run stops: none was ended at once
        # in the middle of writing a picture.
        assert not list((tmp_path / "pictures").glob(".*"))
    sweep(tmp_path, *GRID)
    after = rows(tmp_path)
    # The rows that were there stay as they were, and the rest come after.
    assert after[:len(before)] == before
    assert sorted((comparable(row) for row in after), key=lambda row: int(row["run"])) == reference


def test_after_a_full_disk_the_next_invocation_runs_exactly_the_runs_without_a_row(reference, tmp_path):
    import resource

    def small_disk():
        # Files end at 3000 bytes: a write beyond fails as on a full disk.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (3000, 3000))

    result = subprocess.run([SWEEP, str(tmp_path), *GRID, "--jobs", "2"], capture_output=True, text=True,
                            preexec_fn=small_disk)
    assert result.returncode == 1
    assert "runs.csv" in result.stderr or "did not finish" in result.stderr
    before = rows(tmp_path)
    assert len(before) < RUNS
    sweep(tmp_path, *GRID)
    assert sorted((comparable(row) for row in rows(tmp_path)), key=lambda row: int(row["run"])) == reference


def test_a_torn_last_row_is_cut_and_its_run_run_again(reference, tmp_path):
    sweep(tmp_path, *GRID)
    text = (tmp_path / "runs.csv").read_text()
    lines = text.splitlines(keepends=True)
    # The last row half written, as a power cut during its write leaves it.
    (tmp_path / "runs.csv").write_text("".join(lines[:-1]) + lines[-1][:40])
    sweep(tmp_path, *GRID)
    assert sorted((comparable(row) for row in rows(tmp_path)), key=lambda row: int(row["run"])) == reference


def test_another_definition_on_the_folder_is_refused(tmp_path):
    sweep(tmp_path, *GRID)
    result = sweep(tmp_path, *GRID[:-1], "61", check=False)
    assert result.returncode == 2
    assert ("its runs ran with --lattice 41x41 --steps 300, this command gives --lattice 41x41 --steps 61: give the "
            "same set-up options") in result.stderr
    assert len(rows(tmp_path)) == RUNS


@pytest.mark.parametrize("args, message", [
    (["--vary", "seed=1,2"], "--vary takes a field, a check box or lattice, not 'seed'"),
    (["--vary", "aging=0,2"], "--vary aging takes 0 and 1, not '2'"),
    (["--vary", "lattice=10x10,0x3"], "lattice"),
    (["--vary", "threshold=1:2"], "--vary threshold=FROM:TO:COUNT has three parts"),
    (["--vary", "noise=0,1", "--vary", "noise=2"], "--vary noise is given twice"),
    (["--dump", "x"], "quarnel-sweep takes no option --dump"),
    (["--repeat", "0"], "--repeat wants a whole number from 1"),
])
def test_a_command_it_cannot_run_is_refused_before_anything_is_written(tmp_path, args, message):
    result = sweep(tmp_path / "experiment", *args, check=False)
    assert result.returncode == 2
    assert message in result.stderr
    assert not (tmp_path / "experiment").exists()


@pytest.mark.parametrize("args, message", [
    ([], "the experiment's folder is missing"),
    (["--list", "--vary", "noise=0,1"], "the experiment's folder is missing"),
    (["d", "e"], "one folder only: 'e' is another"),
    (["d", "--bogus"], "quarnel-sweep takes no option --bogus: its runs' outputs are its own"),
    (["d", "--threads", "2"], "quarnel-sweep takes no option --threads: its runs' outputs are its own"),
    (["d", "--"], "quarnel-sweep takes no option --: its runs' outputs are its own"),
    (["d", "--seed"], "--seed needs a value"),
    (["d", "--vary"], "--vary needs a value"),
    (["d", "--threshold"], "--threshold needs a value"),
    (["d", "--aging=1"], "--aging takes no value"),
    (["d", "--seed", "-1"], "--seed wants a whole number from 0, not '-1'"),
    (["d", "--seed=18446744073709551616"], "--seed wants a whole number from 0, not '18446744073709551616'"),
    (["d", "--repeat", "2147483648"], "--repeat wants a whole number from 1, not '2147483648'"),
    (["d", "--jobs", "0"], "--jobs wants a whole number from 1, not '0'"),
    (["d", "--slurm-chunk", "0"], "--slurm-chunk wants a whole number from 1, not '0'"),
    (["d", "--slurm-throttle", "x"], "--slurm-throttle wants a whole number from 1, not 'x'"),
    (["d", "--decimal-symbol", "ab"], "--decimal-symbol wants one character, not 'ab'"),
    (["d", "--slurm", "--list"], "--slurm and --list do not go together"),
    (["d", "--vary", "x"], "--vary wants NAME=VALUES, not 'x'"),
    (["d", "--vary", "steps=1:2:3"], "--vary takes a field, a check box or lattice, not 'steps'"),
    (["d", "--vary", "threshold=1:2:0"], "the COUNT of --vary threshold wants a whole number from 1, not '0'"),
    (["d", "--steps", "x"], "--steps wants a count of steps, not 'x'"),
    (["d", "--lattice", "0x0"], "--lattice wants COLSxROWS, each from 1 to 10000, not '0x0'"),
    (["d", "--vary", "threshold=1:2:1000000", "--vary", "noise=1:2:1000000", "--vary", "diffusion=1:2:1000000"],
     "the grid is too large"),
    (["d", "--vary", "threshold=0.1:0.2:1000000"], "the grid has 1000000 runs, more than 100000: --yes runs it"),
    (["d", "--vary", "threshold=0.1:0.2:1000", "--repeat", "101"],
     "the grid has 101000 runs, more than 100000: --yes runs it"),
    (["d", "--noise", "x\n5"], "--noise: a value holds a control character"),
    # A value is read where it is given, before --help is seen.
    (["--jobs", "x", "--help"], "--jobs wants a whole number from 1, not 'x'"),
])
def test_each_misuse_is_named_and_nothing_is_written(tmp_path, args, message):
    result = subprocess.run([SWEEP, *args], capture_output=True, text=True, cwd=tmp_path)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr == f"quarnel-sweep: {message}\n(quarnel-sweep --help shows the usage)\n"
    assert list(tmp_path.iterdir()) == []


def test_every_row_names_the_version_of_both_programs(tmp_path):
    batch = subprocess.run([BATCH, "--version"], capture_output=True, text=True, check=True).stdout
    version = batch.split()[-1]
    assert batch == f"quarnel-batch (Quarnel) {version}\n"
    assert sweep(tmp_path, "--version").stdout == f"quarnel-sweep (Quarnel) {version}\n"
    sweep(tmp_path, "--vary", "threshold=0.1,0.2", "--steps", "3", "--lattice", "11x11")
    assert [row["quarnel_version"] for row in rows(tmp_path)] == [version, version]


def test_a_failed_run_keeps_its_row_and_the_rest_go_on(tmp_path):
    result = sweep(tmp_path, "--vary", "threshold=0.1,x", "--steps", "5", "--lattice", "21x21", check=False)
    assert result.returncode == 1, result.stderr
    by_threshold = {row["threshold"]: row for row in rows(tmp_path)}
    assert by_threshold["0.1"]["exit_status"] == "0"
    assert by_threshold["x"]["exit_status"] == "2"
    assert "'x' is not a valid floating point value" in by_threshold["x"]["message"]
    # Said at the end, and again by the next invocation, which has nothing to run.
    for result in (result, sweep(tmp_path, "--vary", "threshold=0.1,x", "--steps", "5", "--lattice", "21x21",
                                 check=False)):
        assert result.returncode == 1
        assert ("runs.csv keeps 2 of the experiment's 2 runs (1 ended well, 1 failed)\nquarnel-sweep: why runs "
                "failed: --threshold: 'x' is not a valid floating point value. (run 1)\n") in result.stderr


def test_the_listed_commands_write_rows_the_next_invocation_takes(reference, tmp_path):
    listed = sweep(tmp_path, *GRID, "--list").stdout.splitlines()
    assert len(listed) == RUNS
    for command in listed[:5]:
        # As GNU parallel runs each line, through a shell.
        subprocess.run(command, shell=True, check=True, capture_output=True)
    assert len(list((tmp_path / "rows").glob("*.csv"))) == 5
    assert len(sweep(tmp_path, *GRID, "--list").stdout.splitlines()) == RUNS - 5
    assert len(rows(tmp_path)) == 5
    sweep(tmp_path, *GRID)
    assert not list((tmp_path / "rows").glob("*.csv"))
    assert sorted((comparable(row) for row in rows(tmp_path)), key=lambda row: int(row["run"])) == reference


@pytest.mark.parametrize("values, reasons", [
    ("0.1,x", "'x' is not a valid floating point value. (run 1)"),
    ("x,0.1,x", "'x' is not a valid floating point value. (run 0 and 1 more)"),
    # The first three distinct reasons, in the order of the runs.
    ("a,b,0.1,c,d,e", "'a' is not a valid floating point value. (run 0); --threshold: 'b' is not a valid floating "
                      "point value. (run 1); --threshold: 'c' is not a valid floating point value. (run 3); and 2 "
                      "other reasons (runs.csv's message column)"),
])
def test_the_ending_gives_the_first_reasons_of_the_failed_runs(tmp_path, values, reasons):
    result = sweep(tmp_path, "--vary", f"threshold={values}", "--steps", "5", "--lattice", "11x11", check=False)
    assert result.returncode == 1
    assert f"quarnel-sweep: why runs failed: --threshold: {reasons}\n" in result.stderr


def test_stats_give_each_points_mean_deviation_and_standard_error_over_its_runs(tmp_path):
    result = sweep(tmp_path, "--vary", "threshold=0.05,0.1,x", "--vary", "noise=0.4", "--repeat", "3", "--steps", "40",
                   "--lattice", "31x31", check=False)
    assert result.returncode == 1
    with open(tmp_path / "stats.csv", newline="") as file:
        stats = list(csv.DictReader(file))
    assert [(row["point"], row["threshold"], row["n"], row["failed"], row["identical_repetitions"])
            for row in stats] == [("0", "0.05", "3", "0", "0"), ("1", "0.1", "3", "0", "0"), ("2", "x", "0", "3", "0")]
    header = list(stats[0])
    assert header[:6] == ["point", "threshold", "noise", "n", "failed", "identical_repetitions"]
    # Each measure has its three columns; inputs and bookkeeping have none.
    measures = header[6:]
    assert [name.rsplit("_", 1)[1] for name in measures] == ["mean", "sd", "sem"] * (len(measures) // 3)
    for name in ("exit_status", "wall_seconds", "seed", "steps", "potential_sum_hex", "quarnel_version", "threshold"):
        assert f"{name}_mean" not in header and f"{name}_sd" not in header
    assert {"solid_cells_mean", "gyration_radius_sem", "touches_edge_mean"} <= set(header)
    for point in (0, 1):
        cells = [float(row["solid_cells"]) for row in rows(tmp_path) if row["point"] == str(point)]
        mean = sum(cells) / 3
        sd = (sum((c - mean) ** 2 for c in cells) / 2) ** 0.5
        assert float(stats[point]["solid_cells_mean"]) == pytest.approx(mean)
        assert float(stats[point]["solid_cells_sd"]) == pytest.approx(sd)
        assert float(stats[point]["solid_cells_sem"]) == pytest.approx(sd / 3 ** 0.5)
        # Equal values have themselves as their mean, exactly.
        assert stats[point]["steps_run_mean"] == "40" and stats[point]["steps_run_sd"] == "0"
    assert stats[2]["solid_cells_mean"] == stats[2]["solid_cells_sem"] == ""
    assert "identical" not in result.stderr


@pytest.mark.parametrize("repeat, noises, identical", [
    # Without noise every repetition is the same run; one run is no repetition.
    ("3", "0", ["1"]), ("3", "0,0.4", ["1", "0"]), ("1", "0", ["0"]),
])
def test_points_whose_repetitions_are_identical_are_flagged_and_said_once(tmp_path, repeat, noises, identical):
    result = sweep(tmp_path, "--vary", f"noise={noises}", "--repeat", repeat, "--steps", "30", "--lattice", "21x21")
    with open(tmp_path / "stats.csv", newline="") as file:
        assert [row["identical_repetitions"] for row in csv.DictReader(file)] == identical
    said = result.stderr.count("repetitions of")
    assert said == (1 if "1" in identical else 0)
    if said:
        assert (f"the repetitions of {identical.count('1')} of {len(identical)} points are identical"
                in result.stderr)


def test_the_sheet_shows_each_points_first_picture_in_the_grids_order(tmp_path):
    sweep(tmp_path, "--vary", "threshold=0.05,0.1", "--vary", "noise=0,0.4", "--repeat", "2", "--steps", "80",
          "--lattice", "31x31", "--page", "https://example.org/quarnel/")
    sheet = read_rgb(tmp_path / "sheet.png")
    places = {}
    for row in rows(tmp_path):
        if row["repetition"] != "0":
            continue
        picture = read_rgb(tmp_path / "pictures" / f"{row['run']}.png")
        words = row["command"].split()
        subprocess.run([BATCH, *words[1:], "--png", tmp_path / "batch.png"], check=True, capture_output=True)
        assert (picture == read_rgb(tmp_path / "batch.png")).all()
        places[(row["threshold"], row["noise"])] = place_of(sheet, picture)
    assert None not in places.values()
    # Thresholds down the rows, noises across the columns.
    assert places[("0.05", "0")][0] == places[("0.05", "0.4")][0] < places[("0.1", "0")][0]
    assert places[("0.05", "0")][1] == places[("0.1", "0")][1] < places[("0.05", "0.4")][1]
    html = (tmp_path / "sheet.html").read_text()
    # Each tile opens its run in the page, and tells its numbers on hover.
    assert html.count("<img ") == 4
    assert ('href="https://example.org/quarnel/?steps=80&amp;lattice=31x31&amp;threshold=0.1&amp;noise=0.4'
            '&amp;decimal-symbol=.&amp;seed=1"' in html)
    assert 'title="run 6\nsolid_cells ' in html


def test_a_third_varied_parameter_makes_a_sheet_per_value(tmp_path):
    sweep(tmp_path, "--vary", "threshold=0.05,0.1", "--vary", "noise=0,0.4", "--vary", "aging=0,1",
          "--steps", "10", "--lattice", "21x21")
    assert sorted(path.name for path in tmp_path.glob("sheet*")) == [
        "sheet-0.png", "sheet-0.svg", "sheet-1.png", "sheet-1.svg", "sheet.html"]
    html = (tmp_path / "sheet.html").read_text()
    assert "<h2>aging = 0</h2>" in html and "<h2>aging = 1</h2>" in html
