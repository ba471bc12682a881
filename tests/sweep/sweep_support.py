"""What the sweep's tests share: the programs, a small grid, its rows."""
import csv
import os
import subprocess

SWEEP = os.environ["QUARNEL_SWEEP"]
BATCH = os.environ["QUARNEL_BATCH"]
# A small grid of short runs: 3 x 2 points, 2 repetitions.
GRID = ["--vary", "threshold=0.05:0.15:3", "--vary", "noise=0,0.4", "--repeat", "2", "--seed", "11",
        "--lattice", "41x41", "--steps", "300"]
RUNS = 12


def sweep(folder, *args, check=True, env=None):
    result = subprocess.run([SWEEP, str(folder), *args], capture_output=True, text=True, env=env)
    if check:
        assert result.returncode == 0, result.stderr
    return result


def rows(folder):
    with open(folder / "runs.csv", newline="") as file:
        return list(csv.DictReader(file))


def comparable(row):
    """A row without what differs from run to run of the same inputs."""
    return {key: value for key, value in row.items() if key != "wall_seconds"}
