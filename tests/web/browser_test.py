#!/usr/bin/python3
"""Orvanth from a browser, end to end: websocketd on 127.0.0.1 serves the
page and a door for each connection; headless Chromium opens the page,
answers the colour question, makes a character, walks and camps; a second
visit with the same token finds the same character; a bad token is refused.

Usage: browser_test.py BUILD_DIR OUTPUT_DIR. Exits 77 (skipped) when
websocketd, Chromium, chromedriver or Selenium is missing."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


build, output = sys.argv[1], sys.argv[2]
websocketd = shutil.which("websocketd")
chromium = shutil.which("chromium") or shutil.which("chromium-browser")
chromedriver = shutil.which("chromedriver")
if not websocketd or not chromium or not chromedriver:
    skip("websocketd, chromium or chromedriver is not installed")
if not os.path.exists(os.path.join(build, "web", "orvanth.js")):
    skip("the page was not built (esbuild or node-xterm missing)")
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    skip("python3-selenium is not installed")

work = tempfile.mkdtemp(prefix="orvweb.")
folder = os.path.join(work, "door")
run = os.path.join(work, "run")
os.makedirs(output, exist_ok=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# The guest script as installed, with this build's programs.
guest = os.path.join(work, "orvanth-web-guest")
with open(os.path.join(build, "systemd", "orvanth-web-guest")) as source:
    text = source.read()
for program in ("orvdoor", "orvdata"):
    for line in text.splitlines():
        for word in line.split():
            if word.endswith("/" + program):
                text = text.replace(word, os.path.join(build, program))
with open(guest, "w") as target:
    target.write(text)
os.chmod(guest, 0o755)

port = free_port()
env = dict(os.environ, RUNTIME_DIRECTORY=run)
bridge = subprocess.Popen(
    [websocketd, "--address=127.0.0.1", "--port=%d" % port, "--binary=true", "--maxforks=4",
     "--staticdir=" + os.path.join(build, "web"), guest, folder, "4"],
    env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(output, "websocketd.log"), "w"))
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


try:
    for _ in range(100):
        try:
            urllib.request.urlopen("http://127.0.0.1:%d/" % port, timeout=1)
            break
        except OSError:
            time.sleep(0.05)

    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1000,800",
                 "--user-data-dir=" + os.path.join(work, "profile")):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    browser = webdriver.Chrome(service=Service(chromedriver), options=options)
    try:
        def screen():
            return browser.execute_script("return window.orvanthScreen ? window.orvanthScreen() : ''")

        def wait_for(text, timeout=10):
            end = time.time() + timeout
            while time.time() < end:
                if text in screen():
                    return True
                time.sleep(0.05)
            check(False, "never shown: " + text + "\n" + screen())
            return False

        def type_keys(keys):
            area = browser.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
            area.send_keys(keys)

        def window_rows():
            rows = [line for line in screen().split("\n") if len(line.rstrip()) == 13 and line.startswith("#")]
            return rows[-9:-1] if len(rows) >= 9 else []

        # Camp needs open ground under the character, who starts wherever
        # the dice put him: when refused, one step onto open ground that the
        # map window shows beside him, and camp again.
        def camp():
            type_keys("c\ny\n")
            time.sleep(0.5)
            if "You may not dematerialize here." in screen().split("Confirm <C>amp")[-1]:
                type_keys("l\n")
                time.sleep(0.5)
                rows = window_rows()
                r = next((i for i, row in enumerate(rows) if row[6] == "P"), None)
                steps = {"8": (-1, 0), "2": (1, 0), "4": (0, -1), "6": (0, 1)}
                for key, (dy, dx) in steps.items():
                    if r is not None and 0 <= r + dy < len(rows) and rows[r + dy][6 + dx] == " ":
                        type_keys(key + "\n")
                        time.sleep(0.5)
                        break
                type_keys("c\ny\n")
            wait_for("Returning to Orvanth")

        page = "http://127.0.0.1:%d/" % port
        browser.get(page)
        wait_for("Do you want color graphics? <Y/N>")
        type_keys("y\n")
        wait_for("By what shalt thou be known?")
        type_keys("webhero\n")
        wait_for("Which shall it be (H/D/E/O)?")
        type_keys("h\n")
        wait_for("<A>dd, <S>ubtract, or <Q>uit ?")
        type_keys("q\n")
        wait_for("Command <?CEFHLMQSTV>")
        type_keys("s\n")
        wait_for("Spells")
        type_keys("l\n")
        time.sleep(0.5)
        browser.save_screenshot(os.path.join(output, "browser-call.png"))
        camp()
        token = browser.execute_script("return localStorage.getItem('orvanth-token')")
        check(token is not None and len(token) == 32, "a token of 32 hexadecimal digits: %r" % token)
        end = time.time() + 5
        while time.time() < end and "Play again" not in browser.find_element(By.TAG_NAME, "body").text:
            time.sleep(0.05)
        check("The call has ended." in browser.find_element(By.ID, "status").text, "the page says the call ended")

        # The player file holds the character under the browser's name.
        with open(os.path.join(folder, "Herodb"), "rb") as herodb:
            first = herodb.read(180)
        check(first[:7] == b"WEBHERO", "the character's name: %r" % first[:40])
        owner = ("WEB " + token[:16].upper()).encode() if token else b""
        check(first[40:40 + len(owner)] == owner, "its owner: %r" % first[40:80])

        # A second visit with the same token finds the same character.
        browser.find_element(By.ID, "again").click()
        wait_for("Do you want color graphics? <Y/N>")
        type_keys("n\n")
        wait_for("Command <?CEFHLMQSTV>")
        check("Your crest is not in the Great Hall" not in screen(), "the second visit finds the character")
        check("X:" in screen(), "the second visit shows the map")

        # A second tab of the same browser is the same caller: refused.
        first_tab = browser.current_window_handle
        browser.switch_to.new_window("tab")
        browser.get(page)
        wait_for("Do you want color graphics? <Y/N>")
        type_keys("n\n")
        wait_for("Thy crest is already abroad in Orvanth.")
        browser.close()
        browser.switch_to.window(first_tab)

        # Leaving the page mid-call drops the line: nothing of the call is saved.
        with open(os.path.join(folder, "Herodb"), "rb") as herodb:
            before = herodb.read()
        type_keys("s\n")
        time.sleep(0.3)
        browser.get("about:blank")
        time.sleep(1)  # the door sees the end of the connection and ends
        with open(os.path.join(folder, "Herodb"), "rb") as herodb:
            check(herodb.read() == before, "a dropped call saves nothing")
        browser.get(page)
        wait_for("Do you want color graphics? <Y/N>")
        type_keys("n\n")
        wait_for("Command <?CEFHLMQSTV>")
        camp()

        # A bad token is refused with a line the caller can read.
        browser.execute_script("localStorage.setItem('orvanth-token', 'not-a-token')")
        for query in ("token=XYZ", "token=" + "0" * 31, "", "token=" + "a" * 32 + "&x=1"):
            with socket.create_connection(("127.0.0.1", port)) as raw:
                raw.sendall(("GET /play?%s HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                             "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                             "Sec-WebSocket-Version: 13\r\n\r\n" % query).encode())
                raw.settimeout(5)
                got = b""
                end = time.time() + 5
                while b"reload it" not in got and time.time() < end:
                    try:
                        part = raw.recv(4096)
                    except socket.timeout:
                        break
                    if not part:
                        break
                    got += part
                check(b"This page has no token of its own" in got, "a bad token is refused: %r" % query)
    finally:
        browser.quit()
finally:
    bridge.terminate()
    bridge.wait(5)
    shutil.rmtree(work, ignore_errors=True)

print("browser test: %d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
