#!/usr/bin/python3
"""Orvanth from a browser, end to end: orvanth-web-server, started as the
service unit starts it, serves the page and a door for each connection;
headless Chromium plays as a caller (on a desktop and at a phone's size, with
the touch pad), a raw WebSocket client as an attacker (frames of 100 MB, a
rebinding host name, new characters from one address), and the guest script
is tried on hostile run-time folders. Last, the nginx sample serves the page
over TLS and a call through it camps.

Usage: browser_test.py BUILD_DIR OUTPUT_DIR. Exits 77 (skipped) when the
server was not built, or Chromium, chromedriver or Selenium is missing."""

import base64
import fcntl
import hashlib
import os
import pwd
import re
import shlex
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SKIP = 77
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_call import BrowserCaller, failures, check, find_browser, free_port  # noqa: E402


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


build, output = sys.argv[1], sys.argv[2]
server_program = os.path.join(build, "orvanth-web-server")
chromium, chromedriver = find_browser()
if not os.path.exists(server_program) or not chromium or not chromedriver:
    skip("orvanth-web-server was not built (libboost-dev), or chromium or chromedriver is not installed")
if not os.path.exists(os.path.join(build, "web", "orvanth.js")):
    skip("the page was not built (esbuild or node-xterm missing)")
try:
    import selenium  # noqa: F401
    from selenium.webdriver.common.keys import Keys
except ImportError:
    skip("python3-selenium is not installed")

work = tempfile.mkdtemp(prefix="orvweb.")
os.chmod(work, 0o700)
folder = os.path.join(work, "door")
run = os.path.join(work, "run")
os.makedirs(output, exist_ok=True)


# The guest script as installed, with this build's programs.
guest = os.path.join(work, "orvanth-web-guest")
with open(os.path.join(build, "systemd", "orvanth-web-guest")) as source:
    text = source.read()
for program in ("orvdoor", "orvdata"):
    text = re.sub(r"/\S*/" + program + r"\b", os.path.join(build, program), text)
with open(guest, "w") as target:
    target.write(text)
os.chmod(guest, 0o755)


def unit_command(port, proxies=""):
    """The server's command line as the service unit gives it, with this
    test's port, page, guest script and folder in place of the installed ones,
    and the board's host names and trusted proxies as the sysop sets them."""
    with open(os.path.join(build, "systemd", "orvanth-web.service")) as unit:
        lines = unit.read().replace("\\\n", " ").splitlines()
    exec_start = next(line for line in lines if line.startswith("ExecStart="))[len("ExecStart="):]
    words = []
    for word in shlex.split(exec_start):
        word = word.replace("${ORVANTH_WEB_ADDRESS}", "127.0.0.1").replace("${ORVANTH_WEB_PORT}", str(port))
        word = word.replace("${ORVANTH_WEB_HOSTS}", "").replace("${ORVANTH_WEB_PROXIES}", proxies)
        if word.startswith("--page="):
            word = "--page=" + os.path.join(build, "web")
        elif word.endswith("/orvanth-web-guest"):
            word = guest
        elif word == "%S/orvanth":
            word = folder
        elif word.startswith("/") and word.endswith("/orvanth-web-server"):
            word = server_program
        words.append(word)
    return words


port = free_port()
os.makedirs(run, mode=0o700)
server_log = os.path.join(output, "web-server.log")
command = unit_command(port)
check("--frame-limit=4096" in command and "--hosts=" in command,
      "the unit bounds frames and serves only the board's host names")
bridge_log = open(server_log, "w")
bridge = subprocess.Popen(command, env=dict(os.environ, RUNTIME_DIRECTORY=run, ORVANTH_WEB_NEW_PER_DAY="100"),
                          stdout=bridge_log, stderr=bridge_log)


def herodb():
    try:
        with open(os.path.join(folder, "Herodb"), "rb") as f:
            return f.read()
    except OSError:
        return b""


def node_free(n):
    """True when the test can take node n's lock: no door holds it."""
    try:
        fd = os.open(os.path.join(run, "node%d.lock" % n), os.O_RDONLY)
    except OSError:
        return True
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except OSError:
        return False
    finally:
        os.close(fd)


class RawSocket:
    """A hand-made WebSocket client: the handshake, masked binary frames."""

    def __init__(self, origin=None, cookie=None, tls_port=None, host=None, real_ip=None, to_port=None):
        to_port = to_port or port
        self.sock = socket.create_connection(("127.0.0.1", to_port), timeout=5)
        key = base64.b64encode(os.urandom(16)).decode()
        host = host or "127.0.0.1:%d" % to_port
        headers = ["GET /play HTTP/1.1", "Host: " + host, "Upgrade: websocket", "Connection: Upgrade",
                   "Sec-WebSocket-Key: " + key, "Sec-WebSocket-Version: 13",
                   "Origin: " + (origin or "http://" + host)]
        if cookie:
            headers.append("Cookie: " + cookie)
        if real_ip:
            headers.append("X-Real-IP: " + real_ip)
        self.sock.sendall(("\r\n".join(headers) + "\r\n\r\n").encode())
        self.reply = b""
        while b"\r\n\r\n" not in self.reply:
            part = self.sock.recv(4096)
            if not part:
                break
            self.reply += part
        self.status = self.reply.split(b"\r\n", 1)[0]
        self.received = self.reply.split(b"\r\n\r\n", 1)[1] if b"\r\n\r\n" in self.reply else b""

    def send(self, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            head = bytes([0x82, 0x80 | length])
        elif length < 65536:
            head = bytes([0x82, 0x80 | 126]) + length.to_bytes(2, "big")
        else:
            head = bytes([0x82, 0x80 | 127]) + length.to_bytes(8, "big")
        whole = int.from_bytes(payload, "little") ^ int.from_bytes(mask * (length // 4 + 1), "little") \
            & ((1 << (8 * length)) - 1)
        self.sock.sendall(head + mask + whole.to_bytes(length, "little"))

    def read_until(self, text, timeout=10):
        end = time.time() + timeout
        while text not in self.received and time.time() < end:
            self.sock.settimeout(max(0.05, end - time.time()))
            try:
                part = self.sock.recv(65536)
            except socket.timeout:
                break
            if not part:
                break
            self.received += part
        return text in self.received

    def close(self):
        self.sock.close()


def server_memory_kb():
    with open("/proc/%d/status" % bridge.pid) as status:
        return int(next(line for line in status if line.startswith("VmRSS:")).split()[1])


def wait_until_served(on_port):
    for _ in range(100):
        try:
            urllib.request.urlopen("http://127.0.0.1:%d/" % on_port, timeout=1)
            return
        except OSError:
            time.sleep(0.05)


try:
    wait_until_served(port)

    caller = BrowserCaller(work, check)
    try:
        page = "http://127.0.0.1:%d/" % port
        caller.browser.get(page)
        caller.wait_for("Do you want color graphics? <Y/N>")
        caller.type_keys("y\n")
        caller.wait_for("By what shalt thou be known?")
        # Only what the door reads as typing reaches it: no byte above 127,
        # no escape sequence of Delete or F1.
        caller.type_keys("we\u00e9b\u2019" + Keys.DELETE + Keys.F1 + Keys.HOME + "hero\n")
        caller.wait_for("Which shall it be (H/D/E/O)?")
        caller.type_keys("h\n")
        caller.wait_for("<A>dd, <S>ubtract, or <Q>uit ?")
        caller.type_keys("q\n")
        caller.wait_for("Command <?CEFHLMQSTV>")
        caller.type_keys("s\n")
        caller.wait_for("Spells")
        caller.type_keys("l\n")
        time.sleep(0.5)
        caller.browser.save_screenshot(os.path.join(output, "browser-call.png"))
        caller.camp()
        token = caller.browser.execute_script("return localStorage.getItem('orvanth-token')")
        check(token is not None and re.fullmatch("[0-9a-f]{64}", token), "a token of 64 hexadecimal digits: %r" % token)
        caller.wait_for_status("The call has ended.")

        # The player file holds the character under a hash of the whole token.
        first = herodb()[:180]
        check(first[:40].rstrip() == b"WEB7HERO", "the name typed, as ASCII only: %r" % first[:40])
        owner = ("WEB " + hashlib.sha256(token.encode()).hexdigest()[:32].upper()).encode() if token else b""
        check(first[40:80].rstrip() == owner, "its owner is the token's hash: %r" % first[40:80])
        check(token.encode() not in herodb() and token[:16].upper().encode() not in herodb(),
              "no part of the token is in Herodb")

        # A byte of the DOS character set shows as the DOS character.
        data = bytearray(herodb())
        data[0:8] = b"\x80RVANTH\x9b"
        with open(os.path.join(folder, "Herodb"), "wb") as f:
            f.write(data)
        caller.browser.find_element(caller.By.ID, "again").click()
        caller.wait_for("Do you want color graphics? <Y/N>")
        caller.type_keys("n\n")
        caller.wait_for("Command <?CEFHLMQSTV>")
        check("Your crest is not in the Great Hall" not in caller.screen(), "the second visit finds the character")
        caller.type_keys("s\n")
        caller.wait_for("\u00c7RVANTH\u00a2")

        # A second tab of the same browser is the same caller: refused.
        first_tab = caller.browser.current_window_handle
        caller.browser.switch_to.new_window("tab")
        caller.browser.get(page)
        caller.wait_for("Do you want color graphics? <Y/N>")
        caller.type_keys("n\n")
        caller.wait_for("Thy crest is already abroad in Orvanth.")
        caller.browser.close()
        caller.browser.switch_to.window(first_tab)

        # Leaving the page mid-call drops the line: nothing of the call is saved.
        before = herodb()
        caller.type_keys("s\n")
        time.sleep(0.3)
        caller.browser.get("about:blank")
        time.sleep(1)
        check(herodb() == before, "a dropped call saves nothing")

        # Every node taken: the page says so and offers to try again.
        held = [RawSocket(cookie="orvanth_token=" + "%064x" % n) for n in range(1, 5)]
        for raw in held:
            raw.read_until(b"Do you want color graphics?")
        caller.browser.get(page)
        caller.wait_for_status("No node is free, or the service is down")
        check(caller.browser.find_element(caller.By.ID, "again").text == "Try again", "the page offers to try again")
        for raw in held:
            raw.close()
        time.sleep(1)
        caller.browser.find_element(caller.By.ID, "again").click()
        caller.wait_for("Do you want color graphics? <Y/N>")
        caller.type_keys("n\n")
        caller.wait_for("Command <?CEFHLMQSTV>")
        caller.camp()
    finally:
        caller.quit()

    # The token never reaches the server's log.
    with open(server_log) as f:
        logged = f.read()
    check(token and token not in logged and "token" not in logged.lower(), "no token in the server's log")

    # A page of another site may not open the socket.
    foreign = RawSocket(origin="http://evil.example", cookie="orvanth_token=" + "a" * 64)
    check(b" 403 " in foreign.status, "a foreign Origin is refused: %r" % foreign.status)
    foreign.close()

    # Without a token of the page's form no door starts.
    for cookie in (None, "orvanth_token=XYZ", "orvanth_token=" + "0" * 63, "other=" + "a" * 64):
        raw = RawSocket(cookie=cookie)
        check(raw.read_until(b"This page has no token of its own"), "a bad token is refused: %r" % cookie)
        raw.close()

    # One frame of 1 MB at the name prompt: the server closes that connection,
    # and the node and the caller's lock are free within a second.
    for n in range(1, 5):
        check(node_free(n), "node %d is free before the large frame" % n)
    raw = RawSocket(cookie="orvanth_token=" + "b" * 64)
    raw.read_until(b"Do you want color graphics?")
    raw.send(b"y\r")
    raw.read_until(b"By what shalt thou be known?")
    try:
        raw.send(b"x" * (1 << 20))
    except OSError:
        pass  # the server may close the connection before the frame is all sent
    time.sleep(0.2)
    raw.close()
    closed = time.time()
    while not node_free(1) and time.time() - closed < 3:
        time.sleep(0.02)
    freed = time.time() - closed
    check(node_free(1) and freed < 1.0, "the node is free within 1 s of the close (%.2f s)" % freed)
    check(server_memory_kb() < 32 * 1024, "the server's memory stays bounded: %d kB" % server_memory_kb())

    # Frames of 100 MB, and two of 50 MB at once from one address, while
    # another caller plays on: his call goes on, each flood ends only its own
    # connection, and the server's memory stays far below its limit.
    player = RawSocket(cookie="orvanth_token=" + "d" * 64)
    check(player.read_until(b"Do you want color graphics?"), "the player's call starts")
    player.send(b"n\r")
    player.read_until(b"By what shalt thou be known?")
    peak = [0]

    def flood(size):
        raw = RawSocket(cookie="orvanth_token=" + "e" * 64)
        mask = os.urandom(4)
        chunk = mask * (65536 // 4)  # zeros, masked
        try:
            raw.sock.sendall(bytes([0x82, 0x80 | 127]) + size.to_bytes(8, "big") + mask)
            for _ in range(size // len(chunk)):
                raw.sock.sendall(chunk)
                peak[0] = max(peak[0], server_memory_kb())
        except OSError:
            pass  # the server closed this connection
        raw.close()

    floods = [threading.Thread(target=flood, args=(size,)) for size in (100 << 20, 50 << 20, 50 << 20)]
    for thread in floods:
        thread.start()
    for thread in floods:
        thread.join(60)
    player.send(b"floodproof\r")
    check(player.read_until(b"Which shall it be (H/D/E/O)?"), "the player's call goes on through the floods")
    player.close()
    check(peak[0] < 32 * 1024, "the server stays under 32 MB through frames of 100 and 50 MB: %d kB" % peak[0])
    check("larger than 4096 bytes" in open(server_log).read(), "the server says why it closed a connection")

    # A page under another host name (DNS rebinding) gets neither the page
    # nor the socket, Host and Origin alike.
    rebound = RawSocket(host="evil.example:%d" % port, cookie="orvanth_token=" + "f" * 64)
    check(b" 403 " in rebound.status, "a rebinding host name is refused the socket: %r" % rebound.status)
    rebound.close()
    try:
        urllib.request.urlopen(urllib.request.Request(page, headers={"Host": "evil.example:%d" % port}), timeout=5)
        check(False, "a rebinding host name is refused the page")
    except urllib.error.HTTPError as refused:
        check(refused.code == 403, "a rebinding host name is refused the page: %d" % refused.code)

    # New characters from one address, taken from X-Real-IP only through a
    # proxy the sysop trusts: two a day here; another address may still.
    proxy_port, proxy_run = free_port(), os.path.join(work, "run-proxy")
    os.makedirs(proxy_run, mode=0o700)
    behind = subprocess.Popen(unit_command(proxy_port, proxies="127.0.0.1"),
                              env=dict(os.environ, RUNTIME_DIRECTORY=proxy_run, ORVANTH_WEB_NEW_PER_DAY="2"),
                              stdout=bridge_log, stderr=bridge_log)
    try:
        wait_until_served(proxy_port)

        def newcomer(address, n):
            raw = RawSocket(to_port=proxy_port, real_ip=address, cookie="orvanth_token=%064x" % (0xabc00 + n))
            raw.read_until(b"\n", timeout=5)
            raw.read_until(b"Do you want color graphics?", timeout=2)
            raw.close()
            time.sleep(0.3)
            return raw.received

        first = [newcomer("198.51.100.7", n) for n in range(3)]
        check(all(b"Do you want color graphics?" in got for got in first[:2]), "two new characters from one address")
        check(b"This address has made 2 new characters today" in first[2], "the third is refused: %r" % first[2])
        check(b"Do you want color graphics?" in newcomer("198.51.100.8", 9), "another address may make one")
        untrusted = RawSocket(real_ip="198.51.100.9", cookie="orvanth_token=%064x" % 0xfeed)
        untrusted.read_until(b"Do you want color graphics?")
        untrusted.close()
    finally:
        behind.terminate()
        behind.wait(5)

    # Every node's lock held (doors of an earlier server still at play): the
    # page says no node is free, not that a call ended.
    locks = []
    for n in range(1, 5):
        fd = os.open(os.path.join(run, "node%d.lock" % n), os.O_RDWR | os.O_CREAT, 0o600)
        fcntl.flock(fd, fcntl.LOCK_EX)
        locks.append(fd)
    held_caller = BrowserCaller(os.path.join(work, "held"), check)
    try:
        held_caller.browser.get(page)
        held_caller.wait_for_status("No node is free")
    finally:
        held_caller.quit()
        for fd in locks:
            os.close(fd)

    # Cookies and site data blocked: one line saying why, and nothing thrown.
    blocked = BrowserCaller(os.path.join(work, "blocked"), check, block_site_data=True)
    try:
        blocked.browser.get(page)
        blocked.wait_for_status("This page needs its site data")
        errors = [entry for entry in blocked.browser.get_log("browser") if entry.get("level") == "SEVERE"]
        check(not [e for e in errors if "Uncaught" in e.get("message", "")], "nothing thrown: %r" % errors)
    finally:
        blocked.quit()

    # A phone: the whole terminal fits the width, and the pad walks, enters a
    # town and camps.
    phone = BrowserCaller(os.path.join(work, "phone"), check, size=(390, 844), phone=True)
    try:
        phone.browser.get(page)
        phone.new_character("phonehero")
        # The whole of the 80 columns is on the screen: not wider than the
        # window, and not cut off by the frame that holds it.
        left, right, width, shown = phone.browser.execute_script(
            "const r = document.querySelector('#screen .xterm-screen').getBoundingClientRect();"
            "const f = document.getElementById('fit').getBoundingClientRect();"
            "return [r.left, r.right, document.documentElement.clientWidth, f.right];")
        check(width == 390 and left >= 0 and right <= width and right <= shown + 1,
              "the terminal fits a phone's width of 390: %r" % [left, right, width, shown])
        check(phone.browser.find_element(phone.By.ID, "pad").is_displayed(), "the pad shows on a phone")
        phone.browser.save_screenshot(os.path.join(output, "phone.png"))
        where = lambda: re.findall(r"X: (\d+) Y: (\d+)", phone.screen())[-1:]  # noqa: E731
        before_step = where()
        # Look, then step onto open ground beside the hero; a loaded machine
        # may show the window late, so a look that found no way is made again.
        rows = []
        for attempt in range(3):
            phone.pad("l\n")
            time.sleep(0.5 + attempt)
            rows = phone.window_rows()
            r = next((i for i, row in enumerate(rows) if row[6] == "P"), None)
            for key, (dy, dx) in {"8": (-1, 0), "2": (1, 0), "4": (0, -1), "6": (0, 1)}.items():
                if r is not None and 0 <= r + dy < len(rows) and rows[r + dy][6 + dx] == " ":
                    phone.pad(key + "\n")
                    break
            deadline = time.time() + 5
            while where() == before_step and time.time() < deadline:
                time.sleep(0.1)
            if where() != before_step:
                break
        check(where() != before_step, "the pad walks: %r then %r (window %r)" % (before_step, where(), rows))
        phone.camp(press=phone.pad)
        # On the road south of the sample world's town.
        data = bytearray(herodb())
        slot = next(r for r in range(10) if data[r * 180:r * 180 + 9] == b"PHONEHERO")
        data[slot * 180 + 120:slot * 180 + 124] = (13).to_bytes(2, "little") + (14).to_bytes(2, "little")
        with open(os.path.join(folder, "Herodb"), "wb") as f:
            f.write(data)
        phone.browser.find_element(phone.By.ID, "again").click()
        phone.wait_for("Do you want color graphics? <Y/N>")
        phone.pad("n\n")
        phone.wait_for("Command <?CEFHLMQSTV>")
        phone.pad("8\n")
        phone.wait_for("Dost thou enter? <Y/N>")
        phone.pad("y\n")
        phone.wait_for("<F>ood, <W>ater, or to <L>eave?")
        phone.pad("l\n")
        phone.wait_for("Command <?CEFHLMQSTV>")
        phone.camp(press=phone.pad)
        check(herodb()[slot * 180:slot * 180 + 9] == b"PHONEHERO", "the phone's character is saved")
    finally:
        phone.quit()

    # Hostile run-time folders: the guest refuses them, starts no door and
    # leaves Herodb as it was.
    def guest_in(run_folder, door_folder=folder):
        env = {"PATH": os.environ["PATH"], "HTTP_COOKIE": "orvanth_token=" + "c" * 64}
        if run_folder:
            env["RUNTIME_DIRECTORY"] = run_folder
        done = subprocess.run([guest, door_folder, "4"], env=env, input=b"", capture_output=True, timeout=20)
        return done.stdout, done.stderr

    before = herodb()
    cases = []
    linked = os.path.join(work, "linked")
    os.mkdir(linked, 0o700)
    os.symlink(os.path.join(folder, "Herodb"), os.path.join(linked, "node1.lock"))
    cases.append(("a link as node1.lock", linked, folder))
    open_to_all = os.path.join(work, "open")
    os.mkdir(open_to_all)
    os.chmod(open_to_all, 0o777)
    cases.append(("a folder others may write", open_to_all, folder))
    if os.geteuid() == 0:
        foreign_folder = os.path.join(work, "theirs")
        os.mkdir(foreign_folder, 0o700)
        os.chown(foreign_folder, pwd.getpwnam("nobody").pw_uid, -1)
        cases.append(("a folder owned by another user", foreign_folder, folder))
    shared_door = os.path.join(work, "shared")
    shutil.copytree(folder, shared_door)
    os.chmod(shared_door, 0o777)
    cases.append(("no run-time folder, in a door folder anyone may write", None, shared_door))
    for what, run_folder, door_folder in cases:
        said, logged = guest_in(run_folder, door_folder)
        check(b"not set up safely" in said and b"Do you want color" not in said,
              "%s is refused: %r %r" % (what, said, logged))
    check(herodb() == before, "Herodb is unchanged by the hostile folders")
    check(stat.S_ISLNK(os.lstat(os.path.join(linked, "node1.lock")).st_mode), "the link is left as it was")

    # Without a run-time folder the guest makes its own inside the door folder.
    said, _ = guest_in(None)
    check(b"Do you want color graphics?" in said, "a run-time folder of the door folder's own: %r" % said[:200])
    nodes = os.path.join(folder, ".web-nodes")
    check(os.path.isdir(nodes) and stat.S_IMODE(os.stat(nodes).st_mode) == 0o700,
          "the guest's own run-time folder is 0700")
finally:
    bridge.terminate()
    bridge.wait(5)


def nginx_call():
    """The nginx sample in front of the server, over TLS with a self-signed
    certificate: a browser call camps through it."""
    nginx = shutil.which("nginx") or ("/usr/sbin/nginx" if os.path.exists("/usr/sbin/nginx") else None)
    if not nginx or not shutil.which("openssl"):
        print("nginx or openssl is not installed: the TLS sample was not tried")
        return
    tls = os.path.join(work, "nginx")
    os.makedirs(os.path.join(tls, "logs"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-keyout", os.path.join(tls, "key.pem"), "-out", os.path.join(tls, "cert.pem")],
                   check=True, capture_output=True)
    backend, front = free_port(), free_port()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "contrib", "nginx", "orvanth.conf")) as f:
        site = f.read()
    site = site.replace("127.0.0.1:8080", "127.0.0.1:%d" % backend)
    site = re.sub(r"listen 443 ssl;", "listen 127.0.0.1:%d ssl;" % front, site)
    site = re.sub(r"\n\s*listen \[::\]:443 ssl;", "", site)
    site = site.replace("/etc/ssl/certs/bbs.example.org.pem", os.path.join(tls, "cert.pem"))
    site = site.replace("/etc/ssl/private/bbs.example.org.key", os.path.join(tls, "key.pem"))
    conf = os.path.join(tls, "nginx.conf")
    user = "user root;\n" if os.geteuid() == 0 else ""
    with open(conf, "w") as f:
        f.write(user + "daemon off;\nworker_processes 1;\npid %s/nginx.pid;\nerror_log %s/logs/error.log;\n"
                "events { worker_connections 64; }\nhttp {\naccess_log %s/logs/access.log;\n"
                "client_body_temp_path %s; proxy_temp_path %s;\n%s\n}\n" % (tls, tls, tls, tls, tls, site))
    proxy = subprocess.Popen([nginx, "-p", tls, "-c", conf], stdout=subprocess.DEVNULL,
                             stderr=open(os.path.join(output, "nginx.log"), "w"))
    backend_log = open(os.path.join(output, "web-server-tls.log"), "w")
    backend_bridge = subprocess.Popen(unit_command(backend, proxies="127.0.0.1"),
                                      env=dict(os.environ, RUNTIME_DIRECTORY=run, ORVANTH_WEB_NEW_PER_DAY="100"),
                                      stdout=backend_log, stderr=backend_log)
    os.environ["ORV_BROWSER_IGNORE_CERTIFICATES"] = "1"
    try:
        time.sleep(1)
        caller = BrowserCaller(os.path.join(work, "tls-profile"), check)
        try:
            caller.browser.get("https://127.0.0.1:%d/" % front)
            caller.new_character("tlshero")
            caller.camp()
        finally:
            caller.quit()
        names = [herodb()[r * 180:r * 180 + 7] for r in range(10)]
        check(b"TLSHERO" in names, "a call through the nginx sample over TLS camps: %r" % names)
    finally:
        proxy.terminate()
        backend_bridge.terminate()
        proxy.wait(5)
        backend_bridge.wait(5)


try:
    nginx_call()
finally:
    shutil.rmtree(work, ignore_errors=True)

print("browser test: %d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
