"""The fields take Python numbers as the texts a user would type for them,
and the lattice its command line's text: the run is the one those texts
name."""
import numpy as np
import pytest

import quarnel
from batch_files import Dump, run_batch
from test_batch_agreement import assert_same_as_dump


def test_numbers_name_the_batch_runners_run(tmp_path):
    code, errors, paths = run_batch(tmp_path, 40, ["--seed", "6", "--threshold", "0.07", "--lattice", "201x201",
                                                   "--noise", "0.35", "--iterations", "4"], outputs=("dump",))
    assert code == 0, errors
    simulation = quarnel.Simulation(seed=6, threshold=0.07, lattice="201x201", noise=0.35, iterations=4)
    simulation.step(40)
    assert_same_as_dump(simulation, Dump(paths["dump"], 201, 201))


# (keyword, number, decimal symbol, the text it becomes)
TEXTS = [
    ("threshold", 0.07, ".", "0.07"),
    ("threshold", 0.07, ",", "0,07"),
    ("diffusion", 0.1 + 0.2, ".", "0.30000000000000004"),
    ("noise", 1e-05, "\u00b7", "1e-05"),
    ("multiplier", 1e16, ".", "1e+16"),
    ("multiplier", 2.0, ".", "2"),
    ("interface_const", -0.0, ".", "-0"),
    ("iterations", 3.0, ".", "3"),
    ("iterations", 12, ".", "12"),
    ("death_age", np.int64(-7), ".", "-7"),
    ("threshold", np.float64(0.5), ",", "0,5"),
    ("threshold", 10**30, ".", "1" + "0" * 30),
]


@pytest.mark.parametrize("keyword, number, symbol, text", TEXTS)
def test_a_number_becomes_its_shortest_text(keyword, number, symbol, text):
    made = quarnel.Simulation(seed=2, lattice=(7, 5), decimal_symbol=symbol, **{keyword: number})
    assert made.text(keyword) == text
    typed = quarnel.Simulation(seed=2, lattice=(7, 5), decimal_symbol=symbol)
    typed.set_text(keyword, number)
    assert typed.text(keyword) == text
    if isinstance(number, float):
        assert float(text.replace(symbol, ".")) == number


@pytest.mark.parametrize("keywords, exception, message", [
    ({"threshold": True}, TypeError, "threshold wants a number or a text (str), not bool"),
    ({"noise": np.float32(0.5)}, TypeError, "noise wants a number or a text (str) as the window's field holds it, "
                                            "not float32"),
    ({"diffusion": float("-inf")}, ValueError, "diffusion wants a finite number, not -inf"),
    ({"lattice": "201x0"}, ValueError, "lattice wants COLSxROWS, each from 1 to 10000, not '201x0'"),
    ({"lattice": 201.0}, TypeError, "lattice wants (columns, rows) or a text \"COLSxROWS\", not float"),
    ({"aging": 1}, TypeError, "aging wants True or False, not int"),
])
def test_refusals_name_the_keyword(keywords, exception, message):
    with pytest.raises(exception) as caught:
        quarnel.Simulation(**keywords)
    assert str(caught.value) == message


def test_check_boxes_take_numpy_bools():
    simulation = quarnel.Simulation(seed=1, lattice=(5, 5), aging=np.bool_(True))
    simulation.set_checked("field", np.bool_(True))
    assert simulation.checked("aging") and simulation.checked("field")
