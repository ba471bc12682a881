"""The guide, built by scripts/docs.sh with Debian's Sphinx and MyST parser.

It builds offline: no intersphinx, no theme from elsewhere, nothing fetched."""
import re
from pathlib import Path

project = "Quarnel"
author = "the Quarnel developers"
copyright = "the Quarnel developers"
# The one version, set in the top CMakeLists.txt.
version = release = re.search(r"project\(Quarnel VERSION (\S+)",
                              (Path(__file__).parents[1] / "CMakeLists.txt").read_text()).group(1)

extensions = ["myst_parser"]
source_suffix = {".md": "markdown"}
root_doc = "index"
exclude_patterns = ["pictures"]
# Links to a page's headings, [text](files.md#state-files), as GitHub makes them.
myst_heading_anchors = 3

html_theme = "alabaster"
html_theme_options = {"description": "a crystal growing from an undercooled melt", "fixed_sidebar": False,
                      "show_powered_by": False}
html_sidebars = {"**": ["about.html", "navigation.html", "searchbox.html"]}
html_title = f"Quarnel {release}"
html_copy_source = False
html_show_sourcelink = False
html_last_updated_fmt = None
