"""Simulation.run(steps, until=...): quarnel-batch's --steps and --until in
Python, returning why the run stopped."""
import csv
import io
import subprocess

import numpy as np
import pytest

import quarnel
from batch_files import BATCH

LATTICE = ["--seed", "7", "--lattice", "41x41"]


def batch_stop(steps, *until):
    """quarnel-batch's stop reason and step for the same run."""
    command = [BATCH, *LATTICE, "--steps", str(steps), *[a for rule in until for a in ("--until", rule)],
               "--summary", "-"]
    row = next(csv.DictReader(io.StringIO(subprocess.run(command, capture_output=True, text=True,
                                                         check=True).stdout)))
    return row["stop_reason"], int(row["stop_step"]), row["solid_cells"]


@pytest.mark.parametrize("until", [
    ["touches-edge"],
    ["no-growth:3"],
    ["solid-fraction:0.1"],
    ["solid-fraction:1"],  # never: the run goes to its last step
    ["no-growth:3", "touches-edge"],
])
def test_a_run_stops_where_quarnel_batch_stops_it(until):
    sim = quarnel.Simulation(seed=7, lattice=(41, 41))
    reason = sim.run(200, until=until if len(until) > 1 else until[0])
    assert (reason, sim.step_count, str(sim.solid_cells)) == batch_stop(200, *until)
    # The state is the one of as many plain steps.
    plain = quarnel.Simulation(seed=7, lattice=(41, 41))
    plain.step(sim.step_count)
    assert np.array_equal(plain.states, sim.states)
    assert np.array_equal(plain.potentials, sim.potentials)


def test_without_a_rule_a_run_is_its_steps():
    sim = quarnel.Simulation(seed=7, lattice=(41, 41))
    assert sim.run(12) == "steps"
    assert sim.run(steps=3, until=None) == "steps"
    assert sim.run(0) == "steps"
    assert sim.step_count == 15


def test_a_rule_that_holds_already_runs_no_step():
    sim = quarnel.Simulation(seed=7, lattice=(2, 2))
    assert sim.run(50, until="touches-edge") == "touches-edge"
    assert sim.step_count == 0
    # A run that touched the edge stays touching: it goes on only without the rule.
    grown = quarnel.Simulation(seed=7, lattice=(41, 41))
    assert grown.run(100, until=("touches-edge",)) == "touches-edge"
    assert grown.run(100, until=["touches-edge"]) == "touches-edge"
    assert grown.step_count == 23


@pytest.mark.parametrize("until, error, message", [
    ("edge", ValueError, "until wants touches-edge, no-growth:N or solid-fraction:F, not 'edge'"),
    ("no-growth:0", ValueError, "until no-growth:N wants N a count of steps from 1, not 'no-growth:0'"),
    (["touches-edge", "solid-fraction:2"], ValueError,
     "until solid-fraction:F wants F a fraction above 0 and at most 1, written with \".\" and at most 15 decimals, not 'solid-fraction:2'"),
    (5, TypeError, "until wants a stop rule's text or a list of them, not int"),
    ([b"touches-edge"], TypeError, "until wants a stop rule's text or a list of them, not bytes"),
])
def test_a_rule_it_cannot_read_is_refused_before_a_step(until, error, message):
    sim = quarnel.Simulation(seed=7, lattice=(21, 21))
    with pytest.raises(error) as raised:
        sim.run(10, until=until)
    assert str(raised.value) == message
    assert sim.step_count == 0


def test_the_steps_are_counted_as_step_counts_them():
    sim = quarnel.Simulation(seed=7, lattice=(21, 21))
    with pytest.raises(ValueError, match="run wants a count of steps from 0"):
        sim.run(-1)
    with pytest.raises(TypeError, match="run wants a whole number of steps, not a bool"):
        sim.run(True)
