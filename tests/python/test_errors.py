"""Errors: the model's as Python exceptions with the window's messages, the
state a failing step leaves, and arguments that are refused."""
import os

import numpy as np
import pytest

import quarnel
from batch_files import Dump, run_batch
from interpreter import interrupted, run_python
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
                 "noise: '0.4' is not a valid floating point value.", id="point-with-comma-symbol"),
]


def batch_message(message):
    """The batch runner's line for a Python message: after the program's
    name, a conversion error naming its option."""
    keyword, _, rest = message.partition(": '")
    if not rest:
        return f"quarnel-batch: {message}"
    return f"quarnel-batch: --{keyword.replace('_', '-')}: '{rest}"


@pytest.mark.parametrize("keywords, exception, message", FAILING_STEPS)
def test_failing_step_leaves_the_batch_runners_state(tmp_path, keywords, exception, message):
    keywords = {"seed": 7, **keywords}
    code, errors, paths = run_batch(tmp_path, 60, batch_options(keywords), outputs=("dump",))
    assert code in (2, 3)
    assert errors.splitlines()[-1] == batch_message(message)

    simulation = quarnel.Simulation(**keywords)
    with pytest.raises(exception) as raised:
        simulation.step(60)
    assert str(raised.value) == message
    assert_same_as_dump(simulation, Dump(paths["dump"], 101, 101))


@pytest.mark.parametrize("keywords, exception, message", [
    ({"iterations": "1e3"}, quarnel.ConvertError, "iterations: '1e3' is not a valid integer value."),
    # Read at the end of the first reset.
    ({"death_age": "x"}, quarnel.ConvertError, "death_age: 'x' is not a valid integer value."),
    ({"diffusion": "1e400"}, quarnel.Overflow, "Floating point overflow"),
])
def test_failing_setup_raises_as_the_batch_runner_stops(tmp_path, keywords, exception, message):
    code, errors, _ = run_batch(tmp_path, 1, batch_options(keywords), outputs=())
    assert code in (2, 3)
    assert errors.splitlines()[-1] == batch_message(message)
    with pytest.raises(exception, match="^" + message.replace(".", r"\.") + "$"):
        quarnel.Simulation(**keywords)


def test_a_lattice_beyond_the_memory_is_refused_before_allocation():
    # Under a 2 GB address-space limit, in a process of its own.
    code = (
        "import resource, quarnel\n"
        "resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))\n"
        "try:\n"
        "    quarnel.Simulation(lattice=(10000, 10000))\n"
        "except MemoryError as error:\n"
        "    print(error)\n"
    )
    assert run_python(code).startswith("not enough memory: a 10000x10000 lattice with its picture needs about ")


def test_a_conversion_error_names_its_keyword():
    with pytest.raises(quarnel.ConvertError) as raised:
        quarnel.Simulation(interface_const="é")
    assert raised.value.keyword == "interface_const"
    assert str(raised.value) == "interface_const: 'é' is not a valid floating point value."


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
    # A number is taken, but not a bool, a float that names no number, nor
    # anything else that is neither text nor number.
    ({"threshold": True}, TypeError),
    ({"threshold": float("nan")}, ValueError),
    ({"iterations": [5]}, TypeError),
    ({"noise": b"0.5"}, TypeError),
    ({"lattice": "201x"}, ValueError),
    ({"lattice": 201}, TypeError),
    ({"thresh": "0.09"}, TypeError),
    ({"lattice": (0, 5)}, ValueError),
    ({"lattice": (5, 10001)}, ValueError),
    ({"seed": -1}, ValueError),
    ({"seed": 2**64}, ValueError),
    ({"seed": 7.0}, TypeError),
    ({"decimal_symbol": ",,"}, ValueError),
    ({"decimal_symbol": ""}, ValueError),
    # As quarnel-batch --decimal-symbol: nothing that is part of a number.
    ({"decimal_symbol": "5"}, ValueError),
    ({"decimal_symbol": "e"}, ValueError),
    ({"decimal_symbol": " "}, ValueError),
    ({"decimal_symbol": "-"}, ValueError),
    # Text that has no UTF-8.
    ({"threshold": "0.\ud800"}, ValueError),
    ({"decimal_symbol": "\udc80"}, ValueError),
    ({"decimal_symbol": "\x00"}, ValueError),
    # A check box is True or False, as the window's.
    ({"aging": None}, TypeError),
    ({"field": 1}, TypeError),
])
def test_refused_arguments(keywords, exception):
    with pytest.raises(exception):
        quarnel.Simulation(**keywords)


@pytest.mark.parametrize("call, exception", [
    (lambda s: s.set_text("threshold", False), TypeError),
    (lambda s: s.set_text("threshold", float("inf")), ValueError),
    (lambda s: s.set_text("aging", "1"), KeyError),
    (lambda s: s.set_checked("threshold", True), KeyError),
    (lambda s: s.step(-1), ValueError),
    (lambda s: s.set_text("threshold", "\ud800"), ValueError),
    (lambda s: s.step(True), TypeError),
    (lambda s: s.set_checked("aging", None), TypeError),
    (lambda s: s.save("no-such-name\x00.state"), ValueError),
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


@pytest.mark.parametrize("call", [
    lambda s: s.potentials,
    lambda s: s.step(),
    lambda s: repr(s),
    lambda s: s.text("noise"),
    lambda s: s.save("never-written.state"),
])
def test_a_simulation_that_was_never_set_up_is_refused(call):
    never_set_up = quarnel.Simulation.__new__(quarnel.Simulation)
    with pytest.raises(TypeError, match="never set up"):
        call(never_set_up)
    assert not os.path.exists("never-written.state")


def test_ctrl_c_within_a_long_step_takes_it_back():
    # Two billion sub-steps: only Ctrl+C ends this step.
    code = (
        "import sys, numpy as np, quarnel\n"
        "s = quarnel.Simulation(seed=3, lattice=(20, 20), iterations='2000000000', aging=True)\n"
        "before = (s.potentials, s.ages, s.states, s.chart_segments)\n"
        "print('ready', flush=True)\n"
        "try:\n"
        "    s.step(10)\n"
        "except KeyboardInterrupt:\n"
        "    after = (s.potentials, s.ages, s.states, s.chart_segments)\n"
        "    same = all(np.array_equal(a, b) for a, b in zip(before[:3], after[:3])) and before[3] == after[3]\n"
        "    print('interrupted', s.step_count, same, flush=True)\n"
    )
    assert interrupted(code) == "interrupted 0 True\n"
