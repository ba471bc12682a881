"""The reference every sweep's rows are held against."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
from sweep_support import GRID, comparable, rows, sweep  # noqa: E402


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    """The grid run whole, at once."""
    folder = tmp_path_factory.mktemp("reference")
    sweep(folder, *GRID, "--jobs", "2")
    return sorted((comparable(row) for row in rows(folder)), key=lambda row: int(row["run"]))
