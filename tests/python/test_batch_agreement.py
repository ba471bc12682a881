"""A Simulation gives exactly what quarnel-batch gives for the same options
and seed: every cell, the potentials bit for bit, the chart and the picture."""
import subprocess

import numpy as np
import pytest

import quarnel
from batch_files import BATCH, Dump, exact_hex, exact_longdoubles, read_trace, run_batch
from png_reader import read_rgb

# (keywords, steps); the batch options follow from the keywords.
RUNS = [
    pytest.param({"seed": 7}, 300, id="defaults"),
    # Columns and rows differ, so a transposed array cannot pass.
    pytest.param({"seed": 3, "lattice": (37, 23), "aging": True, "random_seed": True, "death_age": "40"}, 150,
                 id="aging-random-seed-37x23"),
    pytest.param({"seed": 11, "field": True, "multiplier": "7.5", "iterations": "$3", "noise": " 0.9 "}, 120,
                 id="field-and-odd-texts"),
    pytest.param({"seed": 2**64 - 1, "decimal_symbol": ",", "threshold": "0,12", "diffusion": "0,75",
                  "interface_size": "3e-2", "interface_const": "2,25"}, 200, id="comma-and-largest-seed"),
    pytest.param({"seed": 5, "iterations": "1", "lattice": (1, 3)}, 40, id="no-diffusion-thin-lattice"),
    # A decimal symbol of two bytes in UTF-8, as some regional settings have.
    pytest.param({"seed": 9, "decimal_symbol": "\u00b7", "noise": "0\u00b73"}, 60, id="middle-dot-symbol"),
    # The step's threads change nothing, here or in the batch runner.
    pytest.param({"seed": 4, "threads": 3, "random_seed": True, "lattice": (60, 45)}, 120, id="three-threads"),
    pytest.param({"seed": 4, "threads": 1, "random_seed": True, "lattice": (60, 45)}, 120, id="one-thread"),
]


def batch_options(keywords):
    options = []
    for name, value in keywords.items():
        option = "--" + name.replace("_", "-")
        if name == "lattice":
            options += [option, "%dx%d" % value]
        elif isinstance(value, bool):
            options += [option] if value else []
        else:
            options += [option, str(value)]
    if "decimal_symbol" not in keywords:
        options += ["--decimal-symbol", "."]
    return options


def assert_same_as_dump(simulation, dump):
    assert simulation.step_count == dump.steps
    np.testing.assert_array_equal(simulation.states, dump.states)
    np.testing.assert_array_equal(simulation.birth_steps, dump.birth_steps)
    np.testing.assert_array_equal(simulation.ages, dump.ages)
    np.testing.assert_array_equal(simulation.gray_levels, dump.gray_levels)
    assert exact_longdoubles(simulation.potentials) == [exact_hex(text) for text in dump.potentials]


@pytest.mark.parametrize("keywords, steps", RUNS)
def test_run_equals_batch(tmp_path, keywords, steps):
    code, errors, paths = run_batch(tmp_path, steps, batch_options(keywords))
    assert code == 0, errors
    simulation = quarnel.Simulation(**keywords)
    simulation.step(steps)

    columns, rows = keywords.get("lattice", (101, 101))
    dump = Dump(paths["dump"], columns, rows)
    assert_same_as_dump(simulation, dump)
    assert simulation.chart_segments == read_trace(paths["trace"])
    np.testing.assert_array_equal(simulation.picture, read_rgb(paths["png"]))
    assert simulation.solid_cells == int(dump.states.sum())


def test_the_module_has_the_batch_runners_version():
    line = subprocess.run([BATCH, "--version"], capture_output=True, text=True, check=True).stdout
    assert line == f"quarnel-batch (Quarnel) {quarnel.__version__}\n"


def test_potential_sum_is_the_80_bit_sum_in_scan_order():
    simulation = quarnel.Simulation(seed=7)
    simulation.step(100)
    total = np.longdouble(0)
    for potential in simulation.potentials.flat:
        total = total + potential
    assert isinstance(simulation.potential_sum, np.longdouble)
    assert exact_longdoubles([simulation.potential_sum]) == exact_longdoubles([total])
    # More bits than a double holds, so a float on the way would show.
    assert simulation.potential_sum != np.longdouble(float(simulation.potential_sum))
