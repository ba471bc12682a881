"""Simulation.save and Simulation.load: a run saved and loaded goes on as the
run that never stopped, here and in quarnel-batch, and a file that cannot be
read raises StateFileError with its line."""
import concurrent.futures
import os

import numpy as np
import pytest

import quarnel
from batch_files import BATCH, run_batch
from interpreter import run_python

KEYWORDS = [
    pytest.param({"seed": 21, "lattice": (43, 31)}, id="defaults"),
    pytest.param({"seed": 8, "lattice": (40, 40), "aging": True, "random_seed": True, "death_age": "20",
                  "noise": "0.9", "threads": 3}, id="aging-random-seeds-noise"),
    pytest.param({"seed": 2, "lattice": (35, 20), "decimal_symbol": ",", "threshold": "0,1", "field": True},
                 id="comma-and-field"),
]


def shown(simulation):
    return (simulation.step_count, simulation.states.tobytes(), simulation.potentials.tobytes(),
            simulation.ages.tobytes(), simulation.birth_steps.tobytes(), simulation.gray_levels.tobytes(),
            simulation.picture.tobytes(), simulation.chart_segments, simulation.seed)


@pytest.mark.parametrize("keywords", KEYWORDS)
def test_a_loaded_run_goes_on_as_the_run_that_never_stopped(tmp_path, keywords):
    straight = quarnel.Simulation(**keywords)
    straight.step(70)
    saving = quarnel.Simulation(**keywords)
    saving.step(30)
    saving.save(tmp_path / "s.state")
    loaded = quarnel.Simulation.load(str(tmp_path / "s.state"), threads=2)
    assert loaded.text("threshold") == saving.text("threshold")
    assert loaded.checked("aging") == saving.checked("aging")
    assert loaded.decimal_symbol == saving.decimal_symbol
    loaded.step(40)
    assert shown(loaded) == shown(straight)
    loaded.save(tmp_path / "loaded.state")
    straight.save(tmp_path / "straight.state")
    assert (tmp_path / "loaded.state").read_bytes() == (tmp_path / "straight.state").read_bytes()


def test_saved_in_python_continued_in_the_batch_runner(tmp_path):
    options = ["--seed", "8", "--lattice", "40x40", "--aging", "--random-seed", "--death-age", "20",
               "--noise", "0.9", "--decimal-symbol", "."]
    straight_folder = tmp_path / "straight"
    straight_folder.mkdir()
    code, errors, straight = run_batch(straight_folder, 70, options, ("dump", "trace", "png", "chart-png", "save"))
    assert code == 0, errors

    saving = quarnel.Simulation(seed=8, lattice=(40, 40), aging=True, random_seed=True, death_age="20", noise="0.9")
    saving.step(30)
    saving.save(tmp_path / "python.state")
    code, errors, resumed = run_batch(tmp_path, 40, ["--resume", str(tmp_path / "python.state")],
                                      ("dump", "trace", "png", "chart-png", "save"))
    assert code == 0, errors
    for name in straight:
        assert resumed[name].read_bytes() == straight[name].read_bytes(), name


def test_saved_by_the_batch_runner_loaded_in_python(tmp_path):
    code, errors, paths = run_batch(tmp_path, 25, ["--seed", "4", "--lattice", "20x30", "--field"], ("save",))
    assert code == 0, errors
    loaded = quarnel.Simulation.load(paths["save"])
    straight = quarnel.Simulation(seed=4, lattice=(20, 30), field=True)
    straight.step(25)
    assert shown(loaded) == shown(straight)
    loaded.step(10)
    straight.step(10)
    assert shown(loaded) == shown(straight)


def test_a_file_that_cannot_be_read_raises_with_its_line(tmp_path):
    simulation = quarnel.Simulation(seed=1, lattice=(4, 3))
    simulation.step(2)
    simulation.save(tmp_path / "s.state")
    lines = (tmp_path / "s.state").read_text().splitlines(keepends=True)
    cell = next(i for i, line in enumerate(lines) if line.startswith("cell 1 1 "))
    lines[cell] = lines[cell].replace("cell 1 1 0 ", "cell 1 1 3 ").replace("cell 1 1 1 ", "cell 1 1 3 ")
    (tmp_path / "bad.state").write_text("".join(lines))
    with pytest.raises(quarnel.StateFileError, match=f"bad.state: line {cell + 1}: a state"):
        quarnel.Simulation.load(tmp_path / "bad.state")
    assert issubclass(quarnel.StateFileError, ValueError)
    with pytest.raises(FileNotFoundError):
        quarnel.Simulation.load(tmp_path / "missing.state")
    with pytest.raises(FileNotFoundError):
        simulation.save(tmp_path / "no-such-folder" / "s.state")
    assert not list(tmp_path.glob(".*"))


def test_a_text_that_is_not_utf8_loads_and_is_said(tmp_path):
    # As quarnel-batch --noise $'\xff' writes it.
    code, errors, paths = run_batch(tmp_path, 0, ["--seed", "1", "--noise", "\udcff"], ("save",))
    assert code == 0, errors
    loaded = quarnel.Simulation.load(paths["save"])
    assert loaded.text("noise") == "\udcff"
    loaded.set_text("noise", loaded.text("noise"))
    with pytest.raises(quarnel.ConvertError, match=r"noise: '\\xff' is not a valid"):
        loaded.step()
    damaged = paths["save"].read_bytes().replace(b"\nlattice 101 101", b"\nlattice 1\xff1 101")
    (tmp_path / "bad.state").write_bytes(damaged)
    with pytest.raises(quarnel.StateFileError, match=r"bad.state: line 3: .*\\xff"):
        quarnel.Simulation.load(tmp_path / "bad.state")


def test_save_writes_as_the_batch_runner_writes(tmp_path):
    simulation = quarnel.Simulation(seed=1, lattice=(4, 3))
    simulation.save(tmp_path / "plain.state")
    expected = (tmp_path / "plain.state").read_bytes()
    # A link, also a dangling one, stays a link to the file it names.
    (tmp_path / "link.state").symlink_to(tmp_path / "target.state")
    simulation.save(tmp_path / "link.state")
    assert (tmp_path / "link.state").is_symlink()
    assert (tmp_path / "target.state").read_bytes() == expected
    # A device is written where it is, and a full one says so.
    (tmp_path / "null").symlink_to("/dev/null")
    simulation.save(tmp_path / "null")
    with pytest.raises(OSError, match="No space left on device") as full:
        simulation.save("/dev/full")
    assert full.value.filename == "/dev/full"
    # A FIFO's reader gets the whole file.
    os.mkfifo(tmp_path / "fifo")
    with concurrent.futures.ThreadPoolExecutor() as reader:
        read = reader.submit((tmp_path / "fifo").read_bytes)
        simulation.save(tmp_path / "fifo")
        assert read.result(timeout=60) == expected
    # A file of the user's own beside the target is left alone, and the
    # longest name a folder takes is written.
    (tmp_path / "plain.state.partial").write_text("mine")
    simulation.save(tmp_path / "plain.state")
    assert (tmp_path / "plain.state.partial").read_text() == "mine"
    simulation.save(tmp_path / ("n" * 255))
    assert (tmp_path / ("n" * 255)).read_bytes() == expected
    assert not list(tmp_path.glob(".*"))


# The largest state file can hold: kept in step with front/input_kinds.h
# (the cells of a 10000 x 10000 lattice at 81 bytes a line, and 1 GiB).
MAX_STATE_FILE_BYTES = 10000 * 10000 * 81 + 2**30


def test_what_is_no_regular_file_or_too_large_is_refused_at_once_unread(tmp_path):
    # Each in a process of its own: a load that blocks fails at the timeout,
    # and the peak memory shows what was read.
    os.mkfifo(tmp_path / "fifo")
    (tmp_path / "folder").mkdir()
    os.symlink("/dev/zero", tmp_path / "zero.state")
    with open(tmp_path / "huge.state", "wb") as huge:
        huge.truncate(MAX_STATE_FILE_BYTES + 1)
    with open(tmp_path / "zeros.state", "wb") as zeros:
        zeros.truncate(2_000_000_000)
    cases = {
        "folder": "IsADirectoryError [Errno 21] a folder, not a state file",
        "fifo": "OSError [Errno 22] a FIFO (named pipe), not a state file",
        "zero.state": "OSError [Errno 22] a device, not a state file",
        "huge.state": f"OSError [Errno 27] {MAX_STATE_FILE_BYTES + 1} bytes, more than a state file can hold "
                      f"({MAX_STATE_FILE_BYTES} bytes at most)",
        "zeros.state": "StateFileError",
    }
    for name, said in cases.items():
        code = (
            "import quarnel, resource\n"
            f"path = {str(tmp_path / name)!r}\n"
            "try:\n"
            "    quarnel.Simulation.load(path)\n"
            "except Exception as error:\n"
            "    said = str(error)\n"
            "    print(type(error).__name__, said[:said.index(':')])\n"
            "    print(error.filename == path if isinstance(error, OSError) else True)\n"
            "print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)\n"
        )
        out = run_python(code)
        lines = out.splitlines()
        assert lines[0].startswith(said), (name, out)
        assert lines[1] == "True", name
        assert int(lines[2]) < 200 * 1024, name
