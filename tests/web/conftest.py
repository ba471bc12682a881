"""The page in a real headless Chromium, served from a local server.

QUARNEL_PAGE: the bundled page (build-web/page/index.html);
QUARNEL_BATCH: quarnel-batch, whose outputs the page's must equal."""
import functools
import http.server
import os
import sys
import tempfile
import threading
from pathlib import Path

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from serve_page import QuietHandler  # noqa: E402


@pytest.fixture(scope="session")
def page_url():
    page = Path(os.environ["QUARNEL_PAGE"])
    # Served as scripts/web.sh serves it, isolated: the page may step on threads.
    handler = functools.partial(QuietHandler, directory=str(page.parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{server.server_address[1]}/{page.name}"
    server.shutdown()


@pytest.fixture(scope="session")
def downloads():
    with tempfile.TemporaryDirectory(prefix="quarnel-page-") as folder:
        yield Path(folder)


@pytest.fixture(scope="session")
def browser(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.TemporaryDirectory(prefix="quarnel-chromium-")
    # The machine may have no network: nothing that reaches out.
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--lang=en-US", "--window-size=1000,800",
                 f"--user-data-dir={profile.name}"]:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {
        "download.default_directory": str(downloads),
        "download.prompt_for_download": False,
    })
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(120)
    # Headless Chromium saves downloads only where it is told to.
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    yield driver
    driver.quit()
    profile.cleanup()


@pytest.fixture(scope="session")
def batch():
    return os.environ["QUARNEL_BATCH"]
