"""The type stubs beside the module: a script that uses it rightly passes
mypy --strict, and one that calls it wrongly fails where it is wrong."""
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import quarnel

pytest.importorskip("mypy", reason="mypy (Debian's python3-mypy) checks the stubs")

STUBS = Path(quarnel.__file__).with_name("quarnel.pyi")

RIGHT = """
    from pathlib import Path
    import numpy as np
    import quarnel

    sim = quarnel.Simulation(seed=7, lattice="201x201", threshold=0.07, iterations=4, noise="0.3", aging=True)
    sim.set_text("diffusion", 0.5)
    sim.set_checked("field", np.bool_(True))
    reason: str = sim.run(20, until=["touches-edge", "no-growth:5"])
    steps: int = sim.step_count
    total: np.longdouble = sim.potential_sum
    cells = sim.states.astype(bool)
    tip = sim.measure(earlier=cells, steps=1)["tip_velocity"]
    sim.save_png(Path("x.png"))
    picture: bytes = sim._repr_png_()
    again = quarnel.Simulation.load("x.state", threads=2)
    print(reason, steps, total, tip, picture[:4], again.text("threshold"), quarnel.__version__)
"""

# (the wrong line, what mypy says of it)
WRONG = [
    ('quarnel.Simulation(thresold="0.07")', 'Unexpected keyword argument "thresold"'),
    ('quarnel.Simulation(aging="yes")', 'Argument "aging" to "Simulation" has incompatible type'),
    ('quarnel.Simulation(lattice=[201, 201])', 'Argument "lattice" to "Simulation" has incompatible type'),
    ('quarnel.Simulation().set_text("treshold", 0.1)', 'Argument 1 to "set_text" of "Simulation"'),
    ('steps: str = quarnel.Simulation().step_count', 'Incompatible types in assignment'),
]


def mypy(tmp_path, script):
    (tmp_path / "example.py").write_text(textwrap.dedent(script))
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull, "example.py"],
        cwd=tmp_path, capture_output=True, text=True, env={**os.environ, "MYPYPATH": str(STUBS.parent)})
    return done.returncode, done.stdout + done.stderr


def test_stubs_lie_beside_the_module():
    assert STUBS.is_file()


def test_a_right_script_passes_strict(tmp_path):
    code, said = mypy(tmp_path, RIGHT)
    assert code == 0, said


@pytest.mark.parametrize("line, message", WRONG)
def test_a_wrong_call_fails(tmp_path, line, message):
    code, said = mypy(tmp_path, "import quarnel\n" + line + "\n")
    assert code == 1 and message in said and "example.py:2:" in said, said


def test_stubs_name_what_the_module_holds():
    # Everything the module holds has a stub, and every stub names something
    # it holds, with the same arguments where the module says them.
    allowlist = Path(__file__).with_name("stubtest_allowlist.txt")
    done = subprocess.run([sys.executable, "-m", "mypy.stubtest", "quarnel", "--allowlist", str(allowlist)],
                          capture_output=True, text=True, env={**os.environ, "MYPYPATH": str(STUBS.parent)})
    assert done.returncode == 0, done.stdout + done.stderr
