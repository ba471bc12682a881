"""quarnel-sweep's folder: one sweep at a time in it, a runs.csv that two
sweeps at once or a power cut damaged, outputs that cannot be written, and
the folders it refuses; always a sentence and the status the help gives."""
import csv
import io
import os
import select
import shutil
import signal
import subprocess

import pytest

from sweep_support import GRID, RUNS, SWEEP, by_run, rows, said, start, sweep, wait_for_rows

# What a sweep never shows: a library's words for its failures.
RAW = ("stoll", "filesystem error", "std::", "basic_ios", "terminate")


def in_use(folder):
    return (f"quarnel-sweep: {folder} is in use by another quarnel-sweep (fuser {folder}/lock names it): wait for it "
            f"to end, or give --wait\n")


def test_a_second_sweep_is_refused_at_once_while_one_works_in_the_folder_or_waits_with_wait(reference, tmp_path):
    first = start(tmp_path)
    wait_for_rows(tmp_path, 1)
    # Held still, the first keeps the folder for as long as the test needs.
    os.kill(first.pid, signal.SIGSTOP)
    try:
        before = (tmp_path / "runs.csv").read_bytes()
        # --list and --slurm too: the lock comes before anything else.
        for extra in ([], ["--list"], ["--slurm"]):
            result = sweep(tmp_path, *GRID, *extra, check=False)
            assert (result.returncode, result.stdout, result.stderr) == (2, "", in_use(tmp_path))
        assert (tmp_path / "runs.csv").read_bytes() == before
        waiting = start(tmp_path, "--wait")
        assert select.select([waiting.stderr], [], [], 120)[0], "the waiting sweep says nothing"
        assert waiting.stderr.readline() == f"quarnel-sweep: waiting for the other quarnel-sweep in {tmp_path} to end\n"
        assert waiting.poll() is None
    finally:
        os.kill(first.pid, signal.SIGCONT)
    assert first.wait(timeout=120) == 0, first.stderr.read()
    assert waiting.wait(timeout=120) == 0, waiting.stderr.read()
    assert by_run(rows(tmp_path)) == reference


@pytest.mark.parametrize("extra", [[], ["--wait"]])
def test_two_sweeps_started_at_once_run_every_run_once_under_one_header(reference, tmp_path, extra):
    both = [start(tmp_path, *extra) for _ in range(2)]
    ends = sorted((process.wait(timeout=300), process.stderr.read()) for process in both)
    if extra:
        assert [status for status, _ in ends] == [0, 0]
    else:
        # The second is refused, unless it came when the first was done.
        assert ends[0][0] == 0 and ends[1] in ((0, ""), (2, in_use(tmp_path)))
    lines = (tmp_path / "runs.csv").read_text().splitlines()
    assert [line for line in lines if line.startswith("run,")] == [lines[0]]
    assert by_run(rows(tmp_path)) == reference


def test_a_killed_sweep_holds_the_folder_no_longer(reference, tmp_path):
    first = start(tmp_path)
    wait_for_rows(tmp_path, 2)
    # The sweep alone: its runs go on a while, and hold nothing.
    os.kill(first.pid, signal.SIGKILL)
    first.wait()
    sweep(tmp_path, *GRID)
    assert by_run(rows(tmp_path)) == reference


@pytest.fixture(scope="module")
def finished(tmp_path_factory):
    """A folder whose every run has its row."""
    folder = tmp_path_factory.mktemp("finished")
    sweep(folder, *GRID, "--jobs", "2")
    return folder


@pytest.fixture
def folder(finished, tmp_path):
    copy = tmp_path / "experiment"
    shutil.copytree(finished, copy)
    return copy


def records(folder):
    with open(folder / "runs.csv", newline="") as file:
        return list(csv.reader(file))


def text_of(table):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(table)
    return out.getvalue()


def twice_over(text):
    """runs.csv as two sweeps at once left it before the lock: the header
    again, and every run's row twice (the second took another time)."""
    header, *body = text.splitlines(keepends=True)
    table = list(csv.reader(io.StringIO(text)))
    wall = table[0].index("wall_seconds")
    again = text_of([row[:wall] + ["9.999"] + row[wall + 1:] for row in table[1:]])
    return "".join([header, header, *body[:5], header, *body[5:], again])


def with_row(table, at, change):
    row = list(table[3])
    change(table[0], row)
    return text_of(table[:at] + [row] + table[at:])


def set_column(name, value):
    return lambda header, row: row.__setitem__(header.index(name), value)


# A damage, and the refusal it meets: the line, what is wrong with it, what
# to do.
REFUSED = {
    "a row torn across lines": (
        lambda table: text_of(table) + '5,2,1,"a message\nthat goes on',
        "{runs} line 14 opens a quoted field that no later line closes: take the lines from there to the end out "
        "(their runs are then run again), or move runs.csv away to run every run again"),
    "a line of another file": (
        lambda table: text_of(table[:3] + [["a", "b", "c"]] + table[3:]),
        "{runs} line 4 is no row of this experiment (it has 3 fields, a row {columns}): take that line out (its run "
        "is then run again), or move runs.csv away to run every run again"),
    "a run beyond the grid": (
        lambda table: with_row(table, 13, set_column("run", "99999999999999999999")),
        "{runs} line 14 is no row of this experiment (its first field is none of the runs 0 to 11): take that line "
        "out (its run is then run again), or move runs.csv away to run every run again"),
    "a run at another point": (
        lambda table: with_row(table, 13, lambda header, row: row.__setitem__(1, str(int(row[1]) + 1))),
        "{runs} line 14 is no row of this experiment (run {run} is point {point}, repetition {repetition}): take "
        "that line out (its run is then run again), or move runs.csv away to run every run again"),
    "a run twice with other outcomes": (
        lambda table: with_row(table, 13, set_column("solid_cells", "1")),
        "{runs} line 14 holds run {run} again (line 4 holds it too) with other outcomes: take out the line that "
        "should not count"),
    "a quote within a field": (
        # In two rows: the lines from the first to the second would be read
        # as one field of the first.
        lambda table: "".join(line.replace(" --", ' "--', 1) if k in (1, 5) else line
                              for k, line in enumerate(text_of(table).splitlines(keepends=True))),
        "{runs} line 2 is no row of this experiment (a quote stands within a field): take that line out (its run is "
        "then run again), or move runs.csv away to run every run again"),
    "another header": (
        lambda table: text_of([["run", "point", "repetition", "x"]] + [row[:4] for row in table[1:]]),
        "{runs} holds the rows of another program or version: its first line differs; move it away, or give the "
        "experiment another folder"),
}


@pytest.mark.parametrize("damage", REFUSED)
def test_a_runs_csv_it_cannot_take_as_it_stands_is_refused_with_the_line_and_what_to_do(folder, damage):
    table = records(folder)
    make, message = REFUSED[damage]
    (folder / "runs.csv").write_text(make(table))
    before = {name: (folder / name).read_bytes() for name in ("runs.csv", "stats.csv", "sheet.html")}
    result = sweep(folder, *GRID, check=False)
    assert result.returncode == 2
    run = table[3][0]
    assert result.stderr == "quarnel-sweep: " + message.format(
        runs=folder / "runs.csv", columns=len(table[0]), run=run, point=table[3][1], repetition=table[3][2]) + "\n"
    assert {name: (folder / name).read_bytes() for name in before} == before


def test_what_two_sweeps_at_once_left_is_taken_out_and_the_first_rows_kept(reference, folder):
    original = (folder / "runs.csv").read_text()
    (folder / "runs.csv").write_text(twice_over(original))
    result = sweep(folder, *GRID)
    assert said(result.stderr) == (f"quarnel-sweep: took out of {folder / 'runs.csv'} 2 header lines and {RUNS} rows "
                             "(repeats of earlier lines, from line 2 on), as two sweeps at once left them\n")
    assert (folder / "runs.csv").read_text() == original
    assert by_run(rows(folder)) == reference
    # Taken out once: the next sweep finds nothing to say.
    assert said(sweep(folder, *GRID).stderr) == ""


def test_stats_are_the_same_bytes_whatever_order_the_runs_finished_in(folder):
    stats = (folder / "stats.csv").read_bytes()
    table = records(folder)
    (folder / "runs.csv").write_text(text_of([table[0], *reversed(table[1:])]))
    sweep(folder, *GRID)
    assert (folder / "stats.csv").read_bytes() == stats


OUTPUTS = ["stats.csv", "sheet.png", "sheet.svg", "sheet.html", "plots/solid_cells-vs-threshold.svg",
           "plots/extent-vs-noise.png"]


@pytest.mark.parametrize("name", OUTPUTS)
def test_an_output_that_cannot_be_written_is_said_and_fails_the_sweep_and_the_others_are_written(folder, name):
    # The plots are drawn from stats.csv: without one, there are none.
    others = {other for other in OUTPUTS if other != name and not (name == "stats.csv" and other.startswith("plots/"))}
    for other in others:
        (folder / other).unlink()
    (folder / name).unlink()
    (folder / name).mkdir()
    result = sweep(folder, *GRID, check=False)
    assert (result.returncode, said(result.stderr)) == (1, f"quarnel-sweep: cannot write {folder / name}: Is a directory\n")
    assert all((folder / other).stat().st_size > 0 for other in others)


@pytest.mark.parametrize("args", [[*GRID, "--list"], ["--help"], ["--version"]])
def test_standard_output_that_cannot_be_written_fails_the_sweep(tmp_path, args):
    with open("/dev/full", "w") as full:
        result = subprocess.run([SWEEP, str(tmp_path), *args], stdout=full, stderr=subprocess.PIPE, text=True)
    assert (result.returncode, result.stderr) == (1, "quarnel-sweep: cannot write standard output: No space left "
                                                     "on device\n")


def read_only(folder):
    """The sweep's command on folder as a read-only file system holds it:
    for root, whom permissions do not stop, a read-only mount of its own."""
    if os.geteuid() != 0:
        folder.chmod(0o555)
        return [SWEEP, str(folder)]
    probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip("no mount namespace for a read-only folder: " + probe.stderr.decode())
    return ["unshare", "-m", "sh", "-c", 'mount --bind -o ro "$1" "$1" && exec "$0" "$@"', SWEEP, str(folder)]


def test_a_read_only_finished_folder_is_refused(folder):
    before = (folder / "stats.csv").read_bytes()
    result = subprocess.run([*read_only(folder), *GRID], capture_output=True, text=True)
    folder.chmod(0o755)
    reason = "Permission denied" if os.geteuid() != 0 else "Read-only file system"
    assert (result.returncode, result.stderr) == (
        2, f"quarnel-sweep: {folder} cannot be written ({reason}): a sweep keeps its rows, stats and sheets there\n")
    assert (folder / "stats.csv").read_bytes() == before


@pytest.mark.parametrize("name, message", [
    ("file", "{path} is a file, not a folder: give the experiment a folder of its own"),
    ("file/d", "cannot make the folder {path}: Not a directory"),
])
def test_a_folder_it_cannot_work_in_is_refused_with_a_sentence(tmp_path, name, message):
    (tmp_path / "file").write_text("x")
    path = tmp_path / name
    result = sweep(path, *GRID, check=False)
    assert (result.returncode, result.stderr) == (2, "quarnel-sweep: " + message.format(path=path) + "\n")
    assert not any(word in result.stderr for word in RAW)
