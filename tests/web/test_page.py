"""The page against the window's layout and rules, and its run against
quarnel-batch's, byte for byte."""
import base64
import csv
import functools
import html
import http.server
import os
import struct
import subprocess
import sys
import threading
import time
import zlib
from pathlib import Path

import numpy as np
import pytest
from selenium.webdriver import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
from png_reader import read_rgb  # noqa: E402

# The window's components: left, top, width, height in its client area.
LAYOUT = {
    "lbl_Steps": (670, 108, 39, 12), "lbl_timesteps": (613, 108, 50, 12), "Lbl_Sphere": (464, 76, 63, 12),
    "Lbl_statProb": (418, 52, 109, 12), "Lbl_death": (613, 52, 50, 12), "Label1": (451, 100, 76, 12),
    "Label2": (299, 428, 68, 12), "Label3": (611, 76, 52, 12), "Label4": (148, 428, 75, 12),
    "Label5": (12, 428, 75, 12), "ZeichenPanel": (8, 9, 404, 404), "B_setup": (526, 8, 75, 25),
    "B_stop": (444, 8, 75, 25), "Chart1": (416, 144, 369, 320), "E_interf": (534, 72, 43, 20),
    "E_thresh": (534, 48, 43, 20), "Cb_aging": (624, 0, 89, 17), "E_death": (670, 48, 35, 20),
    "E_noise": (534, 96, 43, 20), "E_iterate": (374, 424, 35, 20), "E_multi": (670, 72, 35, 20),
    "E_interEff": (230, 424, 43, 20), "E_diffEff": (94, 424, 35, 20), "Cb_rand": (624, 16, 89, 17),
    "Cb_Field": (712, 72, 73, 17),
}
CHECK_BOXES = {"Cb_aging", "Cb_rand", "Cb_Field"}


def wait_for(condition, timeout=240, what="the page"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def open_page(browser, page_url, query=""):
    browser.get(page_url + query)
    wait_for(lambda: browser.execute_script("return window.quarnel !== undefined"), what="the page to start")


def step_count(browser):
    return browser.execute_script("return window.quarnel.stepCount()")


def running(browser):
    return browser.execute_script("return window.quarnel.running()")


def pace_box(browser):
    return browser.find_element(By.ID, "PaceBox").get_property("value")


def box_text(browser):
    """The message box's text, or None while no box is open."""
    return browser.execute_script(
        "const layer = document.getElementById('BoxLayer');"
        "return layer.hidden ? null : document.getElementById('BoxText').textContent;")


def download(browser, downloads, button, suffix):
    for old in downloads.glob(f"*.{suffix}"):
        old.unlink()
    browser.find_element(By.ID, button).click()
    files = wait_for(lambda: [f for f in downloads.glob(f"*.{suffix}") if f.stat().st_size > 0], what=suffix)
    time.sleep(0.2)
    return files[0]


def test_the_components_stand_where_the_window_has_them(browser, page_url):
    open_page(browser, page_url, "?steps=0")
    form = browser.find_element(By.ID, "Form1").rect
    for name, (left, top, width, height) in LAYOUT.items():
        rect = browser.find_element(By.ID, name).rect
        place = (round(rect["x"] - form["x"]), round(rect["y"] - form["y"]))
        assert place == (left, top), name
        # A check box grows to show its whole caption.
        if name in CHECK_BOXES:
            assert round(rect["width"]) >= width and round(rect["height"]) == height, name
        else:
            assert (round(rect["width"]), round(rect["height"])) == (width, height), name
    # The lattice is one canvas in the panel, whose pixels are the picture.
    canvases = browser.find_elements(By.CSS_SELECTOR, "#ZeichenPanel canvas")
    assert len(canvases) == 1
    assert (canvases[0].get_property("width"), canvases[0].get_property("height")) == (404, 404)
    assert browser.find_element(By.ID, "lbl_Steps").text == "lbl_Steps"
    assert browser.find_element(By.ID, "E_thresh").get_property("value") == "0.09"


def test_the_captions_fit_in_the_pages_own_tahoma(browser, page_url):
    open_page(browser, page_url, "?steps=0")
    assert browser.execute_script("return document.fonts.check('10px \"Quarnel Tahoma\"')")
    wait_for(lambda: browser.execute_script("return document.fonts.status") == "loaded", what="the font")
    # No caption's text runs into a field or a check box.
    overlaps = browser.execute_script("""
        const boxes = [...document.querySelectorAll('#Form1 .edit, #Form1 .checkbox, #Form1 button')];
        const found = [];
        for (const label of document.querySelectorAll('#Form1 .label')) {
          const range = document.createRange();
          range.selectNodeContents(label);
          const text = range.getBoundingClientRect();
          for (const box of boxes) {
            const b = box.getBoundingClientRect();
            if (text.right > b.left && text.left < b.right && text.bottom > b.top && text.top < b.bottom) {
              found.push(label.id + ' / ' + box.id);
            }
          }
        }
        return found;""")
    assert overlaps == []


def test_the_tool_buttons_are_grouped_as_the_windows_menu_bar(browser, page_url):
    open_page(browser, page_url, "?steps=0")
    groups = browser.execute_script(
        "return [...document.querySelectorAll('#Tools > .toolGroup')].map((g) => [g.getAttribute('aria-label'),"
        " g.querySelector('.toolGroupTitle').textContent, [...g.querySelectorAll('button')].map((b) => b.id)]);")
    assert groups == [
        ["File", "File", ["SavePicture", "SaveChart", "ExportData", "SaveDump", "RecordMovie", "CopyLink", "Share"]],
        ["Run", "Run", ["StepButton", "SeedButton"]],
        ["View", "View", ["Measures"]],
        ["Presets", "Presets", ["Presets"]],
        ["Help", "Help", ["About"]],
    ]
    # Every button of the page is in one of them.
    assert browser.execute_script("return document.querySelectorAll('#Tools > button').length") == 0


def test_a_screen_reader_and_the_browsers_keys_are_served(browser, page_url):
    open_page(browser, page_url, "?steps=3")
    wait_for(lambda: step_count(browser) == 3 and not running(browser), what="three steps")
    # Every field is named by its caption; the canvases and the pace box by
    # what they show; the status's first part is spoken when it changes.
    fields = browser.execute_script(
        "return [...document.querySelectorAll('#Form1 input.edit')].map((e) => e.labels.length === 1 ? e.labels[0].textContent : '')")
    assert len(fields) == 8 and all(fields), fields
    for name in ["ZeichenPanel", "Chart1", "PaceBox"]:
        assert browser.find_element(By.ID, name).get_attribute("aria-label"), name
    assert browser.find_element(By.ID, "StatusSpoken").get_attribute("textContent") == "stopped"

    def pressed(code, key, **modifiers):
        """Whether the page took the key from the browser."""
        options = ", ".join(f"{name}: true" for name in modifiers)
        return browser.execute_script(
            f"const e = new KeyboardEvent('keydown', {{code: '{code}', key: '{key}', cancelable: true, bubbles: true,"
            f" {options}}}); document.body.dispatchEvent(e); return e.defaultPrevented;")

    # The browser's bookmark and zoom keys stay the browser's.
    assert not pressed("KeyD", "d", ctrlKey=True)
    assert not pressed("Equal", "=", ctrlKey=True)
    assert not pressed("Minus", "-", ctrlKey=True)
    # A Mac's Option+= types "≠": the page goes by the key's place.
    pace = browser.find_element(By.ID, "PaceBox").get_property("value")
    assert pressed("Equal", "≠", altKey=True)
    assert browser.find_element(By.ID, "PaceBox").get_property("value") != pace
    # Ctrl+C with the status line's text selected copies the text.
    browser.execute_script("getSelection().selectAllChildren(document.getElementById('StatusLine'))")
    assert not pressed("KeyC", "c", ctrlKey=True)
    browser.execute_script("getSelection().removeAllRanges()")
    assert pressed("KeyC", "c", ctrlKey=True)


RUNS = [
    ["--seed", "7", "--steps", "300"],
    ["--seed", "13", "--steps", "200", "--decimal-symbol", ",", "--threshold", "0,1", "--noise", "0,25",
     "--aging", "--death-age", "60", "--lattice", "60x40", "--random-seed"],
]


@pytest.mark.parametrize("args", RUNS, ids=["defaults", "comma, aging, 60x40"])
def test_a_link_reproduces_the_batch_runners_run(browser, page_url, downloads, batch, tmp_path, args):
    # Switches (no value) stand alone in the address.
    parts, i = [], 0
    while i < len(args):
        if i + 1 < len(args) and not args[i + 1].startswith("--"):
            parts.append(f"{args[i][2:]}={args[i + 1]}")
            i += 2
        else:
            parts.append(args[i][2:])
            i += 1
    query = "?" + "&".join(parts)
    steps = int(args[args.index("--steps") + 1])
    open_page(browser, page_url, query)
    wait_for(lambda: step_count(browser) == steps and not running(browser), what=f"step {steps}")
    assert browser.find_element(By.ID, "lbl_Steps").text == str(steps)

    subprocess.run([batch, *args, "--csv", tmp_path / "run.csv", "--dump", tmp_path / "run.dump",
                    "--png", tmp_path / "run.png", "--chart-png", tmp_path / "chart.png"],
                   check=True, env={**os.environ, "LC_ALL": "C"}, capture_output=True)
    assert download(browser, downloads, "ExportData", "csv").read_bytes() == (tmp_path / "run.csv").read_bytes()
    assert download(browser, downloads, "SaveDump", "txt").read_bytes() == (tmp_path / "run.dump").read_bytes()
    assert download(browser, downloads, "SavePicture", "png").read_bytes() == (tmp_path / "run.png").read_bytes()
    # The chart's data area, frame and lines: the pixels of the desktop's
    # chart (the text around it is the browser's).
    chart_file = download(browser, downloads, "SaveChart", "png")
    chart = read_rgb(chart_file)
    assert np.array_equal(chart[20:281, 50:350], read_rgb(tmp_path / "chart.png")[20:281, 50:350])
    # The chart holds its run, as the picture does.
    subprocess.run([batch, "--replay", chart_file, "--dump", tmp_path / "replayed.dump"], check=True,
                   capture_output=True)
    assert (tmp_path / "replayed.dump").read_bytes() == (tmp_path / "run.dump").read_bytes()
    # The link of this state names the same run.
    link = browser.execute_script("return window.quarnel.link()")
    assert f"seed={args[args.index('--seed') + 1]}" in link and link.endswith(f"steps={steps}")


# Isolated, with cores to spare beside the page's own thread and the
# display's, the worker steps on two threads; else on one: the same run.
@pytest.mark.parametrize("cores, threads", [(2, 1), (8, 2)])
def test_the_worker_steps_on_threads_where_cores_are_to_spare(browser, page_url, batch, tmp_path, cores, threads):
    args = ["--seed", "11", "--aging", "--death-age", "40", "--lattice", "120x90", "--steps", "150"]
    real = browser.execute_script("return navigator.hardwareConcurrency")
    browser.execute_cdp_cmd("Emulation.setHardwareConcurrencyOverride", {"hardwareConcurrency": cores})
    try:
        open_page(browser, page_url, "?seed=11&aging&death-age=40&lattice=120x90&steps=150")
        assert browser.execute_script("return crossOriginIsolated")
        assert browser.execute_script("return window.quarnel.stepThreads()") == threads
        wait_for(lambda: step_count(browser) == 150 and not running(browser), what="step 150")
        dump = browser.execute_script("return window.quarnel.dump()")
    finally:
        browser.execute_cdp_cmd("Emulation.setHardwareConcurrencyOverride", {"hardwareConcurrency": real})
    subprocess.run([batch, *args, "--dump", tmp_path / "run.dump"], check=True, capture_output=True)
    assert dump == (tmp_path / "run.dump").read_text()


def test_a_preset_of_the_gallery_opens_the_batch_runners_run(browser, page_url, downloads, batch, tmp_path):
    open_page(browser, page_url, "?steps=0")
    gallery = browser.find_element(By.ID, "PresetGallery")
    assert not gallery.is_displayed()
    browser.find_element(By.ID, "Presets").click()
    assert gallery.is_displayed()
    cards = gallery.find_elements(By.CSS_SELECTOR, "a.preset")
    assert len(cards) == 7
    # Each card's picture is the preset's, drawn by the model at build time.
    assert all(card.find_element(By.TAG_NAME, "img").get_attribute("src").startswith("data:image/png;base64,")
               for card in cards)
    browser.execute_script("window.quarnel.setPace(4)")
    browser.find_element(By.ID, "Preset_aging").click()
    wait_for(lambda: browser.execute_script("return window.quarnel !== undefined && window.quarnel.stepCount() == 60 "
                                            "&& !window.quarnel.running()"), what="the preset's step")
    assert pace_box(browser) == "4"
    assert "aging" in browser.current_url and "death-age=20" in browser.current_url
    subprocess.run([batch, "--preset", "aging", "--png", tmp_path / "aging.png"], check=True, capture_output=True)
    assert download(browser, downloads, "SavePicture", "png").read_bytes() == (tmp_path / "aging.png").read_bytes()


def plain_png():
    """A PNG of one black pixel, as another program writes one: no run."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\x00\x00")) + chunk(b"IEND", b""))


def drop_file(browser, data, name):
    """Drops a file of these bytes on the page, as a user drags one onto it."""
    browser.execute_script(
        "const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));"
        "const transfer = new DataTransfer();"
        "transfer.items.add(new File([bytes], arguments[1], {type: 'image/png'}));"
        "document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));",
        base64.b64encode(data).decode("ascii"), name)


def test_a_dropped_picture_repeats_its_run_to_its_step(browser, page_url, downloads, batch, tmp_path):
    subprocess.run([batch, "--seed", "21", "--threshold", "0.1", "--aging", "--steps", "33", "--png", tmp_path / "run.png"],
                   check=True, capture_output=True)
    open_page(browser, page_url, "?steps=0")
    browser.execute_script("window.quarnel.setPace(2)")
    drop_file(browser, (tmp_path / "run.png").read_bytes(), "run.png")
    wait_for(lambda: "seed=21" in browser.current_url, what="the picture's link")
    wait_for(lambda: browser.execute_script("return window.quarnel !== undefined && window.quarnel.stepCount() == 33 "
                                            "&& !window.quarnel.running()"), what="the picture's step")
    # There at full speed, then back at the pace the page had, as the
    # window's Open… leaves it.
    assert pace_box(browser) == "2"
    assert download(browser, downloads, "SavePicture", "png").read_bytes() == (tmp_path / "run.png").read_bytes()
    # A picture without a run says so, and the page goes on.
    drop_file(browser, plain_png(), "plain.png")
    assert wait_for(lambda: box_text(browser), what="the box", timeout=20).startswith(
        "plain.png cannot be replayed: it holds no run of Quarnel")
    browser.find_element(By.ID, "BoxOk").click()


def test_a_dropped_file_larger_than_any_picture_is_refused_unread(browser, page_url):
    # A file of a terabyte, as the drop sees it: its size and name, and a
    # read that is only noted.
    open_page(browser, page_url, "?steps=0")
    browser.execute_script(
        "window.readAsked = false;"
        "const file = {name: 'huge.png', size: 2 ** 40, arrayBuffer: () => { window.readAsked = true;"
        " return new Promise(() => {}); }};"
        "const drop = new Event('drop', {bubbles: true, cancelable: true});"
        "Object.defineProperty(drop, 'dataTransfer', {value: {files: [file], types: ['Files']}});"
        "document.body.dispatchEvent(drop);")
    assert wait_for(lambda: box_text(browser), what="the box", timeout=20) == (
        f"huge.png cannot be replayed: {2 ** 40} bytes, more than a picture or movie can hold "
        f"({MAX_PICTURE_BYTES} bytes at most)")
    assert browser.execute_script("return window.readAsked") is False
    assert "huge" not in browser.current_url
    browser.find_element(By.ID, "BoxOk").click()


# The largest picture or movie file: kept in step with front/input_kinds.h
# (the largest lattice's picture twice over, 16 MiB, and its texts).
MAX_PICTURE_BYTES = 2 * 40000 * (1 + 3 * 40000) + 2**24 + 3 * 9 * 2**24


def fail_a_step(browser):
    field = browser.find_element(By.ID, "E_thresh")
    field.clear()
    field.send_keys("x", Keys.TAB)
    wait_for(lambda: box_text(browser), what="the box")
    browser.find_element(By.ID, "BoxOk").click()


# A link's run goes to its step at full speed; however the way ends, the run
# is at the pace it had before (the start pace, for a page just opened).
WAY_ENDS = {
    "the step": None,
    "start / stop": lambda browser: browser.find_element(By.ID, "B_stop").click(),
    "new Setup": lambda browser: browser.find_element(By.ID, "B_setup").click(),
    "a failure": fail_a_step,
}


@pytest.mark.parametrize("end", WAY_ENDS)
def test_a_links_run_to_its_step_ends_at_the_pace_it_had(browser, page_url, end):
    if WAY_ENDS[end] is None:
        open_page(browser, page_url, "?seed=3&steps=60")
        wait_for(lambda: step_count(browser) == 60 and not running(browser), what="step 60")
    else:
        open_page(browser, page_url, "?seed=3&steps=1000000")
        wait_for(lambda: step_count(browser) > 5, what="the first steps")
        assert pace_box(browser) == "0" and running(browser)
        WAY_ENDS[end](browser)
    assert pace_box(browser) == "3"
    # A new setup goes on running, now at that pace.
    assert running(browser) == (end == "new Setup")
    if end == "new Setup":
        assert "running at 20 steps per second" in browser.find_element(By.ID, "StatusLine").text


# A link's until= ends its run where quarnel-batch --until ends it, the
# state byte for byte; the status line says why, and the run goes at the
# pace it had. Without steps= the rule stops the running page.
@pytest.mark.parametrize("query, args", [
    ("?seed=7&steps=300&until=touches-edge", ["--seed", "7", "--steps", "300", "--until", "touches-edge"]),
    ("?seed=7&lattice=41x41&until=no-growth%3A3&until=touches-edge",
     ["--seed", "7", "--lattice", "41x41", "--until", "no-growth:3", "--until", "touches-edge"]),
])
def test_a_links_stop_rule_stops_the_run_where_quarnel_batch_stops_it(browser, page_url, downloads, batch, tmp_path,
                                                                      query, args):
    done = subprocess.run([batch, *args, "--dump", tmp_path / "run.dump", "--summary", "-"], check=True,
                          env={**os.environ, "LC_ALL": "C"}, capture_output=True, text=True)
    row = next(csv.DictReader(done.stdout.splitlines()))
    stop = int(row["stop_step"])
    open_page(browser, page_url, query)
    wait_for(lambda: not running(browser) and step_count(browser) == stop, what=f"the stop at step {stop}")
    assert full_status(browser).startswith(f"stopped at step {stop}: the crystal touches the edge")
    assert pace_box(browser) == "3"
    assert download(browser, downloads, "SaveDump", "txt").read_bytes() == (tmp_path / "run.dump").read_bytes()
    # Start / stop goes on from there.
    browser.find_element(By.ID, "B_stop").click()
    wait_for(lambda: step_count(browser) > stop + 2, what="the run going on")


@pytest.mark.parametrize("query", ["?seed=7&lattice=2x2&until=touches-edge",
                                   "?seed=7&lattice=2x2&until=touches-edge&steps=40"])
def test_a_links_stop_rule_that_holds_at_the_set_up_runs_no_step(browser, page_url, query):
    open_page(browser, page_url, query)
    wait_for(lambda: full_status(browser).startswith("stopped at step 0: the crystal touches the edge"),
             what="the status")
    # The page starts its timer, if at all, before it shows the status.
    assert step_count(browser) == 0 and not running(browser)


def test_a_new_setup_on_a_seeded_link_shows_the_seed_that_repeats_it(browser, page_url, tmp_path, batch):
    open_page(browser, page_url, "?seed=5&steps=10")
    wait_for(lambda: step_count(browser) == 10 and not running(browser), what="step 10")
    browser.find_element(By.ID, "B_setup").click()
    for _ in range(15):
        browser.find_element(By.ID, "StepButton").click()
    wait_for(lambda: step_count(browser) == 15, what="step 15")
    link = browser.execute_script("return window.quarnel.link()")
    seed = link.split("seed=")[1].split("&")[0]
    assert seed != "5" and link.endswith("steps=15")
    assert f"seed {seed}" in browser.find_element(By.ID, "StatusLine").text
    subprocess.run([batch, "--seed", seed, "--steps", "15", "--csv", tmp_path / "run.csv"], check=True,
                   env={**os.environ, "LC_ALL": "C"}, capture_output=True)
    assert browser.execute_script("return window.quarnel.csv()") == (tmp_path / "run.csv").read_text()
    # A text changed during the run: the link cannot repeat it, and says so.
    field = browser.find_element(By.ID, "E_noise")
    field.clear()
    field.send_keys("0.3\t")
    browser.find_element(By.ID, "CopyLink").click()
    said = wait_for(lambda: box_text(browser) or browser.find_element(By.ID, "ToolNote").text, what="the note")
    assert "does not repeat" in said


def test_a_bad_field_follows_the_windows_rules(browser, page_url):
    open_page(browser, page_url, "?seed=3&steps=20")
    wait_for(lambda: step_count(browser) == 20 and not running(browser), what="step 20")
    browser.find_element(By.ID, "B_stop").click()
    field = browser.find_element(By.ID, "E_thresh")
    field.clear()
    field.send_keys("0.1x")
    # Marked at once; while the user types, the steps wait and no box opens.
    assert "marked" in field.get_attribute("class")
    wait_for(lambda: "waiting for" in browser.find_element(By.ID, "StatusLine").text, what="the wait")
    assert box_text(browser) is None
    held = step_count(browser)
    time.sleep(0.3)
    assert step_count(browser) == held
    # Leaving the field lets the step run and fail: one box, with the
    # conversion's message.
    field.send_keys(Keys.TAB)
    message = wait_for(lambda: box_text(browser), what="the box")
    assert "'0.1x'" in message and message.endswith(".")
    assert step_count(browser) == held
    browser.find_element(By.ID, "BoxOk").click()
    # The run stopped with the box, as the window's does: no tick spreads
    # the heat without a step to count, and the status line says why.
    time.sleep(0.5)
    assert box_text(browser) is None and not running(browser) and step_count(browser) == held
    assert browser.find_element(By.ID, "StatusLine").text.startswith(
        f'stopped in step {held + 1}: "undercooling threshold" does not convert')
    assert "marked" in field.get_attribute("class")
    field.clear()
    field.send_keys("0.1")
    field.send_keys(Keys.TAB)
    browser.find_element(By.ID, "B_stop").click()
    wait_for(lambda: step_count(browser) > held + 5, what="the run going on")
    assert "marked" not in field.get_attribute("class")


# The links the page refuses are refused in C++, with quarnel-batch's
# sentences (tests/front); here, that the page shows the sentence in its box
# and goes on with the window's run.
@pytest.mark.parametrize("query, message", [
    ("?seed=x&steps=3", "--seed wants a whole number from 0 to 2^64-1, not 'x'"),
    ("?noise=40%&steps=3", "the link has a \"%\" that is not followed by two hexadecimal digits: '%'"),
    # Refused before anything is allocated, in the batch runner's words.
    ("?lattice=10000x10000&steps=3", "not enough memory: a 10000x10000 lattice with its picture needs about "),
    ("?lock=threshold&steps=3", "The link locks 'threshold', which is no field of the page"),
    ("?until=edge&steps=3", "--until wants touches-edge, no-growth:N or solid-fraction:F, not 'edge'"),
])
def test_a_refused_link_says_what_quarnel_batch_says(browser, page_url, query, message):
    open_page(browser, page_url, query)
    assert wait_for(lambda: box_text(browser), what="the box").startswith(message)
    browser.find_element(By.ID, "BoxOk").click()
    wait_for(lambda: step_count(browser) > 0, what="the window's run")


def full_status(browser):
    """The status line's whole text, also where the line shows it cut."""
    return browser.execute_script("const line = document.getElementById('StatusLine');"
                                  "return line.title || line.textContent;")


# A link's text is quoted with every byte in sight, as quarnel-batch and the
# window quote it: a NUL does not cut the box's message short. (A field
# holds no line break: the browser takes it out of the link's text.)
@pytest.mark.parametrize("query, quoted", [
    ("?threshold=%00&steps=3", r"'\x00'"),
    ("?threshold=0.1%092&steps=3", r"'0.1\x092'"),
    ("?threshold=%1B%5B31m%7F&steps=3", r"'\x1b[31m\x7f'"),
])
def test_a_links_text_that_does_not_convert_is_quoted_visibly(browser, page_url, query, quoted):
    open_page(browser, page_url, query)
    message = f"{quoted} is not a valid floating point value"
    assert wait_for(lambda: box_text(browser), what="the box") == message + "."
    browser.find_element(By.ID, "BoxOk").click()
    assert full_status(browser).startswith(f'stopped in step 1: "undercooling threshold" does not convert ({message})')


# A link whose run cannot be set up leaves the page stopped at step 0, its
# status line saying why, with or without a step to go to.
@pytest.mark.parametrize("query", ["?iterations=x&steps=5", "?iterations=x"])
def test_a_link_whose_set_up_fails_leaves_the_page_stopped(browser, page_url, query):
    open_page(browser, page_url, query)
    assert wait_for(lambda: box_text(browser), what="the box") == "'x' is not a valid integer value."
    browser.find_element(By.ID, "BoxOk").click()
    time.sleep(0.5)
    assert not running(browser) and step_count(browser) == 0
    assert full_status(browser) == \
        'stopped at the set-up: "iteration steps" does not convert (\'x\' is not a valid integer value)'


def test_a_locked_task_keeps_its_values_and_its_links_lock_them_too(browser, page_url):
    open_page(browser, page_url, "?seed=3&threshold=0.1&aging&lock=E_thresh,Cb_aging&steps=5")
    wait_for(lambda: step_count(browser) == 5, what="the link's steps")
    note = browser.find_element(By.ID, "LockNote")
    assert note.is_displayed()
    assert note.text == "Locked by the link: undercooling threshold, activate aging."
    threshold = browser.find_element(By.ID, "E_thresh")
    threshold.click()
    threshold.send_keys(Keys.END, Keys.BACK_SPACE, "5", Keys.TAB)
    assert threshold.get_attribute("value") == "0.1"
    assert "locked" in threshold.get_attribute("class")
    aging = browser.find_element(By.CSS_SELECTOR, "#Cb_aging input")
    assert not aging.is_enabled() and aging.is_selected()
    # Fields the link leaves alone stay open to the class.
    noise = browser.find_element(By.ID, "E_noise")
    noise.click()
    noise.send_keys(Keys.END, "5", Keys.TAB)
    assert noise.get_attribute("value") == "0.45"
    link = browser.execute_script("return window.quarnel.link()")
    assert "&lock=E_thresh,Cb_aging&" in link
    open_page(browser, page_url, link[link.index("?"):])
    assert browser.find_element(By.ID, "E_thresh").get_attribute("readonly") is not None
    assert browser.find_element(By.ID, "E_noise").get_attribute("readonly") is None


TASK = "?seed=3&threshold=0.1&aging&lock=E_thresh,Cb_aging&steps=5"


def copied_link(browser):
    """The link Copy link puts on the clipboard."""
    browser.execute_script(
        "window.copied = null;"
        "Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {writeText: (text) => {"
        " window.copied = text; return Promise.resolve(); }}});")
    browser.find_element(By.ID, "CopyLink").click()
    return wait_for(lambda: browser.execute_script("return window.copied"), what="the copied link", timeout=20)


def shared_link(browser):
    browser.find_element(By.ID, "Share").click()
    return browser.find_element(By.ID, "ShareLink").get_attribute("value")


def embedded_link(browser):
    browser.find_element(By.ID, "Share").click()
    snippet = browser.find_element(By.ID, "ShareSnippet").get_attribute("value")
    return html.unescape(snippet.split('src="')[1].split('"')[0])


def seeded_setup_link(browser):
    browser.find_element(By.ID, "SeedButton").click()
    field = browser.find_element(By.ID, "BoxInput")
    field.clear()
    field.send_keys("99")
    browser.find_element(By.ID, "BoxOk").click()
    wait_for(lambda: "seed=99&" in browser.execute_script("return window.quarnel.link()"), what="the seed's setup")
    return browser.execute_script("return window.quarnel.link()")


def new_setup_link(browser):
    browser.find_element(By.ID, "B_setup").click()
    assert step_count(browser) == 0
    return browser.execute_script("return window.quarnel.link()")


def open_preset(browser, name):
    browser.find_element(By.ID, "Presets").click()
    browser.find_element(By.ID, f"Preset_{name}").click()
    wait_for(lambda: "seed=7&" in browser.current_url, what="the preset's page")


def drop_picture(browser, batch, tmp_path):
    subprocess.run([batch, "--seed", "21", "--threshold", "0.2", "--steps", "4", "--png", tmp_path / "run.png"],
                   check=True, capture_output=True)
    drop_file(browser, (tmp_path / "run.png").read_bytes(), "run.png")
    wait_for(lambda: "seed=21" in browser.current_url, what="the picture's page")


# Each way from a teacher's locked link to another run: a link the page
# hands on (opened afterwards), or a page it opens itself (None).
LOCKED_PATHS = {
    "Copy link": lambda browser, batch, tmp_path: copied_link(browser),
    "Share": lambda browser, batch, tmp_path: shared_link(browser),
    "Share's embedded page": lambda browser, batch, tmp_path: embedded_link(browser),
    "new Setup": lambda browser, batch, tmp_path: new_setup_link(browser),
    "new setup with seed": lambda browser, batch, tmp_path: seeded_setup_link(browser),
    "the preset Thin branches": lambda browser, batch, tmp_path: open_preset(browser, "thin-branches"),
    "the preset Aging": lambda browser, batch, tmp_path: open_preset(browser, "aging"),
    "a dropped picture": lambda browser, batch, tmp_path: drop_picture(browser, batch, tmp_path),
}


@pytest.mark.parametrize("path", LOCKED_PATHS)
def test_a_teachers_locks_hold_on_every_way_to_another_run(browser, page_url, batch, tmp_path, path):
    open_page(browser, page_url, TASK)
    wait_for(lambda: step_count(browser) == 5, what="the link's steps")
    link = LOCKED_PATHS[path](browser, batch, tmp_path)
    if link is not None:
        assert link.startswith(page_url + "?")
        open_page(browser, page_url, link[link.index("?"):])
    else:
        wait_for(lambda: browser.execute_script("return window.quarnel !== undefined"), what="the new page")
    assert "lock=E_thresh,Cb_aging" in browser.current_url
    threshold = browser.find_element(By.ID, "E_thresh")
    assert threshold.get_attribute("value") == "0.1" and threshold.get_attribute("readonly") is not None
    aging = browser.find_element(By.CSS_SELECTOR, "#Cb_aging input")
    assert aging.is_selected() and not aging.is_enabled()
    # (An embedded page shows the form's four components alone, the note too
    # hidden.)
    note = browser.find_element(By.ID, "LockNote").get_attribute("textContent")
    assert note == "Locked by the link: undercooling threshold, activate aging."
    # And the next link of that page locks alike.
    assert "&lock=E_thresh,Cb_aging&" in browser.execute_script("return window.quarnel.link()")


def test_share_shows_the_link_its_qr_code_and_the_html_that_embeds_it(browser, page_url, tmp_path):
    open_page(browser, page_url, "?seed=11&threshold=0.1&lock=E_thresh&steps=8")
    wait_for(lambda: step_count(browser) == 8 and not running(browser), what="the link's steps")
    browser.find_element(By.ID, "Share").click()
    link = browser.execute_script("return window.quarnel.link()")
    assert browser.find_element(By.ID, "ShareLink").get_attribute("value") == link
    code = browser.find_element(By.ID, "ShareCode")
    browser.execute_script("arguments[0].scrollIntoView()", code)
    code.screenshot(str(tmp_path / "code.png"))
    decoded = subprocess.run(["zbarimg", "--quiet", "--raw", tmp_path / "code.png"], check=True,
                             capture_output=True, text=True).stdout.strip()
    assert decoded == link
    snippet = browser.find_element(By.ID, "ShareSnippet").get_attribute("value")
    assert snippet.startswith('<iframe src="' + link.replace("&", "&amp;") + '&amp;embed=1"')


def test_an_embedded_page_fills_its_frame_without_scroll_bars(browser, page_url):
    browser.get(page_url + "?steps=0")
    browser.execute_script(
        "document.body.innerHTML = '';"
        "const frame = document.createElement('iframe');"
        "frame.width = 560; frame.height = 360; frame.style.border = '0'; frame.id = 'Embedded';"
        "frame.src = arguments[0]; document.body.append(frame);", page_url + "?seed=3&steps=20&embed=1")
    browser.switch_to.frame(browser.find_element(By.ID, "Embedded"))
    try:
        wait_for(lambda: browser.execute_script("return window.quarnel !== undefined && window.quarnel.stepCount() == 20"),
                 what="the embedded run")
        shown = {name: browser.find_element(By.ID, name).is_displayed()
                 for name in ["ZeichenPanel", "Chart1", "B_stop", "lbl_Steps", "B_setup", "E_thresh", "StatusLine",
                              "Tools"]}
        assert shown == {"ZeichenPanel": True, "Chart1": True, "B_stop": True, "lbl_Steps": True,
                         "B_setup": False, "E_thresh": False, "StatusLine": False, "Tools": False}
        # No scroll bar takes room, and nothing scrolls.
        room = browser.execute_script(
            "const page = document.documentElement; window.scrollTo(500, 500);"
            "return [innerWidth - page.clientWidth, innerHeight - page.clientHeight, scrollX, scrollY,"
            "        document.getElementById('Stage').getBoundingClientRect().width];")
        assert room[:4] == [0, 0, 0, 0], room
        assert room[4] >= 550  # scaled to the frame's width
    finally:
        browser.switch_to.default_content()


def test_a_page_visited_once_starts_and_runs_without_its_server(browser):
    page = Path(os.environ["QUARNEL_PAGE"])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(page.parent))
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/{page.name}"
    try:
        open_page(browser, url, "?steps=0")
        manifest = browser.execute_script(
            "return fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())")
        assert manifest["display"] == "standalone"
        assert {icon["sizes"] for icon in manifest["icons"]} == {"192x192", "512x512"}
        wait_for(lambda: browser.execute_script(
            "return navigator.serviceWorker.controller !== null"), what="the service worker", timeout=30)
    finally:
        server.shutdown()
        server.server_close()
    open_page(browser, url, "?seed=5&steps=12")
    wait_for(lambda: step_count(browser) == 12, what="the run without a server")
    browser.execute_script("return navigator.serviceWorker.getRegistrations()"
                           ".then((all) => Promise.all(all.map((r) => r.unregister())))")


def test_on_a_phone_the_page_fits_the_screen_and_a_thumb(browser, page_url):
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    try:
        open_page(browser, page_url, "?seed=3&steps=10")
        wait_for(lambda: step_count(browser) == 10, what="the link's steps")
        sizes = browser.execute_script(
            "const targets = [...document.querySelectorAll('button, input[type=text], select, label.checkbox')]"
            "  .filter((e) => e.offsetParent !== null);"
            "return {width: innerWidth, scrollWidth: document.documentElement.scrollWidth,"
            "        lattice: document.getElementById('ZeichenPanel').getBoundingClientRect().width,"
            "        small: targets.filter((e) => { const r = e.getBoundingClientRect();"
            "                                      return r.height < 40 || r.width < 40; }).map((e) => e.id || e.textContent),"
            "        wide: [...document.querySelectorAll('#Stage *')].filter((e) => e.offsetParent !== null"
            "               && e.getBoundingClientRect().right > innerWidth + 0.5).map((e) => e.id || e.tagName),"
            "        buttons: ['B_stop', 'PaceBox'].map((id) => document.getElementById(id).getBoundingClientRect().bottom)};")
        assert sizes["width"] == 390
        assert sizes["scrollWidth"] <= 390, sizes["wide"]
        assert sizes["wide"] == []
        assert sizes["lattice"] >= 300
        assert sizes["small"] == []
        # Start / stop and the pace come right under the lattice, within the
        # first screen.
        assert max(sizes["buttons"]) <= 844
        # The pointer's cell is the picture's, however large the lattice shows.
        panel = browser.find_element(By.ID, "LatticeImage")
        ActionChains(browser).move_to_element_with_offset(panel, 0, 0).perform()
        assert "cell 50, 50: solid" in browser.find_element(By.ID, "StatusLine").text
    finally:
        browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def test_about_names_the_batch_runners_version(browser, page_url, batch):
    open_page(browser, page_url, "?steps=0")
    browser.find_element(By.ID, "About").click()
    version = subprocess.run([batch, "--version"], capture_output=True, text=True, check=True).stdout.split()[-1]
    assert wait_for(lambda: box_text(browser), what="the box").startswith(f"Quarnel {version}\n")
    # It tells; the error's icon stays hidden.
    assert not browser.find_element(By.ID, "BoxIcon").is_displayed()


def test_start_stop_and_new_setup(browser, page_url):
    open_page(browser, page_url, "?seed=5")
    # Right after start the run is going.
    wait_for(lambda: step_count(browser) > 3, what="the first steps")
    assert "running at 20 steps per second" in browser.find_element(By.ID, "StatusLine").text
    stop = browser.find_element(By.ID, "B_stop")
    stop.click()
    assert not running(browser)
    stopped_at = step_count(browser)
    time.sleep(0.3)
    assert step_count(browser) == stopped_at
    assert browser.find_element(By.ID, "lbl_Steps").text == str(stopped_at)
    # new Setup while stopped: the reset lattice and its count at once.
    browser.find_element(By.ID, "B_setup").click()
    assert step_count(browser) == 0 and not running(browser)
    assert browser.find_element(By.ID, "lbl_Steps").text == "0"
    grays = browser.execute_script(
        "const c = document.getElementById('LatticeImage');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "const seen = new Set(); for (let i = 0; i < d.length; i += 4) seen.add(d[i]); return [...seen].sort();")
    assert grays == [0, 255]
    stop.click()
    wait_for(lambda: step_count(browser) >= 1, what="the new run")
    assert running(browser)


CHANGES = {
    "an edit": lambda browser: browser.find_element(By.ID, "E_noise").send_keys("0"),
    "a click on a check box": lambda browser: browser.find_element(By.ID, "Cb_Field").click(),
    "new Setup": lambda browser: browser.find_element(By.ID, "B_setup").click(),
}


@pytest.mark.parametrize("change", CHANGES)
def test_a_change_at_full_speed_lets_the_run_go_on(browser, page_url, change):
    open_page(browser, page_url, "?seed=3")
    browser.execute_script("window.quarnel.setPace(0)")
    wait_for(lambda: step_count(browser) > 20, what="the first steps")
    # At full speed the worker is nearly always taking a step: a change of
    # the run drops it, and the next is asked for the run as it now stands.
    for _ in range(5):
        CHANGES[change](browser)
        time.sleep(0.03)
    counted = step_count(browser)
    wait_for(lambda: step_count(browser) > counted + 20, timeout=10, what="the run going on")
    assert running(browser)


def test_a_long_step_leaves_the_page_answering_and_is_taken_back(browser, page_url):
    # 2·10⁹ sub-steps: a step of hours, taken by the page's worker.
    open_page(browser, page_url, "?seed=7&iterations=2000000000&steps=10")
    status = browser.find_element(By.ID, "StatusLine")
    wait_for(lambda: "step 1: sub-step " in status.text, timeout=10, what="the long step's progress")
    assert "(start / stop takes it back)" in status.text
    before = browser.execute_script("return window.quarnel.dump()")
    started = time.monotonic()
    browser.find_element(By.ID, "B_stop").click()
    wait_for(lambda: not running(browser) and "sub-step" not in status.text, timeout=1, what="the stop")
    assert time.monotonic() - started < 1
    # Taken back: the run is as the step found it.
    assert step_count(browser) == 0
    assert browser.execute_script("return window.quarnel.dump()") == before
    # A new set-up with short steps runs, in a new worker.
    iterations = browser.find_element(By.ID, "E_iterate")
    iterations.clear()
    iterations.send_keys("5")
    browser.find_element(By.ID, "B_setup").click()
    browser.find_element(By.ID, "B_stop").click()
    wait_for(lambda: step_count(browser) >= 3, timeout=10, what="steps after the long one")


def test_the_page_works_opened_from_disk(browser, page_url):
    page = Path(os.environ["QUARNEL_PAGE"]).resolve()
    browser.get(page.as_uri() + "?seed=7&steps=30&field")
    wait_for(lambda: browser.execute_script("return window.quarnel !== undefined"), what="the page from disk")
    wait_for(lambda: step_count(browser) == 30 and not running(browser), what="step 30")
    assert browser.find_element(By.CSS_SELECTOR, "#Cb_Field input").is_selected()


def picture_grays(browser):
    return browser.execute_script(
        "const c = document.getElementById('LatticeImage');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i]); return s;")


def test_the_display_redraws_at_once_while_stopped(browser, page_url):
    open_page(browser, page_url, "?seed=9&steps=40")
    wait_for(lambda: step_count(browser) == 40 and not running(browser), what="step 40")
    crystal = picture_grays(browser)
    browser.find_element(By.CSS_SELECTOR, "#Cb_Field input").click()
    field = picture_grays(browser)
    assert field != crystal
    # A multiplier on its way to a number ("-") waits for the field to be
    # left; one that converts redraws at once. No box opens either way.
    multi = browser.find_element(By.ID, "E_multi")
    multi.send_keys(Keys.BACK_SPACE, "-")
    assert picture_grays(browser) == field and box_text(browser) is None
    multi.send_keys("1")
    assert picture_grays(browser) != field and box_text(browser) is None
    assert step_count(browser) == 40


def gray_frames(path, work):
    """The frames of a GIF as raw gray bytes, one after the other (ImageMagick)."""
    raw = work / (path.name + ".gray")
    subprocess.run(["convert", path, "-coalesce", "-depth", "8", f"gray:{raw}"], check=True)
    return raw.read_bytes()


def test_a_recorded_gif_is_the_batch_runners_movie(browser, page_url, downloads, batch, tmp_path):
    open_page(browser, page_url, "?seed=7&steps=0")
    browser.find_element(By.ID, "RecordMovie").click()
    every = wait_for(lambda: browser.find_element(By.ID, "BoxInput").is_displayed() and
                     browser.find_element(By.ID, "BoxInput"), what="the question")
    every.clear()
    every.send_keys("10", Keys.ENTER)
    assert browser.execute_script("return window.quarnel.recording()")
    assert browser.find_element(By.ID, "RecordMovie").text == "Stop recording"
    # The clicks that come while a step is taken wait for it.
    for _ in range(20):
        browser.find_element(By.ID, "StepButton").click()
    wait_for(lambda: step_count(browser) == 20, what="20 steps")
    # Leaving the page would lose the recording: the browser asks first.
    leave = "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented;"
    assert browser.execute_script(leave)
    for old in downloads.glob("*.gif"):
        old.unlink()
    browser.find_element(By.ID, "RecordMovie").click()
    movie = wait_for(lambda: [f for f in downloads.glob("*.gif") if f.stat().st_size > 0], what="the GIF")[0]
    time.sleep(0.2)
    subprocess.run([batch, "--seed", "7", "--steps", "20", "--movie", tmp_path / "batch.gif", "--every", "10",
                    "--dump", tmp_path / "batch.dump"], check=True, env={**os.environ, "LC_ALL": "C"}, capture_output=True)
    # The page's writer is quarnel-batch's, compiled to WebAssembly: the same
    # file, byte for byte, whose frames are the run's pictures.
    assert movie.read_bytes() == (tmp_path / "batch.gif").read_bytes()
    assert len(gray_frames(movie, tmp_path)) == 3 * 404 * 404
    # The movie holds the run to its last frame.
    subprocess.run([batch, "--replay", movie, "--dump", tmp_path / "replayed.dump"], check=True, capture_output=True)
    assert (tmp_path / "replayed.dump").read_bytes() == (tmp_path / "batch.dump").read_bytes()
    assert not browser.execute_script(leave)


def test_a_recording_without_a_frame_is_no_movie(browser, page_url, downloads):
    open_page(browser, page_url, "?seed=7&steps=3")
    wait_for(lambda: step_count(browser) == 3, what="3 steps")
    for old in downloads.glob("*.gif"):
        old.unlink()
    browser.find_element(By.ID, "RecordMovie").click()
    every = wait_for(lambda: browser.find_element(By.ID, "BoxInput").is_displayed() and
                     browser.find_element(By.ID, "BoxInput"), what="the question")
    every.clear()
    every.send_keys("10", Keys.ENTER)
    browser.find_element(By.ID, "StepButton").click()
    wait_for(lambda: step_count(browser) == 4, what="a step")
    browser.find_element(By.ID, "RecordMovie").click()
    assert wait_for(lambda: box_text(browser), what="the box") == \
        "No movie written: no step of the recording was a multiple of 10."
    assert not browser.execute_script("return window.quarnel.recording()")
    assert browser.find_element(By.ID, "RecordMovie").text != "Stop recording"
    assert not list(downloads.glob("*.gif"))
    browser.find_element(By.ID, "BoxOk").click()


def test_a_smaller_page_scales_the_form_as_a_whole(browser, page_url):
    # As wide as the form but too low for it (a narrower one is a phone's).
    browser.set_window_size(820, 420)
    try:
        open_page(browser, page_url, "?steps=0")
        # As drawn: WebDriver's own rectangles leave transforms out.
        def rect(name):
            return browser.execute_script(
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return {x: r.x, y: r.y, width: r.width, height: r.height};", name)

        width, height = browser.execute_script("return [window.innerWidth, window.innerHeight]")
        form = rect("Form1")
        assert form["width"] <= width and form["height"] <= height
        scale = form["width"] / 800
        for name in ["ZeichenPanel", "Chart1", "E_multi"]:
            box = rect(name)
            left, top, box_width, _ = LAYOUT[name]
            assert box["x"] - form["x"] == pytest.approx(left * scale, abs=1), name
            assert box["y"] - form["y"] == pytest.approx(top * scale, abs=1), name
            assert box["width"] == pytest.approx(box_width * scale, abs=1), name
    finally:
        browser.set_window_size(1000, 800)


def test_the_measures_panel_shows_the_batch_runners_measures(browser, page_url, batch, tmp_path):
    open_page(browser, page_url, "?seed=7&steps=60")
    wait_for(lambda: step_count(browser) == 60 and not running(browser), what="step 60")
    form = browser.find_element(By.ID, "Form1").rect
    browser.find_element(By.ID, "Measures").click()
    panel = browser.find_element(By.ID, "MeasuresPanel")
    cells = lambda: browser.execute_script(
        "return [...document.querySelectorAll('#MeasureTable tr')].map(r => [r.cells[0].textContent, r.cells[1].textContent])")
    wait_for(lambda: len(cells()) == 23, what="the measures")
    shown = dict(cells())
    subprocess.run([batch, "--seed", "7", "--steps", "60", "--measures", tmp_path / "m.csv", "--every", "60"],
                   check=True, env={**os.environ, "LC_ALL": "C"}, capture_output=True)
    with open(tmp_path / "m.csv", newline="") as rows:
        last = list(csv.DictReader(rows))[-1]
    assert shown["solid_cells"] == last["solid_cells"] and shown["tips"] == last["tips"]
    assert float(shown["extent"]) == pytest.approx(float(last["extent"]), rel=1e-5)
    assert shown["touches_edge"] == ("yes" if last["touches_edge"] == "1" else "no")
    for name in ["tip_reach", "tip_reach_east", "fourfold_anisotropy"]:
        assert float(shown[name]) == pytest.approx(float(last[name]), rel=1e-5), name
    assert panel.is_displayed()
    assert browser.find_element(By.ID, "Form1").rect == form
    browser.find_element(By.ID, "Measures").click()
    assert not panel.is_displayed()


# Any lattice is shown whole in its panel, as large as it fits with crisp
# cells; the window's own as the window shows it, its last column and row
# under the border.
@pytest.mark.parametrize("lattice, shown", [
    ("101x101", (404, 404)), ("201x201", (400, 400)), ("60x150", (160, 400)), ("150x60", (400, 160)),
    ("50x50", (400, 400)),
], ids=["the window's", "a study's", "tall", "wide", "small"])
def test_a_lattice_of_any_size_is_shown_whole_in_its_panel(browser, page_url, batch, tmp_path, lattice, shown):
    open_page(browser, page_url, f"?seed=7&lattice={lattice}&steps=30")
    wait_for(lambda: step_count(browser) == 30 and not running(browser), what="step 30")
    left, top, width, height, inside_width, inside_height, rendering = browser.execute_script(
        "const c = document.getElementById('LatticeImage'), p = c.parentElement;"
        "const r = c.getBoundingClientRect(), q = p.getBoundingClientRect();"
        "return [r.left - q.left - p.clientLeft, r.top - q.top - p.clientTop, r.width, r.height,"
        "        p.clientWidth, p.clientHeight, getComputedStyle(c).imageRendering];")
    assert (left, top, width, height) == (0, 0, *shown)
    assert (inside_width, inside_height) == (400, 400) and rendering == "pixelated"
    subprocess.run([batch, "--seed", "7", "--lattice", lattice, "--steps", "30", "--png", tmp_path / "run.png"],
                   check=True, capture_output=True)
    picture = read_rgb(tmp_path / "run.png")
    (tmp_path / "panel.png").write_bytes(browser.find_element(By.ID, "ZeichenPanel").screenshot_as_png)
    inside = read_rgb(tmp_path / "panel.png")[2:402, 2:402]
    if lattice == "101x101":
        assert np.array_equal(inside, picture[:400, :400])
        return
    # Every cell in sight, in its own gray: the pixel under its centre.
    columns, rows = (int(side) for side in lattice.split("x"))
    scale = width / (4 * columns)
    centres = lambda cells: (4 * np.arange(cells) + 2)
    shown_cells = inside[np.ix_((centres(rows) * scale).astype(int), (centres(columns) * scale).astype(int))]
    assert np.array_equal(shown_cells, picture[np.ix_(centres(rows), centres(columns))])
