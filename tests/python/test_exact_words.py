"""The potentials as whole numbers, for files that hold no 80-bit type: the
batch runner's exact values, and numpy.longdouble again, bit for bit."""
import numpy as np
import pytest

import quarnel
from batch_files import Dump, exact_hex, exact_longdoubles, run_batch


def x87_value(significand, exponent):
    """(sign, odd significand or 0, power of two) of an x87 value's two parts."""
    sign, biased = bool(exponent >> 15), exponent & 0x7FFF
    if biased == 0x7FFF:
        return (sign, "nan" if significand & (2**63 - 1) else "inf", 0)
    value = (sign, significand, max(biased, 1) - 16383 - 63)
    # In the form exact_hex gives, the significand odd.
    while value[1] and value[1] % 2 == 0:
        value = (value[0], value[1] // 2, value[2] + 1)
    return value if value[1] else (sign, 0, 0)


@pytest.mark.parametrize("keywords, options", [
    ({"seed": 4, "lattice": (23, 17)}, ["--seed", "4", "--lattice", "23x17"]),
    # Negative potentials and ones far from 1.
    ({"seed": 8, "lattice": (20, 20), "threshold": "-0.4", "noise": "1e-30"},
     ["--seed", "8", "--lattice", "20x20", "--threshold", "-0.4", "--noise", "1e-30"]),
])
def test_words_are_the_dumps_potentials(tmp_path, keywords, options):
    code, errors, paths = run_batch(tmp_path, 60, options, outputs=("dump",))
    assert code == 0, errors
    simulation = quarnel.Simulation(**keywords)
    simulation.step(60)
    significands, exponents = simulation.potential_significands, simulation.potential_exponents
    rows, columns = simulation.states.shape
    dump = Dump(paths["dump"], columns, rows)
    words = [x87_value(s, e) for s, e in zip(significands.ravel().tolist(), exponents.ravel().tolist())]
    assert words == [exact_hex(text) for text in dump.potentials]
    # The recipe of the guide: numpy.longdouble again, every bit.
    both = np.zeros(significands.shape + (2,), np.uint64)
    both[..., 0], both[..., 1] = significands, exponents
    exact = both.view(np.longdouble)[..., 0]
    assert exact_longdoubles(exact) == exact_longdoubles(simulation.potentials)
    assert exact.tobytes() == simulation.potentials.tobytes()
