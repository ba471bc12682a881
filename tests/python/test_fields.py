"""Field texts and check boxes changed between steps, and "new Setup": each
text is read at the window's moment."""
import numpy as np
import pytest

import quarnel

# (field, raises at set_text, at the next step, at new_setup)
READING_MOMENTS = [
    ("iterations", False, False, True),
    ("diffusion", False, False, True),
    ("interface_const", False, False, True),
    ("death_age", False, True, True),
    ("threshold", False, True, False),
    ("interface_size", False, True, False),
    ("noise", False, True, False),
    ("multiplier", True, True, False),
]


def attempt(action):
    try:
        action()
    except quarnel.ConvertError as error:
        return str(error)
    return None


@pytest.mark.parametrize("name, on_set, on_step, on_new_setup", READING_MOMENTS)
def test_a_bad_text_fails_where_the_window_reads_it(name, on_set, on_step, on_new_setup):
    simulation = quarnel.Simulation(seed=7)
    simulation.step(3)
    kind = "integer" if name in ("iterations", "death_age") else "floating point"
    message = f"{name}: '1,5' is not a valid {kind} value."
    assert attempt(lambda: simulation.set_text(name, "1,5")) == (message if on_set else None)
    assert simulation.text(name) == "1,5"
    assert attempt(lambda: simulation.step()) == (message if on_step else None)
    assert attempt(simulation.new_setup) == (message if on_new_setup else None)


@pytest.mark.parametrize("name, text, before_new_setup", [
    ("threshold", "0.2", True),
    ("noise", "0.1", True),
    ("iterations", "2", False),
    ("diffusion", "0.5", False),
])
def test_a_changed_text_takes_effect_when_it_is_read(name, text, before_new_setup):
    changed, kept = quarnel.Simulation(seed=7), quarnel.Simulation(seed=7)
    for simulation in changed, kept:
        simulation.step(30)
    changed.set_text(name, text)
    for simulation in changed, kept:
        simulation.step(30)
    assert (not np.array_equal(changed.potentials, kept.potentials)) == before_new_setup
    for simulation in changed, kept:
        simulation.new_setup()
        simulation.step(30)
    assert not np.array_equal(changed.potentials, kept.potentials)


@pytest.mark.parametrize("change", [
    pytest.param(lambda s: s.set_text("multiplier", "4"), id="multiplier"),
    pytest.param(lambda s: s.set_checked("field", True), id="field"),
])
def test_display_settings_recolour_at_once(change):
    simulation = quarnel.Simulation(seed=7)
    simulation.step(39)
    solid_before_last_step = simulation.states
    simulation.step()
    unchanged = simulation.gray_levels
    change(simulation)
    assert simulation.step_count == 40
    assert not np.array_equal(simulation.gray_levels, unchanged)
    # Set from the start, the setting gives the same colours, except where a
    # cell froze after the last step's recolouring.
    reference = quarnel.Simulation(seed=7)
    change(reference)
    reference.step(40)
    kept = simulation.states == solid_before_last_step
    assert not kept.all()
    np.testing.assert_array_equal(simulation.gray_levels[kept], reference.gray_levels[kept])


def test_new_setup_starts_a_new_run():
    simulation = quarnel.Simulation(seed=7)
    first_step_alone = simulation.states  # the seed cell alone
    simulation.step(50)
    simulation.new_setup()
    assert simulation.step_count == 0
    assert simulation.chart_segments == []
    np.testing.assert_array_equal(simulation.states, first_step_alone)
    # Only the seed cell has a potential.
    np.testing.assert_array_equal(simulation.potentials != 0, first_step_alone == 1)
    simulation.step(2)
    assert [segment[0] for segment in simulation.chart_segments] == [-1, 0]


def test_default_texts_use_the_decimal_symbol():
    simulation = quarnel.Simulation(decimal_symbol="·")
    assert [simulation.text(name) for name in ("iterations", "diffusion", "threshold", "multiplier")] == [
        "5", "1·0", "0·09", "2"]
    assert simulation.decimal_symbol == "·"
    simulation.step(2)


def test_random_seed_box_is_read_at_new_setup():
    simulation = quarnel.Simulation(seed=7)
    simulation.set_checked("random_seed", True)
    assert simulation.checked("random_seed")
    assert simulation.states[50, 50] == 1 and simulation.solid_cells == 1
    simulation.new_setup()
    # Up to four random seed cells instead of the centre one.
    assert simulation.states[50, 50] == 0 and 1 <= simulation.solid_cells <= 4


def test_aging_box_is_read_at_every_step():
    aged, kept = quarnel.Simulation(seed=7, death_age="5"), quarnel.Simulation(seed=7, death_age="5")
    for simulation in aged, kept:
        simulation.step(20)
    aged.set_checked("aging", True)
    for simulation in aged, kept:
        simulation.step()
    # Ages are counted only while the box is ticked; old cells melted.
    assert aged.ages.any() and not kept.ages.any()
    assert not np.array_equal(aged.potentials, kept.potentials)


def test_a_set_up_from_a_seed_repeats_the_run_of_that_seed():
    from_clock = quarnel.Simulation(random_seed=True)
    assert 0 <= from_clock.seed < 10**9
    from_clock.step(10)
    from_clock.new_setup(seed=5)
    assert from_clock.seed == 5
    from_clock.step(20)
    repeated = quarnel.Simulation(random_seed=True, seed=5)
    repeated.step(20)
    assert np.array_equal(from_clock.potentials, repeated.potentials)
    assert np.array_equal(from_clock.states, repeated.states)
    # A new set-up without a seed takes the next of the sequence: .seed
    # still repeats the run.
    repeated.new_setup()
    assert repeated.seed != 5
    repeated.step(20)
    again = quarnel.Simulation(random_seed=True, seed=repeated.seed)
    again.step(20)
    assert np.array_equal(again.potentials, repeated.potentials)
