"""quarnel.measure and Simulation.measure: the crystal's measures, on shapes
whose answers are known and on runs, equal to quarnel-batch --measures."""
import csv
import math

import numpy as np
import pytest

import quarnel
from batch_files import run_batch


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


@pytest.mark.parametrize("mask, origin, key, expected, within", [
    (disc(60), None, "mass_dimension", 2, 0.05),
    (disc(60), None, "anisotropy", 0, 1e-9),
    (LINE, (1, 500), "mass_dimension", 1, 0.05),
    (LINE, (1, 500), "anisotropy", 1, 0),
    (PLUS, None, "tips", 4, 0),
    (CARPET, None, "tiled_box_dimension", math.log(8) / math.log(3), 0.05),
    (VICSEK, None, "tiled_box_dimension", math.log(5) / math.log(3), 0.05),
    (VICSEK, None, "mass_dimension", math.log(5) / math.log(3), 0.05),
], ids=["disc-mass", "disc-round", "line-mass", "line-long", "plus-tips", "carpet", "vicsek-boxes", "vicsek-mass"])
def test_known_shapes(mask, origin, key, expected, within):
    assert quarnel.measure(mask, origin=origin)[key] == pytest.approx(expected, abs=within)


def test_what_is_undefined_is_none():
    empty = quarnel.measure(np.zeros((5, 5), bool))
    assert empty["solid_cells"] == 0 and empty["extent"] is None and empty["mass_dimension"] is None
    one = np.zeros((5, 5), bool)
    one[2, 2] = True
    single = quarnel.measure(one)
    assert single["extent"] == 0.0 and single["anisotropy"] is None and single["touches_edge"] is False


@pytest.mark.parametrize("mask, origin, exception", [
    (np.zeros((3, 3, 3), bool), None, ValueError),
    (np.zeros((3, 3), np.int32), None, TypeError),
    (np.zeros((3, 3), bool), (3, 0), ValueError),
    (np.zeros((0, 3), bool), None, ValueError),
])
def test_refused_masks(mask, origin, exception):
    with pytest.raises(exception):
        quarnel.measure(mask, origin=origin)


def test_a_runs_measures_are_the_batch_runners(tmp_path):
    code, errors, paths = run_batch(tmp_path, 60, ["--seed", "11", "--lattice", "51x41", "--every", "20"],
                                    ("measures",))
    assert code == 0, errors
    with open(paths["measures"], newline="") as rows:
        table = list(csv.DictReader(rows))
    simulation = quarnel.Simulation(seed=11, lattice=(51, 41))
    for row in table:
        simulation.step(int(row["step"]) - simulation.step_count)
        measured = simulation.measure()
        assert measured == quarnel.measure(simulation.states.astype(bool))
        for key, value in measured.items():
            text = row[key]
            if value is None:
                assert text == "", key
            elif isinstance(value, bool):
                assert text == str(int(value)), key
            else:
                assert type(value)(text) == value, key
