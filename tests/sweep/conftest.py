"""The reference every sweep's rows are held against."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
from sweep_support import GRID, by_run, rows, sweep  # noqa: E402


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    """The grid run whole, at once."""
    folder = tmp_path_factory.mktemp("reference")
    sweep(folder, *GRID, "--jobs", "2")
    return by_run(rows(folder))
