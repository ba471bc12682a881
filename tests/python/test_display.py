"""A Simulation shows itself in a notebook and writes its pictures as
quarnel-batch writes them: the same bytes, holding the run."""
import base64
import html.parser
import subprocess

import pytest

import quarnel
from batch_files import BATCH, run_batch
from test_batch_agreement import batch_options

# (keywords, steps): the largest lattice a notebook shows whole, and a run
# whose texts take the comma.
RUNS = [
    pytest.param({"seed": 21, "lattice": (201, 201)}, 120, id="201x201"),
    pytest.param({"seed": 8, "lattice": (40, 30), "decimal_symbol": ",", "threshold": "0,12", "aging": True}, 90,
                 id="comma-aging"),
]


class _Parts(html.parser.HTMLParser):
    """The pictures' URLs and the text of an HTML fragment."""

    def __init__(self, markup):
        super().__init__()
        self.sources, self.text = [], ""
        self.feed(markup)

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.sources.append(dict(attrs)["src"])

    def handle_data(self, data):
        self.text += data


def png_of(url):
    prefix = "data:image/png;base64,"
    assert url.startswith(prefix)
    return base64.b64decode(url[len(prefix):], validate=True)


@pytest.mark.parametrize("keywords, steps", RUNS)
def test_pictures_are_the_batch_runners(tmp_path, keywords, steps):
    code, errors, paths = run_batch(tmp_path, steps, batch_options(keywords), outputs=("png", "chart-png"))
    assert code == 0, errors
    simulation = quarnel.Simulation(**keywords)
    simulation.step(steps)
    lattice, chart = paths["png"].read_bytes(), paths["chart-png"].read_bytes()
    assert simulation._repr_png_() == lattice
    simulation.save_png(tmp_path / "sim.png")
    simulation.save_chart_png(tmp_path / "sim-chart.png")
    assert (tmp_path / "sim.png").read_bytes() == lattice
    assert (tmp_path / "sim-chart.png").read_bytes() == chart
    parts = _Parts(simulation._repr_html_())
    assert [png_of(url) for url in parts.sources] == [lattice, chart]
    # The window's status line of a stopped run, in the front layer's words.
    assert parts.text.strip() == f"stopped  \u00b7  seed {simulation.seed}  \u00b7  {simulation.solid_cells} solid"


def test_saved_picture_replays(tmp_path):
    simulation = quarnel.Simulation(seed=13, lattice=(50, 40), noise="0.4")
    simulation.step(70)
    simulation.save_png(tmp_path / "sim.png")
    done = subprocess.run([BATCH, "--replay", str(tmp_path / "sim.png"), "--png", str(tmp_path / "again.png")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "again.png").read_bytes() == (tmp_path / "sim.png").read_bytes()


def test_unwritable_picture_raises_with_the_path(tmp_path):
    simulation = quarnel.Simulation(seed=1, lattice=(9, 9))
    missing = tmp_path / "no-such-folder" / "sim.png"
    for save in (simulation.save_png, simulation.save_chart_png):
        with pytest.raises(FileNotFoundError) as caught:
            save(missing)
        assert caught.value.filename == str(missing)


# (keywords, steps, record_movie's keywords, the batch runner's options for them); each run
# ends on a frame, which the movie replays to.
MOVIES = [
    pytest.param({"seed": 12, "lattice": (45, 35)}, 63, {"every": 7, "fps": 9}, ["--every", "7", "--fps", "9"],
                 id="every-7"),
    # The state the rule stopped at is the last frame, between two multiples.
    pytest.param({"seed": 7, "lattice": (31, 31), "aging": True}, 400, {"every": 4, "until": "touches-edge"},
                 ["--every", "4", "--until", "touches-edge"], id="until-edge"),
]


@pytest.mark.parametrize("keywords, steps, recording, options", MOVIES)
def test_movie_is_the_batch_runners(tmp_path, keywords, steps, recording, options):
    code, errors, paths = run_batch(tmp_path, steps, batch_options(keywords) + options, outputs=("movie",))
    assert code == 0, errors
    simulation = quarnel.Simulation(**keywords)
    reason = simulation.record_movie(tmp_path / "sim.gif", steps, **recording)
    assert reason == recording.get("until", "steps")
    assert (tmp_path / "sim.gif").read_bytes() == paths["movie"].read_bytes()
    done = subprocess.run([BATCH, "--replay", str(tmp_path / "sim.gif"), "--png", str(tmp_path / "last.png")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "last.png").read_bytes() == simulation._repr_png_()


def test_a_movie_without_a_frame_is_refused(tmp_path):
    simulation = quarnel.Simulation(seed=3, lattice=(9, 9))
    simulation.step(3)
    with pytest.raises(ValueError):
        simulation.record_movie(tmp_path / "none.gif", 1, every=5)
    assert not (tmp_path / "none.gif").exists()
    with pytest.raises(ValueError, match="^fps wants a number from 1 to 100$"):
        simulation.record_movie(tmp_path / "none.gif", 1, fps=101)
