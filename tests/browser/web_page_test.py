#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The results server's web page in real headless Chromium, driven by Selenium.

Starts plimtok-server on 127.0.0.1 with a scratch SQLite, fills it through the
API with signed replays (SendNamedUploads), then checks what a player sees:
the table holds what the API holds, in its order; the column headers and the
search form sort and search; hostile names are shown as text and make no
element; the keyboard alone reaches every link; at 360 px nothing is cut.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import urllib.request

# Without the browser or its driver the tier cannot run: it says so and
# skips (77), as the real-window tests do without their display.
try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("SKIP: python3-selenium is missing")
    sys.exit(77)
for program in ["chromium", "chromedriver"]:
    if not shutil.which(program):
        print(f"SKIP: {program} is missing (chromium, chromium-driver)")
        sys.exit(77)

SCRIPT_NAME = "<script>alert(1)</script>"
IMAGE_NAME = '"><img src=x onerror=alert(2)>'
# 51 plain names and the two hostile ones: 53 results, so the table has a
# second page and its page links.
NAMES = ["Аня", SCRIPT_NAME, "Боря", IMAGE_NAME] + [f"Игрок{n:02}" for n in range(1, 50)]

ARGS = None


class Server:
    def __init__(self, binary, scratch):
        self.database = os.path.join(scratch, "results.sqlite")
        # Every upload comes from one address, more than a player sends a minute.
        command = [binary, "--listen", "127.0.0.1:0", "--database", "sqlite:" + self.database,
                   "--uploads-per-minute", "1000"]
        if os.geteuid() == 0:
            # The server refuses to run as root; the scratch folder is opened to it.
            os.chmod(scratch, 0o777)
            command += ["--user", "nobody"]
        # Its log goes to a file, so a talkative server never fills a pipe.
        self.log_name = os.path.join(scratch, "server.log")
        with open(self.log_name, "w") as log:
            self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
        line = self.process.stdout.readline().strip()
        match = re.fullmatch(r"listening on (http://127\.0\.0\.1:\d+)", line)
        if not match:
            self.stop()
            raise RuntimeError("the server did not start: " + line + self.log())
        self.url = match.group(1)
        # Whatever else it prints is read and dropped, so its output never blocks it.
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def log(self):
        with open(self.log_name) as log:
            return log.read()

    def stop(self):
        """Stops the server; its exit status, -9 when it had to be killed."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                return -9
        return self.process.returncode

    def get(self, path):
        with urllib.request.urlopen(self.url + path, timeout=30) as answer:
            return answer.status, dict(answer.headers), answer.read()

    def api(self, path):
        return json.loads(self.get(path)[2])


def start_chromium(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=1100,900"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(ARGS.scratch, ignore_errors=True)
        os.makedirs(ARGS.scratch)
        cls.server = Server(ARGS.server, ARGS.scratch)
        try:
            sent = subprocess.run([ARGS.uploads, cls.server.url] + NAMES, capture_output=True,
                                  text=True, timeout=120)
            if sent.returncode != 0:
                raise RuntimeError("uploads refused:\n" + sent.stdout + sent.stderr)
            cls.browser = start_chromium(tempfile.mkdtemp(dir=ARGS.scratch, prefix="chromium-"))
        except BaseException:
            cls.server.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        # A clean stop, so a sanitizer's report inside the server fails the test.
        status = cls.server.stop()
        if status != 0:
            raise AssertionError(f"the server stopped with {status}: {cls.server.log()}")

    def open(self, path):
        self.browser.get(self.server.url + path)

    def shown_ids(self):
        """The result ids of the table's rows, top to bottom, from their name links."""
        links = self.browser.find_elements(By.CSS_SELECTOR, "tbody th[scope=row] a[href^='/results/']")
        return [int(link.get_attribute("href").rsplit("/", 1)[1]) for link in links]

    def api_ids(self, query):
        return [result["id"] for result in self.server.api("/api/results?" + query)["results"]]

    def assertNoAlert(self):
        with self.assertRaises(NoAlertPresentException):
            self.browser.switch_to.alert.text

    def test_table_shows_the_api_in_its_order_with_page_links(self):
        self.open("/")
        self.assertEqual(self.shown_ids(), self.api_ids("order=score"))
        self.assertEqual(len(self.shown_ids()), 50)
        self.browser.find_element(By.LINK_TEXT, "Следующая страница →").click()
        self.assertEqual(self.shown_ids(), self.api_ids("order=score&page=2"))
        self.browser.find_element(By.LINK_TEXT, "← Предыдущая страница").click()
        self.assertEqual(self.shown_ids(), self.api_ids("order=score"))
        # The row shows the stored result's own values.
        first = self.server.api("/api/results?order=score")["results"][0]
        row = self.browser.find_element(By.CSS_SELECTOR, "tbody tr")
        cells = [cell.text for cell in row.find_elements(By.CSS_SELECTOR, "td, th")]
        self.assertEqual(cells[1], first["name"] + " " + first["fingerprint"])
        self.assertEqual(cells[2:5], [str(first["score"]), str(first["level"]), first["passMark"]])

    def test_headers_sort_by_a_click(self):
        for header, order in [("Уровень", "level"), ("Дата", "date"), ("Очки", "score")]:
            with self.subTest(header=header):
                self.open("/?order=level" if order == "score" else "/")
                self.browser.find_element(By.CSS_SELECTOR, "thead").find_element(
                    By.PARTIAL_LINK_TEXT, header).click()
                self.assertEqual(self.shown_ids(), self.api_ids("order=" + order))
                sorted_header = self.browser.find_element(By.CSS_SELECTOR, "th[aria-sort]")
                self.assertIn(header, sorted_header.text)
        self.open("/?order=level")
        levels = [int(cell.text) for cell in self.browser.find_elements(
            By.CSS_SELECTOR, "tbody td[data-label='Уровень']")]
        self.assertEqual(levels, sorted(levels, reverse=True))
        self.assertGreater(levels[0], levels[-1])

    def test_search_by_typing(self):
        self.open("/?order=level")
        field = self.browser.find_element(By.ID, "name")
        field.send_keys("игрок0")
        field.send_keys(Keys.ENTER)
        names = [link.text for link in self.browser.find_elements(
            By.CSS_SELECTOR, "tbody th[scope=row] a[href^='/results/']")]
        self.assertEqual(names, [f"Игрок0{n}" for n in range(9, 0, -1)])
        self.assertEqual(self.shown_ids(), self.api_ids(
            "order=level&name=" + urllib.parse.quote("игрок0")))
        # The search keeps its text, and the header links keep the search.
        self.assertEqual(self.browser.find_element(By.ID, "name").get_attribute("value"), "игрок0")
        self.browser.find_element(By.CSS_SELECTOR, "thead").find_element(
            By.PARTIAL_LINK_TEXT, "Дата").click()
        self.assertEqual(len(self.shown_ids()), 9)
        # A search the table cannot match says so.
        self.open("/?name=" + urllib.parse.quote("нет такого"))
        self.assertEqual(self.shown_ids(), [])
        self.assertIn("Результатов нет.", self.browser.find_element(By.TAG_NAME, "tbody").text)

    def test_hostile_names_show_as_text_and_run_nothing(self):
        for path in ["/", "/?name=" + urllib.parse.quote("<"), "/results/2", "/results/4",
                     "/players/" + self.server.api("/api/results/2")["fingerprint"],
                     "/?name=" + urllib.parse.quote(IMAGE_NAME)]:
            with self.subTest(path=path):
                self.open(path)
                self.assertNoAlert()
                self.assertEqual(self.browser.find_elements(By.TAG_NAME, "script"), [])
                self.assertEqual(self.browser.find_elements(By.TAG_NAME, "img"), [])
                self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "[onerror]"), [])
        self.open("/")
        body = self.browser.find_element(By.TAG_NAME, "main").text
        self.assertIn(SCRIPT_NAME, body)
        self.assertIn(IMAGE_NAME, body)
        self.open("/?name=" + urllib.parse.quote(IMAGE_NAME))
        self.assertEqual(self.browser.find_element(By.ID, "name").get_attribute("value"), IMAGE_NAME)
        self.assertEqual(self.shown_ids(), [4])

    def test_no_script_may_run(self):
        for path in ["/", "/results/1", "/no-such-page"]:
            with self.subTest(path=path):
                try:
                    headers = self.server.get(path)[1]
                except urllib.error.HTTPError as error:
                    headers = dict(error.headers)
                policy = headers["Content-Security-Policy"]
                self.assertIn("default-src 'none'", policy)
                self.assertNotIn("script-src", policy)

    def test_result_page_and_its_replay(self):
        self.open("/")
        self.browser.find_element(By.LINK_TEXT, "Боря").click()
        text = self.browser.find_element(By.CSS_SELECTOR, "dl.result").text
        self.assertRegex(text, r"Запись\nигр: [1-9]\d*, тиков: [1-9]\d*, минут: \d+,\d")
        download = self.browser.find_element(By.PARTIAL_LINK_TEXT, "Скачать запись игры")
        self.assertTrue(download.get_attribute("download").endswith(".plimtok-replay"))
        path = urllib.parse.urlparse(download.get_attribute("href")).path
        status, headers, replay = self.server.get(path)
        self.assertEqual(headers["Content-Type"], "application/x-plimtok-replay")
        self.assertTrue(replay.startswith(b"PLIMTOKR"))
        # The player's page lists that result.
        self.browser.find_element(By.CSS_SELECTOR, "dl.result a.fingerprint").click()
        self.assertEqual(self.shown_ids(), [3])

    def test_keyboard_alone_reaches_every_link(self):
        for path in ["/", "/?page=2", "/results/1"]:
            with self.subTest(path=path):
                self.open(path)
                links = {link.get_attribute("href")
                         for link in self.browser.find_elements(By.CSS_SELECTOR, "a[href]")}
                reached = set()
                body = self.browser.find_element(By.TAG_NAME, "body")
                body.send_keys(Keys.TAB)
                for _ in range(3 * len(links) + 10):
                    focused = self.browser.switch_to.active_element
                    if focused.tag_name == "a":
                        reached.add(focused.get_attribute("href"))
                    focused.send_keys(Keys.TAB)
                self.assertEqual(links - reached, set())
        # The search form is reached and labelled.
        self.open("/")
        label = self.browser.find_element(By.CSS_SELECTOR, "label[for=name]")
        self.assertEqual(label.text, "Имя содержит")

    def test_nothing_is_cut_at_360_px(self):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        try:
            for path in ["/", "/results/2"]:
                with self.subTest(path=path):
                    self.open(path)
                    width = self.browser.execute_script(
                        "return document.documentElement.clientWidth")
                    self.assertEqual(width, 360)
                    overflow = self.browser.execute_script("""
                        const cut = [];
                        if (document.documentElement.scrollWidth > innerWidth)
                            cut.push('page ' + document.documentElement.scrollWidth);
                        for (const e of document.querySelectorAll('main *')) {
                            const box = e.getBoundingClientRect();
                            if (box.width && (box.left < 0 || box.right > innerWidth + 0.5))
                                cut.push(e.tagName + ' ' + e.textContent.slice(0, 30));
                            if (e.scrollWidth > e.clientWidth + 1 && e.clientWidth)
                                cut.push('inside ' + e.tagName + ' ' + e.textContent.slice(0, 30));
                        }
                        return cut;""")
                    self.assertEqual(overflow, [])
            # One column: the cells of a row stand one above the other.
            self.open("/")
            cells = self.browser.find_elements(By.CSS_SELECTOR, "tbody tr:first-child > *")
            tops = [cell.rect["y"] for cell in cells]
            self.assertEqual(tops, sorted(set(tops)))
            if os.environ.get("PLIMTOK_WEB_SCREENSHOT") == "1":
                self.browser.save_screenshot(ARGS.screenshot.replace(".png", "-phone.png"))
        finally:
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_screenshot(self):
        self.open("/")
        target = (ARGS.screenshot if os.environ.get("PLIMTOK_WEB_SCREENSHOT") == "1"
                  else os.path.join(ARGS.scratch, "screenshot-web.png"))
        self.assertTrue(self.browser.save_screenshot(target))
        with open(target, "rb") as picture:
            self.assertEqual(picture.read(8), b"\x89PNG\r\n\x1a\n")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--uploads", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--screenshot", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
