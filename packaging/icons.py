#!/usr/bin/env python3
"""The desktop's icons, drawn by the program itself: a dendrite grown on a
lattice whose picture fills the icon (a cell is four pixels), as the page's
own icons are. PNG sizes under OUT/hicolor/SIZExSIZE/apps, and an SVG of the
small lattice's cells under OUT/hicolor/scalable/apps.

    icons.py QUARNEL_BATCH OUT NAME
"""
import subprocess
import sys
import tempfile
from pathlib import Path

# Lattice side in cells and steps: the crystal nearly fills it.
LARGE = (128, 60)
SMALL = (48, 24)
SIZES = {512: LARGE, 256: LARGE, 128: LARGE, 64: SMALL, 48: SMALL}


def grow(batch, cells, steps, path):
    subprocess.run([batch, "--preset", "dendrite", "--lattice", f"{cells}x{cells}", "--steps", str(steps),
                    "--png", str(path)], check=True)


def svg(picture, cells):
    """The picture's cells as squares, one path per gray, rows of equal
    gray joined."""
    grays = subprocess.run(["convert", str(picture), "-sample", f"{cells}x{cells}", "-depth", "8", "gray:-"],
                           check=True, capture_output=True).stdout
    paths = {}
    for row in range(cells):
        column = 0
        while column < cells:
            gray = grays[row * cells + column]
            end = column
            while end < cells and grays[row * cells + end] == gray:
                end += 1
            paths.setdefault(gray, []).append(f"M{column} {row}h{end - column}v1h-{end - column}z")
            column = end
    body = "".join(f'<path fill="#{gray:02x}{gray:02x}{gray:02x}" d="{"".join(d)}"/>'
                   for gray, d in sorted(paths.items()))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {cells} {cells}" width="{4 * cells}" '
            f'height="{4 * cells}" shape-rendering="crispEdges">{body}</svg>\n')


def main():
    batch, out, name = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
    with tempfile.TemporaryDirectory() as work:
        pictures = {}
        for cells, steps in {LARGE, SMALL}:
            pictures[cells] = Path(work) / f"{cells}.png"
            grow(batch, cells, steps, pictures[cells])
        for size, (cells, _) in SIZES.items():
            folder = out / "hicolor" / f"{size}x{size}" / "apps"
            folder.mkdir(parents=True, exist_ok=True)
            # Averaged over whole cells, no texts: the icon is the picture.
            subprocess.run(["convert", str(pictures[cells]), "-filter", "box", "-resize", f"{size}x{size}",
                            "-strip", "-define", "png:exclude-chunks=date,time", str(folder / f"{name}.png")],
                           check=True)
        folder = out / "hicolor" / "scalable" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{name}.svg").write_text(svg(pictures[SMALL[0]], SMALL[0]), encoding="ascii")


main()
