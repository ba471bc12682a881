#!/usr/bin/env python3
"""Bundles the page into one HTML file: the style sheet, the compiled session
(its WebAssembly inside the JavaScript), the script of the page's worker and
the page's modules inline, so the file works served or opened from disk.

bundle.py PAGE_FOLDER SESSION_JS THREADS_JS QRCODE_JS PRESET_PICTURES OUTPUT [FONT]

THREADS_JS is the worker's copy of the run built with threads; the script
its helper thread starts from lies beside it (NAME.worker.js). Both go in as
text, for the worker to start from where the browser allows threads.

QRCODE_JS is qrcode-generator's script (Debian's node-qrcode-generator),
which defines the global qrcode the share panel draws with; an empty name
leaves it out, and the panel without its QR code.

PRESET_PICTURES is the folder of the presets' pictures (NAME.png), which go
into the page as one JSON object of data: URLs by name, and of the icons
(icons/icon-SIZE.png).

Beside OUTPUT go what a server needs for the page to be installed and to
start offline: its web app manifest, its icons and its service worker,
whose cache is named after the page's bytes, so that a new page replaces
the old one.

FONT, a TrueType file, takes the place of the style sheet's "tahoma.ttf";
without it the page falls back to the fonts the browser has.

The modules are joined in the order of their imports into one inline module:
their import lines go, and so does "export" before their declarations, so
every module's top-level names must differ from the others'."""
import base64
import hashlib
import json
import re
import shutil
import sys
from pathlib import Path

IMPORT = re.compile(r'^import\s*\{[^}]*\}\s*from\s*"\./([\w.]+)";\s*$', re.M)
EXPORT = re.compile(r"^export\s+(?=(async\s+)?(function|class|const|let)\b)", re.M)


def ordered_modules(folder, name, seen, order):
    if name in seen:
        return
    seen.add(name)
    text = (folder / name).read_text(encoding="utf-8")
    for dependency in IMPORT.findall(text):
        ordered_modules(folder, dependency, seen, order)
    order.append((name, text))


def main():
    folder, session_js, threads_js, pictures, output = (
        Path(argument) for argument in [*sys.argv[1:4], *sys.argv[5:7]])
    qrcode = Path(sys.argv[4]).read_text(encoding="utf-8") if sys.argv[4] else ""
    html = (folder / "index.html").read_text(encoding="utf-8")
    css = (folder / "page.css").read_text(encoding="utf-8")
    if len(sys.argv) > 7:
        font = base64.b64encode(Path(sys.argv[7]).read_bytes()).decode("ascii")
        css = css.replace('url("tahoma.ttf")', f'url("data:font/ttf;base64,{font}")')
    order = []
    ordered_modules(folder, "main.js", set(), order)
    modules = []
    for name, text in order:
        text = EXPORT.sub("", IMPORT.sub("", text))
        if re.search(r"^\s*(import|export)\b", text, re.M):
            sys.exit(f"bundle.py: {name}: an import or export the bundle cannot join")
        modules.append(f"// --- {name}\n{text}")
    session = session_js.read_text(encoding="utf-8")
    worker = (folder / "model_worker.js").read_text(encoding="utf-8")
    threads = threads_js.read_text(encoding="utf-8")
    threads_helper = threads_js.with_suffix(".worker.js").read_text(encoding="utf-8")
    # "</script" inside a script would end it.
    for part in [session, worker, threads, threads_helper, qrcode, *modules]:
        if "</script" in part:
            sys.exit("bundle.py: a script contains </script")
    style = '<link rel="stylesheet" href="page.css">'
    script = '<script type="module" src="main.js"></script>'
    if style not in html or script not in html:
        sys.exit("bundle.py: index.html lacks the style sheet's or the main module's tag")
    html = html.replace(style, f"<style>\n{css}</style>")
    # The page's worker runs the session's script (or, with threads, the
    # threaded copy's) and its own, which the page reads from these elements.
    preset_pictures = json.dumps({
        picture.stem: "data:image/png;base64," + base64.b64encode(picture.read_bytes()).decode("ascii")
        for picture in sorted(pictures.glob("*.png"))})
    html = html.replace(script, "\n".join([f'<script type="application/json" id="PresetPictures">{preset_pictures}</script>',
                                           f'<script>\n{qrcode}\n</script>',
                                           f'<script id="SessionScript">\n{session}\n</script>',
                                           f'<script type="text/plain" id="WorkerScript">\n{worker}\n</script>',
                                           f'<script type="text/plain" id="ThreadsScript">\n{threads}\n</script>',
                                           f'<script type="text/plain" id="ThreadsHelperScript">\n{threads_helper}\n</script>',
                                           '<script type="module">', *modules, "</script>"]))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(html, encoding="utf-8")
    shutil.copyfile(folder / "manifest.webmanifest", output.parent / "manifest.webmanifest")
    for icon in sorted((pictures / "icons").glob("*.png")):
        shutil.copyfile(icon, output.parent / icon.name)
    version = hashlib.sha256(html.encode("utf-8")).hexdigest()[:16]
    worker_text = (folder / "service_worker.js").read_text(encoding="utf-8")
    (output.parent / "service_worker.js").write_text(worker_text.replace("@VERSION@", version), encoding="utf-8")


if __name__ == "__main__":
    main()
