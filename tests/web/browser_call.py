"""A caller in headless Chromium, for the tests that play the page: starts
the browser, reads the terminal's rows, types keys, and plays a new
character from the colour question to Camp; and the checks and free ports
those tests share."""

import os
import shutil
import socket
import time

# What failed, in the order the checks ran; a test exits 1 when any did.
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)
    return condition


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_browser():
    """Chromium and its driver from PATH, or None for each that is missing."""
    return (shutil.which("chromium") or shutil.which("chromium-browser"), shutil.which("chromedriver"))


class BrowserCaller:
    def __init__(self, work, check, size=(1000, 800), block_site_data=False, phone=False):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By

        self.By = By
        self.check = check
        chromium, chromedriver = find_browser()
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=%d,%d" % size, "--user-data-dir=" + os.path.join(work, "profile")):
            options.add_argument(flag)
        if phone:
            # A phone's screen, touch included: 390 by 844 CSS pixels.
            options.add_experimental_option("mobileEmulation", {
                "deviceMetrics": {"width": size[0], "height": size[1], "pixelRatio": 3.0, "touch": True}})
        if block_site_data:
            options.add_experimental_option("prefs", {"profile.default_content_setting_values.cookies": 2})
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if os.environ.get("ORV_BROWSER_IGNORE_CERTIFICATES"):
            options.add_argument("--ignore-certificate-errors")
        self.browser = webdriver.Chrome(service=Service(chromedriver), options=options)

    def quit(self):
        self.browser.quit()

    def screen(self):
        return self.browser.execute_script("return window.orvanthScreen ? window.orvanthScreen() : ''")

    def status(self):
        return self.browser.find_element(self.By.ID, "status").text

    def _wait(self, text, shown, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if text in shown():
                return True
            time.sleep(0.05)
        return False

    def wait_for(self, text, timeout=10):
        return self._wait(text, self.screen, timeout) or self.check(False, "never shown: " + text + "\n" + self.screen())

    def wait_for_status(self, text, timeout=10):
        return self._wait(text, self.status, timeout) or self.check(
            False, "the page never said: %s (it says %r)" % (text, self.status()))

    def type_keys(self, keys):
        self.browser.find_element(self.By.CSS_SELECTOR, ".xterm-helper-textarea").send_keys(keys)

    def window_rows(self):
        rows = [line for line in self.screen().split("\n") if len(line.rstrip()) == 13 and line.startswith("#")]
        return rows[-9:-1] if len(rows) >= 9 else []

    def pad(self, keys):
        """Presses the touch pad's buttons: a key each, "\n" for Enter."""
        for key in keys:
            selector = '#pad button[aria-label="Enter"]' if key == "\n" else '#pad button[data-key="%s"]' % key
            self.browser.find_element(self.By.CSS_SELECTOR, selector).click()

    def camp(self, bbs="Orvanth", press=None):
        """Camp needs open ground under the character, who starts wherever
        the dice put him: when refused, one step onto open ground that the
        map window shows beside him, and camp again. `press` types, by the
        keyboard unless told."""
        press = press or self.type_keys
        press("c\ny\n")
        time.sleep(0.5)
        if "You may not dematerialize here." in self.screen().split("Confirm <C>amp")[-1]:
            press("l\n")
            time.sleep(0.5)
            rows = self.window_rows()
            r = next((i for i, row in enumerate(rows) if row[6] == "P"), None)
            steps = {"8": (-1, 0), "2": (1, 0), "4": (0, -1), "6": (0, 1)}
            for key, (dy, dx) in steps.items():
                if r is not None and 0 <= r + dy < len(rows) and rows[r + dy][6 + dx] == " ":
                    press(key + "\n")
                    time.sleep(0.5)
                    break
            press("c\ny\n")
        self.wait_for("Returning to " + bbs)

    def new_character(self, name, colour="y"):
        """From the colour question of a caller with no character to the command prompt."""
        self.wait_for("Do you want color graphics? <Y/N>")
        self.type_keys(colour + "\n")
        self.wait_for("By what shalt thou be known?")
        self.type_keys(name + "\n")
        self.wait_for("Which shall it be (H/D/E/O)?")
        self.type_keys("h\n")
        self.wait_for("<A>dd, <S>ubtract, or <Q>uit ?")
        self.type_keys("q\n")
        self.wait_for("Command <?CEFHLMQSTV>")
