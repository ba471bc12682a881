"""The arrays are copies: snapshots of the model that Python cannot write
back into it."""
import numpy as np
import pytest

import quarnel

ARRAYS = [
    ("potentials", np.longdouble),
    ("potential_significands", np.uint64),
    ("potential_exponents", np.uint16),
    ("states", np.int32),
    ("ages", np.int32),
    ("birth_steps", np.int32),
    ("gray_levels", np.int32),
    ("picture", np.uint8),
]


@pytest.mark.parametrize("name, dtype", ARRAYS)
def test_arrays_are_snapshots_that_cannot_reach_the_model(name, dtype):
    simulation = quarnel.Simulation(seed=7, lattice=(30, 20), aging=True, death_age="10")
    simulation.step(15)
    snapshot = getattr(simulation, name)
    assert snapshot.dtype == dtype
    assert snapshot.shape[:2] == ((80, 120) if name == "picture" else (20, 30))
    kept = snapshot.copy()
    snapshot[...] = 3
    np.testing.assert_array_equal(getattr(simulation, name), kept)
    simulation.step(15)
    assert not np.array_equal(getattr(simulation, name), kept)


def test_longdouble_is_the_80_bit_type():
    info = np.finfo(np.longdouble)
    assert (info.nmant, info.maxexp) == (63, 16384)
