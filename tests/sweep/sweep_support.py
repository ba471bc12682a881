"""What the sweep's tests share: the programs, a small grid, its rows."""
import csv
import os
import re
import subprocess
import time

import numpy as np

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


def start(folder, *extra):
    """The small grid two at a time, in a process group of its own, as a
    terminal starts it."""
    return subprocess.Popen([SWEEP, str(folder), *GRID, "--jobs", "2", *extra], start_new_session=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def wait_for_rows(folder, count, read=rows):
    end = time.monotonic() + 60
    while time.monotonic() < end:
        if (folder / "runs.csv").exists() and len(read(folder)) >= count:
            return
        time.sleep(0.005)
    raise AssertionError("no rows came")


def by_run(table):
    return sorted((comparable(row) for row in table), key=lambda row: int(row["run"]))


def place_of(sheet, tile):
    """Where tile stands in sheet, top left; None where it is not whole."""
    height, width = tile.shape[:2]
    windows = np.lib.stride_tricks.sliding_window_view(sheet[:, :, 0], 8, axis=1)
    for y, x in zip(*np.nonzero((windows == tile[0, :8, 0]).all(axis=2))):
        if np.array_equal(sheet[y:y + height, x:x + width], tile):
            return int(y), int(x)
    return None


def said(stderr):
    """What a sweep said before the lines that end every invocation."""
    return re.split(r"^quarnel-sweep: \d+ runs? done now, ", stderr, maxsplit=1, flags=re.M)[0]
