"""Errors: the model's as Python exceptions with the window's messages, the
state a failing step leaves, and arguments that are refused."""
import numpy as np
import pytest

import quarnel
from batch_files import Dump, run_batch
from test_batch_agreement import assert_same_as_dump, batch_options


def test_exception_classes():
    assert issubclass(quarnel.ConvertError, ValueError)
    assert issubclass(quarnel.Overflow, OverflowError)
    assert issubclass(quarnel.InvalidOperation, ArithmeticError)


# Runs whose step fails: (keywords, exception, message).
FAILING_STEPS = [
    pytest.param({"multiplier": "1e17"}, quarnel.InvalidOperation, "Invalid floating point operation",
                 id="gray-level-beyond-64-bits"),
    pytest.param({"diffusion": "-5", "multiplier": "0"}, quarnel.InvalidOperation,
                 "Invalid floating point operation", id="potential-sum-beyond-64-bits"),
    pytest.param({"threshold": "1e400"}, quarnel.Overflow, "Floating point overflow", id="threshold-beyond-double"),
    pytest.param({"decimal_symbol": ",", "noise": "0.4"}, quarnel.ConvertError,
                 "'0.4' is not a valid floating point value.", id="point-with-comma-symbol"),
]


@pytest.mark.parametrize("keywords, exception, message", FAILING_STEPS)
def test_failing_step_leaves_the_batch_runners_state(tmp_path, keywords, exception, message):
    keywords = {"seed": 7, **keywords}
    code, errors, paths = run_batch(tmp_path, 60, batch_options(keywords), outputs=("dump",))
    assert code in (2, 3)
    assert errors.splitlines()[-1] == message

    simulation = quarnel.Simulation(**keywords)
    with pytest.raises(exception) as raised:
        simulation.step(60)
    assert str(raised.value) == message
    assert_same_as_dump(simulation, Dump(paths["dump"], 101, 101))


@pytest.mark.parametrize("keywords, exception, message", [
    ({"iterations": "1e3"}, quarnel.ConvertError, "'1e3' is not a valid integer value."),
    # Read at the end of the first reset.
    ({"death_age": "x"}, quarnel.ConvertError, "'x' is not a valid integer value."),
    ({"diffusion": "1e400"}, quarnel.Overflow, "Floating point overflow"),
])
def test_failing_setup_raises_as_the_batch_runner_stops(tmp_path, keywords, exception, message):
    code, errors, _ = run_batch(tmp_path, 1, batch_options(keywords), outputs=())
    assert code in (2, 3)
    assert errors.splitlines()[-1] == message
    with pytest.raises(exception, match="^" + message.replace(".", r"\.") + "$"):
        quarnel.Simulation(**keywords)


def test_a_run_goes_on_after_an_error():
    simulation = quarnel.Simulation(seed=7)
    simulation.step(20)
    simulation.set_text("threshold", "1e400")
    with pytest.raises(quarnel.Overflow):
        simulation.step(5)
    assert simulation.step_count == 20
    simulation.set_text("threshold", "0.09")
    simulation.step(5)
    assert simulation.step_count == 25
    # The failing step had plotted its segment before it read the threshold.
    assert len(simulation.chart_segments) == 26


@pytest.mark.parametrize("keywords, exception", [
    ({"threshold": 0.09}, TypeError),
    ({"iterations": 5}, TypeError),
    ({"thresh": "0.09"}, TypeError),
    ({"lattice": (0, 5)}, ValueError),
    ({"lattice": (5, 10001)}, ValueError),
    ({"seed": -1}, ValueError),
    ({"seed": 2**64}, ValueError),
    ({"seed": 7.0}, TypeError),
    ({"decimal_symbol": ",,"}, ValueError),
    ({"decimal_symbol": ""}, ValueError),
])
def test_refused_arguments(keywords, exception):
    with pytest.raises(exception):
        quarnel.Simulation(**keywords)


@pytest.mark.parametrize("call, exception", [
    (lambda s: s.set_text("threshold", 0.12), TypeError),
    (lambda s: s.set_text("aging", "1"), KeyError),
    (lambda s: s.set_checked("threshold", True), KeyError),
    (lambda s: s.step(-1), ValueError),
])
def test_refused_calls_change_nothing(call, exception):
    simulation = quarnel.Simulation(seed=7)
    simulation.step(3)
    potentials = simulation.potentials
    with pytest.raises(exception):
        call(simulation)
    assert simulation.text("threshold") == "0.09" and not simulation.checked("aging")
    assert simulation.step_count == 3
    np.testing.assert_array_equal(simulation.potentials, potentials)
