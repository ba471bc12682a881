#!/usr/bin/env bash
# The Debian package as a user meets it: lintian without errors, the desktop
# entry and the AppStream data valid; then installed with apt, each program
# run from PATH, its manual page, its completion and the Python module found
# without PYTHONPATH; then purged, leaving no file behind.
#   check.sh PACKAGE.deb
# Installing needs root: without it that part is skipped with a message.
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error "$deb"
dpkg-deb -x "$deb" "$work/content"
desktop-file-validate "$work/content/usr/share/applications/org.quarnel.Quarnel.desktop"
appstreamcli validate --no-net "$work/content/usr/share/metainfo/org.quarnel.Quarnel.metainfo.xml"

if [ "$(id -u)" -ne 0 ]; then
  echo "package check: installing it needs root; skipped"
  exit 0
fi
if dpkg -s quarnel >/dev/null 2>&1; then
  echo "quarnel is installed already: purged first"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quarnel >/dev/null
fi
# Every place a package may put files, apt's and dpkg's own records aside.
files() {
  find /usr /etc /opt /var/lib -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt \) -prune -o -print | sort
}
files > "$work/before"

echo "== apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
version=$(dpkg-deb -f "$deb" Version)
cd "$work"
for program in quarnel quarnel-batch quarnel-sweep; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not on PATH"
  [ "$("$program" --version)" = "$program (Quarnel) $version" ] || fail "$program --version: $("$program" --version)"
  [ "$(man -w "$program")" = "/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done
quarnel-batch --seed 3 --steps 20 --lattice 31x31 --summary run.csv
[ "$(wc -l < run.csv)" = 2 ] || fail "quarnel-batch wrote no row"
quarnel-sweep sweep --vary threshold=0.08,0.1 --steps 5 --lattice 11x11 --jobs 2 2>/dev/null
[ "$(wc -l < sweep/runs.csv)" = 3 ] || fail "quarnel-sweep wrote no rows"
# The window still runs after two seconds.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 quarnel >window.log 2>&1 || status=$?
[ "$status" = 124 ] || fail "the window ended with $status: $(cat window.log)"
# What Tab offers after a word, in a fresh bash with the system's completion.
offered() {
  env -i PATH=/usr/bin:/bin bash --norc -c '
    source /usr/share/bash-completion/bash_completion
    _completion_loader "$1"
    COMP_WORDS=("$1" "$2"); COMP_CWORD=1
    $(complete -p "$1" | awk "{print \$(NF-1)}") "$1" "$2" "$1"
    echo "${COMPREPLY[*]}"' bash "$@"
}
[ "$(offered quarnel-batch --thr)" = "--threshold --threads" ] || fail "--thr offers '$(offered quarnel-batch --thr)'"
[ "$(offered quarnel-batch --thres)" = "--threshold" ] || fail "--thres offers '$(offered quarnel-batch --thres)'"
[ "$(offered quarnel-sweep --thres)" = "--threshold" ] || fail "quarnel-sweep --thres offers '$(offered quarnel-sweep --thres)'"
module=$(env -u PYTHONPATH /usr/bin/python3 -c 'import quarnel; print(quarnel.__version__, quarnel.__file__)')
[[ $module == "$version /usr/lib/python3/dist-packages/quarnel."* ]] || fail "import quarnel: $module"
[ -s /usr/share/quarnel/page/index.html ] || fail "the page is missing"
echo "every program, its manual page, its completion, the module and the page are there"

echo "== apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quarnel >/dev/null
files > "$work/after"
diff "$work/before" "$work/after" || fail "the purge left these files behind, or took these away"
echo "nothing left behind"
