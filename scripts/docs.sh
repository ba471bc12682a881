#!/usr/bin/env bash
# Builds the guide (docs/, Markdown with MyST) as HTML into build-docs/html
# with Debian's Sphinx; every warning, a broken link to a page or a heading
# included, fails the build. Nothing is fetched: no intersphinx, Sphinx's
# own theme. Checks the pictures too: every one the README shows exists, and
# every one in docs/pictures is shown and made by scripts/pictures.sh, so
# none is drawn by hand and goes stale.
#   docs.sh [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-docs}
bash scripts/install-deps.sh docs

failed=0
for picture in $(grep -o 'docs/pictures/[A-Za-z0-9_.-]*' README.md | sort -u); do
  [ -f "$picture" ] || { echo "docs.sh: README.md shows $picture, which is missing" >&2; failed=1; }
done
for picture in docs/pictures/*; do
  name=$(basename "$picture")
  grep -q -F "pictures/$name" README.md docs/*.md ||
    { echo "docs.sh: $picture is shown nowhere" >&2; failed=1; }
  grep -q -F "$name" scripts/pictures.sh scripts/page_pictures.py ||
    { echo "docs.sh: $picture is not made by scripts/pictures.sh" >&2; failed=1; }
done
((failed == 0)) || exit 1

# Debian's Sphinx, whatever python3 comes first on PATH.
# -E: every page read afresh, so that a warning is never hidden by an earlier
# build.
/usr/bin/python3 -m sphinx -b html -E -W --keep-going -n -q -d "$out/doctrees" docs "$out/html"
echo "The guide: $PWD/$out/html/index.html"
