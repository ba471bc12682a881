"""quarnel-sweep --until: a stop rule goes to every run as a set-up option,
the rows say why and when each run stopped, and the experiment keeps it."""
import csv
import io
import subprocess

from sweep_support import BATCH, rows, sweep

# Four points of a small lattice, each crystal stopped where it first
# touches the edge; without noise it never does in 300 steps.
UNTIL = ["--vary", "threshold=0.08,0.1", "--vary", "noise=0,0.4", "--lattice", "41x41", "--steps", "300",
         "--until", "touches-edge"]


def test_every_run_stops_where_quarnel_batch_stops_it(tmp_path):
    sweep(tmp_path, *UNTIL, "--jobs", "2")
    table = rows(tmp_path)
    assert len(table) == 4
    assert {row["noise"]: row["stop_reason"] for row in table} == {"0": "steps", "0.4": "touches-edge"}
    for row in table:
        touched = row["stop_reason"] == "touches-edge"
        assert row["touches_edge"] == ("1" if touched else "0")
        assert int(row["stop_step"]) == int(row["steps_run"])
        assert (int(row["stop_step"]) < 300) == touched
        # The row's own command repeats the run, rule and all.
        words = row["command"].split()
        assert words[words.index("--until") + 1] == "touches-edge"
        again = subprocess.run([BATCH, *words[1:], "--summary", "-"], capture_output=True, text=True, check=True)
        batch_row = next(csv.DictReader(io.StringIO(again.stdout)))
        for key in ("stop_reason", "stop_step", "potential_sum_hex"):
            assert batch_row[key] == row[key]


def test_a_sweep_without_a_rule_runs_every_step(tmp_path):
    sweep(tmp_path, *UNTIL[:-2], "--steps", "30")
    assert {(row["stop_reason"], row["stop_step"]) for row in rows(tmp_path)} == {("steps", "30")}


def test_another_rule_or_none_on_the_folder_is_refused(tmp_path):
    sweep(tmp_path, *UNTIL)
    ran = ("its runs ran with --lattice 41x41 --steps 300 --until touches-edge, "
           "this command gives --lattice 41x41 --steps 300")
    for other, difference in ((["--until", "no-growth:5"], f"{ran} --until no-growth:5: give the same set-up options"),
                              ([], f"{ran}: give the same set-up options")):
        result = sweep(tmp_path, *UNTIL[:-2], *other, check=False)
        assert result.returncode == 2
        assert difference in result.stderr
    assert (tmp_path / "experiment").read_text().count("option --until\noption touches-edge\n") == 1
    assert len(rows(tmp_path)) == 4


def test_a_rule_it_cannot_read_is_refused_before_anything_is_written(tmp_path):
    result = sweep(tmp_path / "experiment", *UNTIL[:-1], "edge", check=False)
    assert result.returncode == 2
    assert "--until wants touches-edge, no-growth:N or solid-fraction:F, not 'edge'" in result.stderr
    assert not (tmp_path / "experiment").exists()
