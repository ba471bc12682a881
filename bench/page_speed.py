#!/usr/bin/env python3
"""Steps per second of the page at full speed in headless Chromium.

page_speed.py [PAGE] [--seconds S] [--lattice COLSxROWS] [--pace N]

PAGE defaults to build-web/page/index.html (scripts/web.sh --build-only).
The page is served from a local server, isolated as scripts/web.sh serves
it (so that its worker steps on threads where the browser has cores to
spare), runs from seed 7 at full speed, and the steps are counted over S
seconds after the first second, against the clock and against the
processor time of the page's thread. --pace N runs at the N-th pace of the
drop-down instead (0: full speed, 1: 200 steps per second, ...)."""
import argparse
import functools
import http.server
import sys
import tempfile
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
from serve_page import QuietHandler  # noqa: E402


def thread_time(driver):
    """Processor time of the page's main thread so far, in seconds: on a
    busy machine, steps per second of it say what an idle core would give."""
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(metric["value"] for metric in metrics if metric["name"] == "ThreadTime")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default="build-web/page/index.html")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--lattice", default="101x101")
    parser.add_argument("--pace", type=int, default=0)
    args = parser.parse_args()
    page = Path(args.page).resolve()
    # Served as scripts/web.sh serves it: isolated, so that it may step on threads.
    handler = functools.partial(QuietHandler, directory=str(page.parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    with tempfile.TemporaryDirectory() as profile:
        for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1000,800", f"--user-data-dir={profile}"]:
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/{page.name}?seed=7&lattice={args.lattice}")
            while not driver.execute_script("return window.quarnel !== undefined"):
                time.sleep(0.05)
            driver.execute_script(f"window.quarnel.setPace({args.pace})")
            driver.execute_cdp_cmd("Performance.enable", {})
            time.sleep(1)
            first = driver.execute_script("return [window.quarnel.stepCount(), performance.now()]")
            first_cpu = thread_time(driver)
            time.sleep(args.seconds)
            last = driver.execute_script("return [window.quarnel.stepCount(), performance.now()]")
            last_cpu = thread_time(driver)
            threads = driver.execute_script("return window.quarnel.stepThreads?.() ?? 1")
        finally:
            driver.quit()
    steps = last[0] - first[0]
    seconds = (last[1] - first[1]) / 1000
    cpu = last_cpu - first_cpu
    print(f"{args.lattice}: {steps} steps in {seconds:.2f} s, {steps / seconds:.1f} steps per second at pace {args.pace}; "
          f"the page's thread had {cpu:.2f} s of processor time, {steps / cpu:.1f} steps per second of it; "
          f"the worker stepped on {threads} thread{'s' if threads > 1 else ''}")
    server.shutdown()


if __name__ == "__main__":
    main()
