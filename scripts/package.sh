#!/usr/bin/env bash
# Builds the Debian package build-package/quarnel_VERSION_ARCH.deb from the
# native build (default: build-package/build, made here; scripts/test.sh
# passes the build it tested), the page (build-web, made by web.sh) and the
# guide (build-docs, made by docs.sh):
#   package.sh [NATIVE_BUILD]
# The manual pages and the bash completion are made from each program's
# --help, the icons by quarnel-batch itself, the dependencies from the
# binaries by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-package/build}
out=build-package
stage=$PWD/$out/stage
id=org.quarnel.Quarnel

bash scripts/install-deps.sh package
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -G Ninja -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" -j"$(nproc)" --target quarnel quarnel-batch quarnel-sweep quarnel_python
bash scripts/web.sh --build-only >/dev/null
bash scripts/docs.sh >/dev/null

umask 022
rm -rf "$stage"
DESTDIR=$stage cmake --install "$native" --prefix /usr >/dev/null
for binary in "$stage"/usr/bin/* "$stage"/usr/lib/python3/dist-packages/*.so; do
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
done
version=$("$stage/usr/bin/quarnel-batch" --version | awk '{print $NF}')
arch=$(dpkg --print-architecture)
# Dates from the last commit, so that the same sources give the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

# Manual pages and completion, from each program's own help.
declare -A summary=(
  [quarnel]="the window that grows a crystal from an undercooled melt"
  [quarnel-batch]="run the crystal growth model without a window"
  [quarnel-sweep]="run quarnel-batch over a grid of parameters"
)
mkdir -p "$stage/usr/share/man/man1" "$stage/usr/share/bash-completion/completions"
for program in quarnel quarnel-batch quarnel-sweep; do
  help2man --no-info --no-discard-stderr --include packaging/see-also.h2m --name "${summary[$program]}" \
    "$stage/usr/bin/$program" |
    gzip -9n > "$stage/usr/share/man/man1/$program.1.gz"
  python3 packaging/completion.py "$stage/usr/bin/$program" > "$stage/usr/share/bash-completion/completions/$program"
done

# The desktop's entry, metadata and icons; the page; the guide.
install -D -m 644 packaging/$id.desktop "$stage/usr/share/applications/$id.desktop"
mkdir -p "$stage/usr/share/metainfo"
sed "s/@VERSION@/$version/; s/@DATE@/$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)/" packaging/$id.metainfo.xml \
  > "$stage/usr/share/metainfo/$id.metainfo.xml"
python3 packaging/icons.py "$stage/usr/bin/quarnel-batch" "$stage/usr/share/icons" $id
mkdir -p "$stage/usr/share/quarnel/page"
cp build-web/page/* "$stage/usr/share/quarnel/page/"
doc=$stage/usr/share/doc/quarnel
install -D -m 644 packaging/copyright "$doc/copyright"
sed "s/@VERSION@/$version/; s/@DATE@/$(date -u -R -d "@$SOURCE_DATE_EPOCH")/" packaging/changelog | gzip -9n > "$doc/changelog.gz"
cp -r build-docs/html "$doc/html"
rm -f "$doc/html/.buildinfo"
# The guide's scripts that Debian ships in libjs-sphinxdoc are links to its
# copies, as dh_sphinxdoc makes them; the package depends on it.
sphinxdoc=/usr/share/javascript/sphinxdoc/1.0
for script in "$doc"/html/_static/*.js; do
  name=$(basename "$script")
  if [ -f "$sphinxdoc/$name" ] && cmp -s "$script" "$sphinxdoc/$name"; then
    ln -sf "../../../../javascript/sphinxdoc/1.0/$name" "$script"
  fi
done
sphinx=$(/usr/bin/python3 -c 'import sphinx; print(sphinx.__version__)')
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/usr/bin/*

# The control file: what the binaries link, and the Python they are for.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
printf 'Source: quarnel\n\nPackage: quarnel\nArchitecture: any\n' > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "$stage"/usr/bin/* "$stage"/usr/lib/python3/dist-packages/*.so 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
python=$(/usr/bin/python3 -c 'import sys; print(*sys.version_info[:2], sep=".")')
mkdir "$stage/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SHLIBS@/$shlibs/" \
  -e "s/@SIZE@/$(du -sk "$stage" | cut -f1)/" -e "s/@PYTHON@/$python/" -e "s/@PYTHON_NEXT@/${python%.*}.$((${python#*.} + 1))/" \
  -e "s/@SPHINX@/$sphinx/" \
  packaging/control > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
package=$out/quarnel_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "The package: $PWD/$package"
