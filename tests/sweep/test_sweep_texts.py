"""Rows that survive any text: every byte a command line can carry (all but
NUL; the control characters are refused), in every field's fixed text and
in the varied values, through an interruption and the resume: every run
exactly once, with its texts as they were given."""
import csv
import os
import re
import shlex
import signal
import subprocess

import pytest

from sweep_support import BATCH, SWEEP, by_run, wait_for_rows

# Read and written as Latin-1, each byte is one character.
TEXT = "".join(chr(c) for c in range(0x20, 0x100) if c != 0x7F)
FIELDS = re.findall(r"^  --([a-z-]+) TEXT ", subprocess.run([BATCH, "--help"], capture_output=True, text=True,
                                                            check=True).stdout, re.M)
VARIED = "threshold"
REPEAT = 10
# Between the varied values: "," where the decimal symbol is ".", ";" where
# it is ","; a ":" would make them FROM:TO:COUNT.
SEPARATORS = {".": ",", ",": ";"}


def values(decimal):
    kept = [c for c in TEXT if c not in (SEPARATORS[decimal], ":")]
    return ["".join(kept[k:k + 12]) for k in range(0, len(kept), 12)]


def command(folder, decimal):
    words = [SWEEP, str(folder), "--decimal-symbol", decimal, "--vary",
             f"{VARIED}=" + SEPARATORS[decimal].join(values(decimal)), "--repeat", str(REPEAT), "--steps", "5",
             "--lattice", "11x11", "--jobs", "2"]
    for field in FIELDS:
        if field != VARIED:
            words += [f"--{field}", TEXT]
    return [word.encode("latin-1") for word in words]


def rows(folder):
    with open(folder / "runs.csv", newline="", encoding="latin-1") as file:
        return list(csv.DictReader(file))


@pytest.fixture(scope="module")
def references(tmp_path_factory):
    """The grid of each decimal symbol run whole, at once."""
    made = {}
    for decimal in SEPARATORS:
        folder = tmp_path_factory.mktemp("reference")
        # Every run fails on the texts, and keeps its row.
        assert subprocess.run(command(folder, decimal), capture_output=True).returncode == 1
        made[decimal] = by_run(rows(folder))
    return made


@pytest.mark.parametrize("decimal", SEPARATORS)
@pytest.mark.parametrize("stop", [signal.SIGINT, signal.SIGKILL], ids=["Ctrl+C", "power cut"])
def test_every_byte_in_every_text_survives_an_interruption_and_every_run_has_one_row(references, tmp_path, decimal,
                                                                                   stop):
    assert len(FIELDS) >= 8
    runs = len(values(decimal)) * REPEAT
    process = subprocess.Popen(command(tmp_path, decimal), start_new_session=True, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    wait_for_rows(tmp_path, 2, rows)
    os.killpg(process.pid, stop)
    assert process.wait(timeout=60) != 0
    assert len(rows(tmp_path)) < runs
    resumed = subprocess.run(command(tmp_path, decimal), capture_output=True)
    assert resumed.returncode == 1, resumed.stderr
    table = rows(tmp_path)
    assert sorted(int(row["run"]) for row in table) == list(range(runs))
    assert by_run(table) == references[decimal]
    for row in table:
        value = values(decimal)[int(row["point"])]
        assert row[VARIED] == value
        assert all(row[field.replace("-", "_")] == TEXT for field in FIELDS if field != VARIED)
        # The command repeats the run with the same texts.
        words = shlex.split(row["command"])
        assert words[words.index(f"--{VARIED}") + 1] == value
        assert all(words[words.index(f"--{field}") + 1] == TEXT for field in FIELDS if field != VARIED)
    with open(tmp_path / "stats.csv", newline="", encoding="latin-1") as file:
        stats = list(csv.DictReader(file))
    assert [(row[VARIED], row["n"], row["failed"]) for row in stats] == [
        (value, "0", str(REPEAT)) for value in values(decimal)]


@pytest.mark.parametrize("where", [field for field in FIELDS if field != "noise"] + ["vary"])
def test_a_control_character_in_any_text_is_refused_before_anything_is_written(tmp_path, where):
    # A line break would end the experiment file's line, and the row's.
    for code in [*range(0x01, 0x20), 0x7F]:
        text = "0.1" + chr(code) + "5"
        if where == "vary":
            args, option = ["--vary", f"noise=0,{text}"], "--vary noise"
        else:
            args, option = ["--vary", "noise=0,0.4", f"--{where}", text], f"--{where}"
        result = subprocess.run([SWEEP, str(tmp_path / "d"), *args], capture_output=True, text=True)
        assert (result.returncode, result.stderr) == (
            2, f"quarnel-sweep: {option}: a value holds a control character\n(quarnel-sweep --help shows the usage)\n")
        assert not (tmp_path / "d").exists()
