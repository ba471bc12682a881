"""The experiment's figures: the plots of DIR/plots and the sheets, read
back as an SVG reader and a PNG reader see them, against runs.csv."""
import csv
import math
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

import pytest

from png_reader import read_rgb, read_texts
from sweep_support import BATCH, SWEEP, place_of, rows, said, sweep

SVG = "{http://www.w3.org/2000/svg}"
EDGE = "#0072b2"
FAILED = "#d55e00"


def svg_items(path):
    """The drawing's lines, rectangles, images and texts in the order drawn,
    each with its group's stroke and stroke width."""
    root = ET.parse(path).getroot()
    items = []
    for group in root.iter(SVG + "g"):
        stroke = (group.get("stroke"), group.get("stroke-width"))
        for element in group:
            kind = element.tag[len(SVG):]
            if kind == "polyline":
                points = [tuple(map(float, point.split(","))) for point in element.get("points").split()]
                items.append(("line", stroke, points))
            elif kind == "text":
                items.append(("text", stroke, "".join(element.itertext())))
            elif kind in ("rect", "image"):
                items.append((kind, stroke, {key: float(element.get(key)) for key in ("x", "y", "width", "height")}))
    return root, items


def read_plot(path):
    """What a plot shows: its axes' labels, its lines and its bars in the
    values of its axes, and all its texts."""
    root, items = svg_items(path)
    frame = next(item[2] for item in items if item[0] == "rect" and item[1][0] == "#000000")
    x_ticks, y_ticks = [], []
    # A tick is a short line, followed by its label.
    for line, label in zip(items, items[1:]):
        if line[0] != "line" or label[0] != "text" or len(line[2]) != 2:
            continue
        (x1, y1), (x2, y2) = line[2]
        if x1 == x2 and abs(y2 - y1) == 6:
            x_ticks.append((x1, label[2]))
        elif y1 == y2 and abs(x2 - x1) == 6:
            y_ticks.append((y1, label[2]))
    (y0, v0), (y1, v1) = [(y, float(text)) for y, text in (y_ticks[0], y_ticks[-1])]
    value = lambda y: v0 + (y - y0) * (v1 - v0) / (y1 - y0)  # noqa: E731
    inside = lambda points: all(frame["x"] <= x <= frame["x"] + frame["width"] for x, _ in points)  # noqa: E731
    lines = [[(x, value(y)) for x, y in item[2]] for item in items
             if item[0] == "line" and item[1][1] == "2" and inside(item[2])]
    bars = [(points[0][0], sorted((value(points[0][1]), value(points[1][1]))))
            for kind, stroke, points in items
            if kind == "line" and stroke[1] == "1.5" and points[0][0] == points[1][0]]
    texts = [item[2] for item in items if item[0] == "text"]
    return {"title": root.findtext(SVG + "title"), "desc": root.findtext(SVG + "desc"), "x_ticks": x_ticks,
            "lines": lines, "bars": bars, "texts": texts, "units_per_pixel": abs((v1 - v0) / (y1 - y0)),
            "size": [float(n) for n in root.get("viewBox").split()[2:]]}


def point_stats(table, measure, key):
    """Per value of key (a tuple of the varied texts), the mean and the
    standard error of measure over the runs that ended well."""
    groups = {}
    for row in table:
        if row["exit_status"] == "0" and row[measure] != "":
            groups.setdefault(key(row), []).append(float(row[measure]))
    stats = {}
    for name, values in groups.items():
        mean = sum(values) / len(values)
        sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1)) if len(values) > 1 else None
        stats[name] = (mean, sd / math.sqrt(len(values)) if sd is not None else None, len(values))
    return stats


# Experiments, and plots of them: the measure, the parameter across, the
# other parameter (one line per value), whether the axis is categorical.
PLOTS = {
    "two numeric parameters": (["--vary", "threshold=0.05,0.1,0.15", "--vary", "noise=0,0.4", "--repeat", "3",
                                "--steps", "120", "--lattice", "31x31"],
                               [("solid_cells", "threshold", "noise"), ("gyration_radius", "noise", "threshold")]),
    "a categorical axis": (["--vary", "lattice=21x21,31x31", "--vary", "noise=0.2,0.4", "--repeat", "2",
                            "--steps", "80"],
                           [("extent", "lattice", "noise")]),
    "one parameter": (["--vary", "noise=0,0.2,0.4", "--repeat", "2", "--steps", "60", "--lattice", "21x21"],
                      [("tips", "noise", None)]),
}


@pytest.mark.parametrize("case", PLOTS)
def test_each_plot_shows_each_points_mean_and_standard_error_against_the_parameter(tmp_path, case):
    args, plots = PLOTS[case]
    sweep(tmp_path, *args, "--seed", "3")
    table = sorted(rows(tmp_path), key=lambda row: int(row["run"]))
    for measure, across, other in plots:
        plot = read_plot(tmp_path / "plots" / f"{measure}-vs-{across}.svg")
        assert plot["title"] == f"{measure} against {across}"
        assert across in plot["texts"]
        assert any(text.startswith(f"{measure} (") and text.endswith("mean ± standard error") for text in plot["texts"])
        expected = point_stats(table, measure, lambda row: (row[across], row[other] if other else ""))
        values = list(dict.fromkeys(key[0] for key in expected))
        # The x axis: the values where they are numbers, their texts in order where they are not.
        positions = {}
        if case == "a categorical axis":
            assert [text for _, text in plot["x_ticks"]] == values
            positions = {text: x for x, text in plot["x_ticks"]}
        else:
            (x0, t0), (x1, t1) = plot["x_ticks"][0], plot["x_ticks"][-1]
            positions = {v: x0 + (float(v) - float(t0)) * (x1 - x0) / (float(t1) - float(t0)) for v in values}
        line_values = list(dict.fromkeys(key[1] for key in expected))
        assert len(plot["lines"]) == len(line_values)
        tolerance = plot["units_per_pixel"] * 0.01
        for line, value in zip(plot["lines"], line_values):
            assert len(line) == len(values)
            for (x, y), at in zip(line, values):
                assert x == pytest.approx(positions[at], abs=0.01)
                assert y == pytest.approx(expected[(at, value)][0], abs=tolerance)
        # A bar of the standard error wherever it is not 0.
        assert len(plot["bars"]) == sum(1 for _, sem, _ in expected.values() if sem)
        for x, (low, high) in plot["bars"]:
            matches = [(mean, sem) for (at, value), (mean, sem, n) in expected.items()
                       if sem and abs(positions[at] - x) < 0.01 and abs((low + high) / 2 - mean) < tolerance]
            assert len(matches) >= 1 and any(abs((high - low) / 2 - sem) < tolerance for _, sem in matches)
        # The legend names the other parameter and its values; one line has none.
        if other:
            assert other in plot["texts"] and all(value in plot["texts"] for value in line_values)
        # n per point, and the run parameters in the caption.
        n = {count for _, _, count in expected.values()}
        assert plot["desc"].endswith(f"n = {n.pop()} at every point.") and not n
        assert "seeds 3 to" in plot["desc"] and "Quarnel " in plot["desc"]
        texts, size = read_texts(tmp_path / "plots" / f"{measure}-vs-{across}.png")
        assert (texts["Title"], texts["Description"].splitlines()[0]) == (plot["title"], plot["desc"].splitlines()[0])
        assert list(size) == plot["size"]


def frames(items, colour):
    """The frames drawn in a mark's colour."""
    return [item for item in items if item[0] == "rect" and item[1] == (colour, "3")]


def test_the_sheet_is_a_figure_with_its_run_parameters_a_legend_and_a_mark_on_each_edge_and_failure(tmp_path):
    result = sweep(tmp_path, "--vary", "diffusion=1.0,5000,abc", "--vary", "noise=0,0.4", "--repeat", "2",
                   "--steps", "60", "--lattice", "31x31", "--sheet-repetition", "all", check=False)
    assert result.returncode == 1, result.stderr  # runs failed
    table = rows(tmp_path)
    root, items = svg_items(tmp_path / "sheet.svg")
    texts = [item[2] for item in items if item[0] == "text"]
    # Every run's picture there is, each as quarnel-batch makes it, one tile each.
    assert len([item for item in items if item[0] == "image"]) == len(list((tmp_path / "pictures").iterdir())) > 0
    for row in table[:3]:
        words = row["command"].split()
        subprocess.run([BATCH, *words[1:], "--png", tmp_path / "batch.png"], capture_output=True)
        picture = tmp_path / "pictures" / f"{row['run']}.png"
        assert picture.exists() == (tmp_path / "batch.png").exists()
        if picture.exists():
            assert (read_rgb(picture) == read_rgb(tmp_path / "batch.png")).all()
        (tmp_path / "batch.png").unlink(missing_ok=True)
    # A frame on each tile whose crystal touched the edge or whose run failed, and one in the legend.
    failed = [row for row in table if row["exit_status"] != "0"]
    edge = [row for row in table if row["exit_status"] == "0" and row["touches_edge"] == "1"]
    assert failed and edge
    assert (len(frames(items, FAILED)), len(frames(items, EDGE))) == (len(failed) + 1, len(edge) + 1)
    assert len([text for text in texts if text.startswith("failed:")]) == len(failed)
    # The labels, the legend and the scale bar: at 31 x 31 cells a tile keeps its 4 pixels per cell.
    for label in ("diffusion", "noise", "1.0", "5000", "abc", "0", "0.4", "solid: white"):
        assert label in texts
    scale = next(text for text in texts if text.endswith("cells on every tile"))
    bar = next(item[2] for item in reversed(items) if item[0] == "rect" and item[2]["height"] == 4)
    assert bar["width"] == 4 * int(scale.split()[0])
    assert any(text.startswith("potential 0") for text in texts)
    # Readable at one pixel per pixel.
    assert min(float(text.get("font-size")) for text in root.iter(SVG + "text")) >= 16
    # The PNG: the same drawing's size, the parameters in its texts.
    png, size = read_texts(tmp_path / "sheet.png")
    assert list(size) == [float(n) for n in root.get("viewBox").split()[2:]]
    assert png["Title"] == root.findtext(SVG + "title") == "Final crystals: diffusion down, noise across"
    assert png["Quarnel experiment"] == (tmp_path / "experiment").read_text()
    assert "lattice 31 × 31 cells, 60 steps, 2 runs per point, seeds 1 to 2" in png["Description"]
    assert png["Software"].startswith("Quarnel ")


def test_the_sheet_shows_the_repetition_asked_for_and_runs_again_for_pictures_it_lacks(tmp_path):
    grid = ["--vary", "noise=0.2,0.4", "--repeat", "3", "--steps", "50", "--lattice", "25x25"]
    sweep(tmp_path, *grid, "--sheet-repetition", "1")
    pictures = lambda: sorted(path.name for path in (tmp_path / "pictures").iterdir())  # noqa: E731
    assert pictures() == ["1.png", "4.png"]
    sheet = read_rgb(tmp_path / "sheet.png")
    assert place_of(sheet, read_rgb(tmp_path / "pictures" / "1.png")) is not None
    assert place_of(sheet, read_rgb(tmp_path / "pictures" / "4.png")) is not None
    # Every repetition later: the runs that have a row but no picture run again for theirs, and only for it.
    runs_csv = (tmp_path / "runs.csv").read_bytes()
    result = sweep(tmp_path, *grid, "--sheet-repetition", "all")
    assert said(result.stderr) == "quarnel-sweep: 4 run(s) run again for the pictures the sheets show\n"
    assert (tmp_path / "runs.csv").read_bytes() == runs_csv
    assert pictures() == [f"{run}.png" for run in range(6)]
    for row in rows(tmp_path):
        words = row["command"].split()
        subprocess.run([BATCH, *words[1:], "--png", tmp_path / "batch.png"], check=True, capture_output=True)
        assert (tmp_path / "pictures" / f"{row['run']}.png").read_bytes() == (tmp_path / "batch.png").read_bytes()
    assert len([item for item in svg_items(tmp_path / "sheet.svg")[1] if item[0] == "image"]) == 6
    assert said(sweep(tmp_path, *grid, "--sheet-repetition", "all").stderr) == ""


@pytest.mark.parametrize("args, message", [
    (["--sheet-repetition", "2"], "--sheet-repetition 2: the repetitions are 0 to 1, or all"),
    (["--plot", "solid_cels"], "--plot solid_cels: a run's summary has no such column"),
])
def test_a_figure_option_that_cannot_be_is_refused_before_anything_runs(tmp_path, args, message):
    result = sweep(tmp_path, "--vary", "noise=0,0.4", "--repeat", "2", "--steps", "10", *args, check=False)
    assert (result.returncode, result.stderr) == (2, f"quarnel-sweep: {message}\n(quarnel-sweep --help shows the usage)\n")
    assert not (tmp_path / "runs.csv").exists() or rows(tmp_path) == []


def test_plot_makes_the_plots_of_the_measures_it_names_and_says_which_have_no_numbers(tmp_path):
    result = sweep(tmp_path, "--vary", "noise=0,0.4", "--vary", "threshold=0.08,0.1", "--steps", "20",
                   "--lattice", "21x21", "--plot", "tips,message", check=False)
    assert result.returncode == 1
    assert said(result.stderr) == "".join(
        f"quarnel-sweep: cannot write {tmp_path}/plots/message-vs-{p}.svg: stats.csv has no numbers of message\n"
        for p in ("noise", "threshold"))
    assert sorted(path.name for path in (tmp_path / "plots").iterdir()) == [
        "tips-vs-noise.png", "tips-vs-noise.svg", "tips-vs-threshold.png", "tips-vs-threshold.svg"]


class TileCells(HTMLParser):
    """The text of each table cell of sheet.html, as a browser shows it."""
    def __init__(self, html):
        super().__init__()
        self.cells, self.inside = [], False
        self.feed(html)

    def handle_starttag(self, tag, attrs):
        if tag == "td":
            self.cells.append("")
            self.inside = True

    def handle_endtag(self, tag):
        self.inside = self.inside and tag != "td"

    def handle_data(self, data):
        if self.inside:
            self.cells[-1] += " " + data


# Where the programs and the page lie: as the package installs them, and
# in a build tree beside the page's build.
PLACES = {"a page beside the installed program": ("usr/bin", "usr/share/quarnel/page"),
          "a page beside the build": ("build/src/batch", "build-web/page")}


def copy_with_page(tmp_path, where, page_files):
    """quarnel-sweep and quarnel-batch with the page beside them, or with
    none: the build tree the tests run from may hold a built page."""
    programs, pages = PLACES.get(where, ("alone", None))
    bin_folder = tmp_path / programs
    bin_folder.mkdir(parents=True)
    for program in (SWEEP, BATCH):
        shutil.copy(program, bin_folder)
    if pages is None:
        return str(bin_folder / os.path.basename(SWEEP))
    page = tmp_path / pages
    page.mkdir(parents=True)
    for name, text in page_files.items():
        (page / name).write_text(text)
    return str(bin_folder / os.path.basename(SWEEP))


@pytest.mark.parametrize("where", ["no page", *PLACES, "--page"])
def test_sheet_html_shows_each_points_numbers_and_its_tiles_open_the_page(tmp_path, where):
    folder = tmp_path / "experiment"
    args = ["--vary", "threshold=0.05,0.1", "--repeat", "2", "--steps", "80", "--lattice", "31x31"]
    page_files = {"index.html": "<!DOCTYPE html><title>page</title>", "manifest.webmanifest": "{}"}
    if where == "--page":
        sweep(folder, *args, "--page", "https://example.org/q/")
    else:
        program = copy_with_page(tmp_path, where, page_files)
        subprocess.run([program, str(folder), *args], check=True, capture_output=True)
    html = (folder / "sheet.html").read_text()
    with open(folder / "stats.csv", newline="") as file:
        stats = list(csv.DictReader(file))
    cells = TileCells(html).cells
    assert len(cells) == 2
    for cell, point in zip(cells, stats):
        text = " ".join(cell.split())
        n = point.get("n", point.get("runs"))
        assert text.startswith(f"n = {n} ")
        mean, sd = text.split("solid_cells ")[1].split()[0:3:2]
        assert float(mean) == pytest.approx(float(point["solid_cells_mean"]), rel=1e-3)
        assert float(sd) == pytest.approx(float(point["solid_cells_sd"]), rel=1e-3, abs=1e-9)
    link = "https://example.org/q/?" if where == "--page" else "page/index.html?"
    assert html.count(f'href="{link}steps=80') == 2
    copied = folder / "page"
    if where in PLACES:
        assert {path.name: path.read_text() for path in copied.iterdir()} == page_files
    else:
        assert not copied.exists()
    assert ("no built page was found" in html) == (where == "no page")
