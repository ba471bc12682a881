"""Experiments that grow: more repetitions, more values, a new varied
parameter at the old fixed text. Only the new runs run, the old rows stay
as they were with their numbers and seeds, and the grown folder holds what
a sweep of the grown grid from scratch holds. A real conflict is refused
with what differs and what to do, and leaves the folder as it was."""
import csv
import io
import os
import pty
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from sweep_support import SWEEP, rows, sweep

BASE = ["--vary", "threshold=0.05,0.1", "--vary", "noise=0,0.4", "--repeat", "2", "--seed", "3", "--steps", "20",
        "--lattice", "21x21"]
# A folder that quarnel-sweep 0.9.0 made with BASE (and --jobs 2).
OLD_FOLDER = Path(__file__).resolve().parent / "data" / "folder-0.9.0"


def column(option):
    """An option's column in runs.csv."""
    return option.replace("-", "_")


def keyed(table, varied, columns=None):
    """The rows by their point's texts and repetition, without what differs
    from run to run of the same inputs or names a run by its number; only
    the given columns, where given."""
    return {tuple(row[column(name)] for name in varied) + (row["repetition"],):
            {key: value for key, value in row.items()
             if key not in ("wall_seconds", "run", "point", "command") and (columns is None or key in columns)}
            for row in table}


# What grows, the grown command, the varied parameters, the runs it adds.
GROWTHS = {
    "more repetitions": (BASE[:5] + ["3"] + BASE[6:], ["threshold", "noise"], 4),
    "more values": (["--vary", "threshold=0.05,0.1,0.15"] + BASE[2:], ["threshold", "noise"], 4),
    "a value before the others": (["--vary", "threshold=0.02,0.05,0.1"] + BASE[2:], ["threshold", "noise"], 4),
    # The check box was not ticked: its old text is 0.
    "a new varied check box": (BASE + ["--vary", "aging=1,0"], ["threshold", "noise", "aging"], 8),
    # The field had its default text.
    "a new varied field at its default": (BASE + ["--vary", "death-age=500,50"],
                                          ["threshold", "noise", "death-age"], 8),
}


@pytest.mark.parametrize("growth", GROWTHS)
@pytest.mark.parametrize("made_by", ["this version", "0.9.0"])
def test_a_grown_experiment_runs_only_its_new_runs_and_keeps_the_old_rows(tmp_path, growth, made_by):
    grown, varied, added = GROWTHS[growth]
    folder = tmp_path / "experiment"
    if made_by == "0.9.0":
        shutil.copytree(OLD_FOLDER, folder)
        # The folder goes on as it is.
        assert "0 runs done now" in sweep(folder, *BASE).stderr
    else:
        sweep(folder, *BASE)
    before = (folder / "runs.csv").read_text()
    result = sweep(folder, *grown)
    assert f"grows from 8 to {8 + added} runs" in result.stderr
    assert f"{added} runs done now, 0 of them failed" in result.stderr
    after = (folder / "runs.csv").read_text()
    # The old rows stay, byte for byte, the new ones come after them, with
    # the next numbers.
    assert after.startswith(before)
    table = rows(folder)
    assert sorted(int(row["run"]) for row in table[8:]) == list(range(8, 8 + added))
    assert all(int(row["seed"]) == 3 + int(row["repetition"]) for row in table)
    fresh = tmp_path / "fresh"
    sweep(fresh, *grown)
    # A 0.9.0 folder's rows have the columns of later versions empty: they
    # are compared on the columns that version wrote.
    with open(OLD_FOLDER / "runs.csv", newline="") as file:
        columns = next(csv.reader(file)) if made_by == "0.9.0" else None
    assert keyed(table, varied, columns) == keyed(rows(fresh), varied, columns)
    # A point's number and its texts go together in runs.csv and stats.csv.
    points = {row["point"]: tuple(row[column(name)] for name in varied) for row in table}
    with open(folder / "stats.csv", newline="") as file:
        stats = list(csv.DictReader(file))
    assert len(stats) == len(points)
    assert all(points[row["point"]] == tuple(row[name] for name in varied) for row in stats)
    # Grown once: the same command goes on with nothing to run.
    again = sweep(folder, *grown)
    assert "grows" not in again.stderr and "0 runs done now" in again.stderr


# What another command changes, and the sentence that says so.
CONFLICTS = {
    "another fixed option": (BASE[:-3] + ["21", "--lattice", "21x21"],
                             "its runs ran with --steps 20 --lattice 21x21, this command gives --steps 21 --lattice "
                             "21x21: give the same set-up options"),
    "a new fixed option": (BASE + ["--aging"], "this command gives --steps 20 --lattice 21x21 --aging"),
    "another seed": (BASE[:7] + ["4"] + BASE[8:],
                     "its runs have the seed 3 + the repetition, --seed 4 others: give --seed 3"),
    "a removed value": (["--vary", "threshold=0.05,0.15"] + BASE[2:],
                        "it has runs at threshold = 0.1, which this command's --vary threshold leaves out: give every "
                        "value it has (0.05,0.1)"),
    "fewer repetitions": (BASE[:5] + ["1"] + BASE[6:],
                          "it has 2 repetitions of every point, --repeat 1 would leave some out: give --repeat 2 or "
                          "more"),
    "a varied parameter no more": (BASE[2:],
                                   "it varies threshold (0.05,0.1), this command does not: give --vary threshold"),
    "a new varied parameter without the old text": (
        BASE + ["--vary", "aging=1"],
        "its runs ran with aging 0, which this command's --vary aging leaves out: add 0 to its values"),
    "another decimal symbol": (BASE + ["--decimal-symbol", ","],
                               "its texts are written with the decimal symbol \".\", this command's with \",\""),
    "series asked for": (BASE + ["--measures-every", "5"],
                         "its runs have no series, this command's would have their measures every 5 steps"),
}


@pytest.mark.parametrize("conflict", CONFLICTS)
def test_a_command_that_would_leave_out_or_change_runs_is_refused_with_what_differs(tmp_path, conflict):
    args, sentence = CONFLICTS[conflict]
    sweep(tmp_path, *BASE)
    before = {path: path.read_bytes() for path in tmp_path.rglob("*") if path.is_file()}
    result = sweep(tmp_path, *args, check=False)
    assert result.returncode == 2
    assert result.stderr.startswith(f"quarnel-sweep: {tmp_path} holds another experiment: ")
    assert sentence in result.stderr
    assert {path: path.read_bytes() for path in tmp_path.rglob("*") if path.is_file()} == before


@pytest.mark.parametrize("damage, message", [
    (lambda text: text.replace("seed 3", "sowing 3"), "line 3 is none that quarnel-sweep writes"),
    # A later definition with another seed: no sweep grew it so.
    (lambda text: text + text.replace("seed 3", "seed 4"), "is not as quarnel-sweep grows an experiment (its runs "
                                                          "have the seed 3"),
])
def test_an_experiment_file_it_did_not_write_is_refused_with_what_is_wrong(tmp_path, damage, message):
    sweep(tmp_path, *BASE)
    text = (tmp_path / "experiment").read_text()
    (tmp_path / "experiment").write_text(damage(text))
    result = sweep(tmp_path, *BASE, check=False)
    assert result.returncode == 2
    assert f"quarnel-sweep: {tmp_path / 'experiment'} {message}" in result.stderr


def without_column(path, name):
    """A CSV file as a version without that column wrote it."""
    with open(path, newline="") as file:
        table = list(csv.reader(file))
    at = table[0].index(name)
    with open(path, "w", newline="") as file:
        csv.writer(file, lineterminator="\n").writerows(row[:at] + row[at + 1:] for row in table)


@pytest.mark.parametrize("lacked", ["tips", "touches_edge"])
def test_the_files_of_a_version_with_fewer_columns_get_them_once_empty_and_nothing_runs_again(tmp_path, lacked):
    args = [*BASE, "--measures-every", "10"]
    sweep(tmp_path, *args)
    full = {name: (tmp_path / name).read_text() for name in ("runs.csv", "series.csv")}
    for name in full:
        without_column(tmp_path / name, lacked)
    older = (tmp_path / "runs.csv").read_text()
    result = sweep(tmp_path, *args)
    assert "0 runs done now" in result.stderr
    assert (f"gave {tmp_path / 'runs.csv'} the columns of this quarnel-batch's summary that its rows lacked, empty in "
            f"them; the file as it was is {tmp_path / 'runs-before-new-columns.csv'}") in result.stderr
    assert (tmp_path / "runs-before-new-columns.csv").read_text() == older
    for name, text in full.items():
        with open(tmp_path / name, newline="") as file:
            now = list(csv.DictReader(file))
        was = list(csv.DictReader(io.StringIO(text)))
        assert [row[lacked] for row in now] == [""] * len(was)
        assert [{**row, lacked: ""} for row in was] == now
    # Once: the next invocation finds nothing to say.
    assert "gave" not in sweep(tmp_path, *args).stderr


def test_on_a_terminal_the_bar_counts_the_rows_of_the_experiment(tmp_path):
    # Runs long enough that the bar shows.
    args = ["--vary", "threshold=0.05,0.1,0.15", "--steps", "400", "--lattice", "101x101"]
    sweep(tmp_path, *args, "--repeat", "1", "--jobs", "2")
    # Grown to 6 runs, 3 of them with a row: the bar goes on from 3.
    main, terminal = pty.openpty()
    process = subprocess.Popen([SWEEP, str(tmp_path), *args, "--repeat", "2", "--jobs", "1"], stderr=terminal,
                               stdout=subprocess.DEVNULL)
    os.close(terminal)
    shown = b""
    while True:
        try:
            got = os.read(main, 4096)
        except OSError:
            break
        if not got:
            break
        shown += got
    os.close(main)
    assert process.wait() == 0
    counts = [int(done) for done in re.findall(rb"row (\d+) of 6", shown)]
    assert counts and counts[-1] == 6
    assert all(4 <= done <= 6 for done in counts)
