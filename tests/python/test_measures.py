"""quarnel.measure and Simulation.measure: the crystal's measures, on shapes
whose answers are known and on runs, equal to quarnel-batch --measures."""
import csv
import math
import re

import numpy as np
import pytest

import quarnel
from batch_files import BATCH, run_batch
from interpreter import run_python


def disc(radius):
    offsets = np.arange(-radius, radius + 1)
    return np.add.outer(offsets ** 2, offsets ** 2) <= radius * radius


def fractal(keep, levels=5):
    mask = np.ones((1, 1), bool)
    for _ in range(levels):
        blank = np.zeros_like(mask)
        mask = np.block([[mask if keep(c, r) else blank for c in range(3)] for r in range(3)])
    return np.pad(mask, 1)


LINE = np.zeros((3, 1001), bool)
LINE[1, :] = True
PLUS = np.zeros((41, 41), bool)
PLUS[20, 5:36] = PLUS[5:36, 20] = True
CARPET = fractal(lambda c, r: (c, r) != (1, 1))
VICSEK = fractal(lambda c, r: c == 1 or r == 1)


CROSS = np.zeros((161, 161), bool)
CROSS[80, 20:141] = CROSS[20:141, 80] = True
DIAGONAL = np.eye(121, dtype=bool) | np.fliplr(np.eye(121, dtype=bool))
SQUARE_81 = np.ones((81, 81), bool)


@pytest.mark.parametrize("mask, origin, key, expected, within", [
    (disc(60), None, "fourfold_anisotropy", 0, 0.005),
    (CROSS, None, "fourfold_anisotropy", 1, 0),
    (DIAGONAL, None, "fourfold_anisotropy", -1, 0),
    (np.pad(SQUARE_81, 1), None, "fourfold_anisotropy", 3 - math.pi, 0.001),
    (CROSS, None, "tip_reach", 60, 0),
    (disc(60), None, "mass_dimension", 2, 0.05),
    (disc(60), None, "anisotropy", 0, 1e-9),
    (LINE, (1, 500), "mass_dimension", 1, 0.05),
    (LINE, (1, 500), "anisotropy", 1, 0),
    (PLUS, None, "tips", 4, 0),
    (CARPET, None, "tiled_box_dimension", math.log(8) / math.log(3), 0.05),
    (VICSEK, None, "tiled_box_dimension", math.log(5) / math.log(3), 0.05),
    (VICSEK, None, "mass_dimension", math.log(5) / math.log(3), 0.05),
], ids=["disc-fourfold", "cross-fourfold", "diagonal-fourfold", "square-fourfold", "cross-reach", "disc-mass",
         "disc-round", "line-mass", "line-long", "plus-tips", "carpet", "vicsek-boxes", "vicsek-mass"])
def test_known_shapes(mask, origin, key, expected, within):
    assert quarnel.measure(mask, origin=origin)[key] == pytest.approx(expected, abs=within)


def test_what_is_undefined_is_none():
    empty = quarnel.measure(np.zeros((5, 5), bool))
    assert empty["solid_cells"] == 0 and empty["extent"] is None and empty["mass_dimension"] is None
    one = np.zeros((5, 5), bool)
    one[2, 2] = True
    single = quarnel.measure(one)
    assert single["extent"] == 0.0 and single["anisotropy"] is None and single["touches_edge"] is False


def test_the_tip_velocity_wants_an_earlier_mask():
    later = np.zeros((41, 41), bool)
    later[20, 12:31] = True  # 8 cells west, 10 east
    earlier = np.zeros_like(later)
    earlier[20, 16:25] = True  # 4 and 4
    measured = quarnel.measure(later, earlier=earlier, steps=4)
    assert (measured["tip_reach_west"], measured["tip_reach_east"], measured["tip_reach"]) == (8, 10, 4.5)
    assert measured["tip_velocity"] == (4.5 - 2) / 4
    assert quarnel.measure(later)["tip_velocity"] is None  # a mask alone has no history
    # Once the crystal touches an edge its reach stops there.
    edge = later.copy()
    edge[20, 40] = True
    assert quarnel.measure(edge, earlier=earlier, steps=4)["tip_velocity"] is None
    for arguments, exception, message in [
        ({"earlier": earlier}, TypeError, "both earlier (the mask steps before) and steps"),
        ({"steps": 3}, TypeError, "both earlier"),
        ({"earlier": earlier, "steps": 0}, ValueError, "from 1 to 2147483647, not 0"),
        ({"earlier": earlier, "steps": 2.0}, ValueError, "not 2.0"),
        ({"earlier": earlier, "steps": True}, ValueError, "not True"),
        ({"earlier": earlier[:40], "steps": 1}, ValueError, "same shape, (41, 41), not (40, 41)"),
        ({"earlier": earlier.astype(int), "steps": 1}, TypeError, "dtype bool"),
    ]:
        with pytest.raises(exception) as raised:
            quarnel.measure(later, **arguments)
        assert message in str(raised.value), arguments


SQUARE = np.zeros((3, 4), bool)
# Arguments measure cannot take: (mask, origin, exception, what the message says).
REFUSED = [
    pytest.param(np.zeros((3, 3, 3), bool), None, ValueError, "a 2-D mask, not 3-D (shape (3, 3, 3))", id="3-D"),
    pytest.param(np.zeros(3, bool), None, ValueError, "a 2-D mask, not 1-D (shape (3,))", id="1-D"),
    pytest.param(np.zeros((3, 3), np.int32), None, TypeError, "dtype bool, not int32 (mask != 0 makes one)",
                 id="int32"),
    pytest.param(np.zeros((3, 3)).astype(object), None, TypeError, "dtype bool, not object", id="object"),
    pytest.param(np.zeros((0, 3), bool), None, ValueError, "at least one cell, not one of shape (0, 3)", id="empty"),
    pytest.param(np.broadcast_to(False, (1, 2 ** 31)), None, ValueError,
                 "up to 2147483647 cells a side, not one of shape (1, 2147483648)", id="side-beyond-int32"),
    pytest.param("abc", None, TypeError, "2-D array of bool, not str", id="str"),
    pytest.param(None, None, TypeError, "2-D array of bool, not NoneType", id="None"),
    pytest.param([[True], [True, False]], None, TypeError, "NumPy makes no array of this list", id="ragged-list"),
    pytest.param(SQUARE, (3, 0), ValueError, "from (0, 0) to (2, 3), not (3, 0)", id="origin-outside"),
    pytest.param(SQUARE, (0, -1), ValueError, "from (0, 0) to (2, 3), not (0, -1)", id="origin-negative"),
    pytest.param(SQUARE, (2 ** 70, 0), ValueError, "of a cell of the mask", id="origin-beyond-int64"),
    pytest.param(SQUARE, (1,), ValueError, "two whole numbers; (1,) has 1", id="origin-one-number"),
    pytest.param(SQUARE, (1, 2, 3), ValueError, "two whole numbers; (1, 2, 3) has 3", id="origin-three-numbers"),
    pytest.param(SQUARE, 1, TypeError, "two whole numbers, or None, not int", id="origin-int"),
    pytest.param(SQUARE, "12", TypeError, "two whole numbers, or None, not str", id="origin-str"),
    pytest.param(SQUARE, (1.0, 2), TypeError, "two whole numbers, not (1.0, 2)", id="origin-float"),
    pytest.param(SQUARE, (True, 1), TypeError, "two whole numbers, not (True, 1)", id="origin-bool"),
    pytest.param(SQUARE, (np.bool_(True), 1), TypeError, "two whole numbers", id="origin-numpy-bool"),
    pytest.param(SQUARE, ("1", 2), TypeError, "two whole numbers, not ('1', 2)", id="origin-text"),
]


@pytest.mark.parametrize("mask, origin, exception, message", REFUSED)
def test_refused_arguments_say_what_measure_wants(mask, origin, exception, message):
    with pytest.raises(exception) as raised:
        quarnel.measure(mask, origin=origin)
    assert message in str(raised.value)
    assert type(raised.value) is exception


@pytest.mark.parametrize("origin", [(1, 2), [1, 2], np.array([1, 2]), (np.int64(1), np.int32(2))],
                         ids=["tuple", "list", "array", "numpy-integers"])
def test_an_origin_is_any_pair_of_whole_numbers(origin):
    assert quarnel.measure(PLUS, origin=origin) == quarnel.measure(PLUS, origin=(1, 2))


def test_a_mask_is_measured_where_it_lies_whatever_its_strides():
    rng = np.random.default_rng(5)
    cells = rng.random((37, 53)) < 0.3
    wide = np.zeros((74, 159), bool)
    wide[::2, ::3] = cells
    row = rng.random(53) < 0.5
    views = {
        "transposed": np.ascontiguousarray(cells.T).T,
        "reversed": np.ascontiguousarray(cells[::-1, ::-1])[::-1, ::-1],
        "every other": wide[::2, ::3],
        "Fortran order": np.asfortranarray(cells),
        "a list": cells.tolist(),
    }
    for name, view in views.items():
        assert quarnel.measure(view, origin=(3, 4)) == quarnel.measure(cells, origin=(3, 4)), name
    repeated = np.broadcast_to(row, (37, 53))
    assert quarnel.measure(repeated) == quarnel.measure(np.ascontiguousarray(repeated))


# In a process of its own, under an address-space limit: what measure says
# of a mask, printed as "solid_cells tiled_box_dimension" or the MemoryError.
UNDER_A_LIMIT = """
import resource, numpy as np, quarnel
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + {room}, used + {room}))
try:
    measures = quarnel.measure({mask})
    print(measures["solid_cells"], measures["tiled_box_dimension"])
except MemoryError as error:
    print(error)
"""


def measured_under_a_limit(mask, room=256 << 20):
    return run_python(UNDER_A_LIMIT.format(mask=mask, room=room)).strip()


@pytest.mark.parametrize("mask", [
    "np.broadcast_to(False, (1, 2**31 - 1))",
    "np.broadcast_to(False, (2**31 - 1, 2**31 - 1))",
    "np.broadcast_to(np.zeros((1000, 1), bool), (1000, 2**31 - 1))",
    "np.broadcast_to(np.zeros(1000, bool), (2**31 - 1, 1000))",
], ids=["a-row-of-2**31-1", "2**62-cells", "a-column-repeated", "a-row-repeated"])
def test_a_broadcast_mask_without_a_solid_cell_takes_no_memory(mask):
    assert measured_under_a_limit(mask, room=64 << 20) == "0 None"


def test_a_long_thin_crystal_takes_little_memory():
    # Its bounding square is a million cells a side; its boxes are few.
    cells, dimension = measured_under_a_limit("np.ones((1, 10**6), bool)").split()
    assert cells == "1000000" and float(dimension) == pytest.approx(1)


MEMORY_SENTENCE = re.compile(r"not enough memory: (.+) needs about \d+\.\d [MG]B, more than the \d+\.\d [MG]B left "
                             r"under the address-space limit")


@pytest.mark.parametrize("shape", [(2 ** 31 - 1, 2 ** 31 - 1), (2 ** 16, 2 ** 15), (3, 2 ** 31 - 1)],
                         ids=["2**62-cells", "2**31-cells", "three-long-rows"])
def test_a_mask_beyond_the_memory_is_refused_before_allocation_as_the_batch_runner_refuses(shape):
    said = measured_under_a_limit(f"np.broadcast_to(True, {shape})", room=32 << 20)
    match = MEMORY_SENTENCE.fullmatch(said)
    assert match, said
    assert match.group(1) == f"measuring a mask of shape {shape}"


def test_the_memory_sentence_is_the_batch_runners():
    code = (
        "import resource, subprocess, sys\n"
        "resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))\n"
        f"run = subprocess.run([{BATCH!r}, '--lattice', '10000x10000', '--steps', '1'],\n"
        "                     capture_output=True, text=True)\n"
        "print(run.stderr)\n"
    )
    said = run_python(code).strip()
    assert said.startswith("quarnel-batch: ")
    match = MEMORY_SENTENCE.fullmatch(said.removeprefix("quarnel-batch: "))
    assert match, said
    assert match.group(1) == "a 10000x10000 lattice"


def test_a_runs_measures_are_the_batch_runners(tmp_path):
    code, errors, paths = run_batch(tmp_path, 60, ["--seed", "11", "--lattice", "51x41", "--every", "20"],
                                    ("measures",))
    assert code == 0, errors
    with open(paths["measures"], newline="") as rows:
        table = list(csv.DictReader(rows))
    simulation = quarnel.Simulation(seed=11, lattice=(51, 41))
    for row in table:
        # The tip velocity over the ten steps before, as the batch runner has it.
        since = {}
        if int(row["step"]) > 0:
            simulation.step(int(row["step"]) - 10 - simulation.step_count)
            since = {"earlier": simulation.states.astype(bool), "steps": 10}
        simulation.step(int(row["step"]) - simulation.step_count)
        measured = simulation.measure(**since)
        assert measured == quarnel.measure(simulation.states.astype(bool), **since)
        for key, value in measured.items():
            text = row[key]
            if value is None:
                assert text == "", key
            elif isinstance(value, bool):
                assert text == str(int(value)), key
            else:
                assert type(value)(text) == value, key
