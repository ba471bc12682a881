#!/usr/bin/env python3
"""The guide's pictures of the page, taken in headless Chromium from the page
as it is built, served as scripts/web.sh serves it (scripts/pictures.sh
calls this).

page_pictures.py PAGE OUTPUT_FOLDER
PAGE: the bundled page (build-web/page/index.html)."""
import functools
import http.server
import os
import sys
import tempfile
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

sys.path.insert(0, str(Path(__file__).resolve().parent))
from serve_page import QuietHandler  # noqa: E402

# The form's width and a margin: the page lays itself out for a phone when
# narrower than the form.
FormWidth = 808

# A page of a course that embeds the page, as the Share panel's snippet does.
COURSE_PAGE = """
document.head.innerHTML = '<style>body { font: 15px "DejaVu Sans", sans-serif; margin: 24px 40px;'
  + ' background: #fff; color: #222; max-width: 560px; } h1 { font-size: 22px; margin: 0 0 8px; }</style>';
document.body.className = '';
document.body.innerHTML = '<h1>Week 3: dendrites</h1><p>Start the run and watch the branches race along'
  + ' the diagonals. At which step does the crystal reach the edge?</p>';
const frame = document.createElement('iframe');
frame.width = 560; frame.height = 360; frame.style.border = '0'; frame.src = arguments[0];
document.body.append(frame);
"""


def wait_for(condition, what, timeout=120):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise SystemExit(f"page_pictures.py: timed out waiting for {what}")


class Page:
    def __init__(self, url, browser):
        self.url = url
        self.browser = browser

    def open(self, query, size=(FormWidth, 800)):
        self.browser.set_window_size(*size)
        self.browser.get(self.url + query)
        wait_for(lambda: self.browser.execute_script("return window.quarnel !== undefined"), "the page")

    def stopped_at(self, step):
        wait_for(lambda: self.browser.execute_script(
            "return window.quarnel.stepCount() == arguments[0] && !window.quarnel.running()", step), f"step {step}")

    def click(self, element_id):
        self.browser.find_element(By.ID, element_id).click()

    def shoot(self, path, height=None):
        """The viewport, as tall as the form and its panels (which the page
        would scale down to fit a lower one) or the given height."""
        width, chrome = self.browser.execute_script("return [innerWidth, outerHeight - innerHeight]")
        if height is None:
            height = self.browser.execute_script("return document.getElementById('Stage').scrollHeight") + 4
        # The window's size holds the browser's own bars, even headless.
        self.browser.set_window_size(width, height + chrome)
        time.sleep(0.5)
        self.browser.save_screenshot(str(path))


def main():
    page, out = Path(sys.argv[1]), Path(sys.argv[2])
    handler = functools.partial(QuietHandler, directory=str(page.parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # As a link shows it; the server answers on the loopback address alone.
    url = f"http://localhost:{server.server_address[1]}/{page.name}"

    profile = tempfile.TemporaryDirectory(prefix="quarnel-pictures-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    # Nothing that reaches out; Chromium's sandbox refuses to run as root.
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", "--lang=en-US",
             "--hide-scrollbars", f"--user-data-dir={profile.name}"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    for flag in flags:
        options.add_argument(flag)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        shots = Page(url, browser)
        # The form and every button under it.
        shots.open("?seed=7&steps=70")
        shots.stopped_at(70)
        shots.shoot(out / "page.png")

        # The measures, plotted from step 0 on at 20 steps a second.
        shots.open("?seed=7&steps=0")
        shots.stopped_at(0)
        shots.click("Measures")
        browser.execute_script("window.quarnel.setPace(3)")
        shots.click("B_stop")
        wait_for(lambda: browser.execute_script("return window.quarnel.stepCount() >= 80"), "step 80")
        shots.click("B_stop")
        time.sleep(0.5)
        shots.shoot(out / "page-measures.png")

        # A teacher's task: the threshold and aging locked, the gallery open.
        shots.open("?seed=7&lock=E_thresh,Cb_aging&steps=40")
        shots.stopped_at(40)
        shots.click("Presets")
        wait_for(lambda: all(browser.execute_script(
            "return [...document.querySelectorAll('#PresetGallery img')].map((i) => i.complete)")), "the gallery")
        shots.shoot(out / "page-presets.png")

        shots.open("?seed=7&threshold=0.1&lock=E_thresh&steps=45")
        shots.stopped_at(45)
        shots.click("Share")
        wait_for(lambda: browser.execute_script("return document.getElementById('ShareCode').complete"), "the code")
        shots.shoot(out / "page-share.png")

        shots.open("?steps=0", size=(640, 600))
        browser.execute_script(COURSE_PAGE, url + "?seed=7&steps=45&embed=1")
        bottom = browser.execute_script("return document.querySelector('iframe').getBoundingClientRect().bottom")
        browser.switch_to.frame(browser.find_element(By.TAG_NAME, "iframe"))
        wait_for(lambda: browser.execute_script(
            "return window.quarnel !== undefined && window.quarnel.stepCount() == 45"), "the embedded run")
        browser.switch_to.default_content()
        shots.shoot(out / "page-embed.png", height=int(bottom) + 24)

        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        shots.browser.get(url + "?seed=7&steps=45")
        wait_for(lambda: browser.execute_script("return window.quarnel !== undefined"), "the page")
        shots.stopped_at(45)
        time.sleep(0.5)
        browser.save_screenshot(str(out / "page-phone.png"))
        browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    finally:
        browser.quit()
        server.shutdown()
        profile.cleanup()


if __name__ == "__main__":
    main()
