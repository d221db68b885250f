#!/usr/bin/python3
"""The packaged services under a real systemd: a clean bookworm root made
with mmdebstrap holds the package (and websocketd), systemd-nspawn boots it,
and the sysop's one step enables each unit. From the host, a telnet caller
through orvanth.socket makes a character and camps, and the character is in
the container's /var/lib/orvanth/Herodb; a save into a folder the service
cannot write reaches the container's journal with its file and reason; the
web unit serves its page and a headless-Chromium caller through it camps;
systemd-analyze rates both units' exposure at most 2.5.

Usage: services_test.py PACKAGE_DIR OUTPUT_DIR, the folder holding the
orvanth .deb that the Package.Build test made. Exits 77 (skipped), saying why,
where no container can be made or booted here (not root, mmdebstrap or
systemd-nspawn missing, no Debian mirror)."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "web"))
from browser_call import BrowserCaller, failures, check, find_browser, free_port  # noqa: E402


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


packages, output = sys.argv[1], sys.argv[2]
os.makedirs(output, exist_ok=True)
debs = sorted(name for name in os.listdir(packages) if name.startswith("orvanth_") and name.endswith(".deb")) \
    if os.path.isdir(packages) else []
deb = os.path.join(packages, debs[0]) if debs else os.path.join(packages, "orvanth_*.deb")
if os.geteuid() != 0:
    skip("booting a container needs root")
for tool in ("mmdebstrap", "systemd-nspawn", "nsenter"):
    if not shutil.which(tool):
        skip(tool + " is not installed (Debian's mmdebstrap, systemd-container, util-linux)")
if not debs:
    print("no package in " + packages + " (the Package.Build test makes it)")
    sys.exit(1)



work = tempfile.mkdtemp(prefix="orvsys.")
root = os.path.join(work, "root")
log = open(os.path.join(output, "container.log"), "w")
telnet_port, web_port = free_port(), free_port()

# The package's own dependencies come from its control file, so the root
# holds what apt would install with it.
depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True).stdout
packages = ["systemd", "systemd-sysv", "dbus", "websocketd"] + [
    part.split()[0] for part in depends.replace("|", ",").split(",") if part.strip()]
made = subprocess.run(["mmdebstrap", "--variant=minbase", "--include=" + ",".join(packages), "bookworm", root],
                      stdout=log, stderr=subprocess.STDOUT)
if made.returncode != 0:
    shutil.rmtree(work, ignore_errors=True)
    skip("mmdebstrap could not make a bookworm root (see container.log): no Debian mirror reachable?")
shutil.copy(deb, os.path.join(root, "root"))
installed = subprocess.run(["chroot", root, "dpkg", "-i", "/root/" + os.path.basename(deb)], stdout=log,
                           stderr=subprocess.STDOUT)
if not check(installed.returncode == 0, "the package installs in a clean bookworm (see container.log)"):
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1)

# The sysop's own choice of ports, as drop-ins, the way systemctl edit makes them.
for unit, text in (("orvanth.socket", "[Socket]\nListenStream=\nListenStream=127.0.0.1:%d\n" % telnet_port),
                   ("orvanth-web.service", "[Service]\nEnvironment=ORVANTH_WEB_PORT=%d\n" % web_port)):
    os.makedirs(os.path.join(root, "etc/systemd/system", unit + ".d"))
    with open(os.path.join(root, "etc/systemd/system", unit + ".d", "port.conf"), "w") as f:
        f.write(text)

# Installed, the units are neither enabled nor started.
enabled = subprocess.run(["chroot", root, "systemctl", "is-enabled", "orvanth.socket", "orvanth-web.service"],
                         capture_output=True, text=True).stdout.split()
check(enabled == ["disabled", "disabled"], "the package leaves its units disabled: %r" % enabled)

container = subprocess.Popen(["systemd-nspawn", "-D", root, "--register=no", "--keep-unit", "--boot",
                              "--machine=orvtest%d" % os.getpid()],
                             stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)


def init_pid():
    """The container's own systemd: the child of systemd-nspawn."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == container.pid:
                    return int(entry)
            except OSError:
                continue
    return None


def inside(*command, check_status=False):
    done = subprocess.run(["nsenter", "-t", str(pid), "-a", "--"] + list(command), capture_output=True, text=True)
    if check_status and done.returncode != 0:
        check(False, "%s: %s%s" % (" ".join(command), done.stdout, done.stderr))
    return done


def read_herodb():
    path = os.path.join(root, "var/lib/private/orvanth/Herodb")
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


class TelnetCaller:
    """A telnet client that refuses nothing and answers nothing: what the
    door negotiates is dropped from what the caller reads."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.text = b""

    def read_until(self, text, timeout=15):
        end = time.time() + timeout
        while text.encode() not in self.text and time.time() < end:
            self.sock.settimeout(max(0.1, end - time.time()))
            try:
                part = self.sock.recv(4096)
            except socket.timeout:
                break
            if not part:
                break
            self.text += re.sub(rb"\xff[\xfb-\xfe].|\xff\xfa.*?\xff\xf0|\xff[^\xfa-\xfe\xff]", b"", part)
        return check(text.encode() in self.text, "the telnet caller never read %r; he read %r" % (text, self.text[-300:]))

    def send(self, text):
        self.sock.sendall(text.encode())

    def close(self):
        self.sock.close()


pid = None
try:
    for _ in range(100):
        pid = init_pid()
        if pid and inside("systemctl", "is-system-running").stdout.strip() in ("running", "degraded"):
            break
        time.sleep(0.2)
    state = inside("systemctl", "is-system-running").stdout.strip() if pid else "no container"
    if state not in ("running", "degraded"):
        skip("the container did not boot (%s; see container.log)" % state)

    # The sysop's one step for each.
    inside("systemctl", "enable", "--now", "orvanth.socket", check_status=True)
    check(inside("systemctl", "is-active", "orvanth.socket").stdout.strip() == "active", "orvanth.socket listens")

    # A telnet caller makes a character and camps.
    caller = TelnetCaller(telnet_port)
    if caller.read_until("Do you want color graphics? <Y/N>"):
        caller.send("n\r")
        caller.read_until("By what shalt thou be known? ")
        caller.send("unitcaller\r")
        caller.read_until("Which shall it be (H/D/E/O)? ")
        caller.send("h\rq\r")
        caller.read_until("Command <?CEFHLMQSTV> ")
        caller.send("c\ry\r")
        caller.read_until("Returning to Orvanth")
    caller.close()
    time.sleep(0.5)
    herodb = read_herodb()
    check(herodb[:10] == b"UNITCALLER", "the telnet caller's character in /var/lib/orvanth/Herodb: %r" % herodb[:40])
    check(inside("test", "-L", "/var/lib/orvanth").returncode == 0, "/var/lib/orvanth is the service's state folder")
    leftovers = [name for name in os.listdir(os.path.join(root, "var/lib/private/orvanth")) if name.startswith(".Herodb")]
    check(not leftovers, "no temporary file is left behind: %r" % leftovers)

    # A save that fails names its file and reason in the journal.
    state_folder = os.path.join(root, "var/lib/private/orvanth")
    caller = TelnetCaller(telnet_port)
    if caller.read_until("Do you want color graphics? <Y/N>"):
        caller.send("n\r")
        caller.read_until("Command <?CEFHLMQSTV> ")
        os.chmod(state_folder, 0o555)
        caller.send("c\ry\r")
        caller.read_until("Error > 70")
    caller.close()
    time.sleep(1)
    os.chmod(state_folder, 0o755)
    journal = inside("journalctl", "--no-pager", "-o", "cat").stdout
    with open(os.path.join(output, "journal.txt"), "w") as f:
        f.write(journal)
    failed = [line for line in journal.splitlines() if "Error > 70" in line or "Herodb" in line]
    check(any("/var/lib/private/orvanth" in line or "/var/lib/orvanth" in line for line in failed) and
          any("Permission denied" in line for line in failed),
          "the failed save's file and reason in the journal: %r" % failed)
    check("SIGSYS" not in journal and "Bad system call" not in journal, "no process was killed by the filter")

    # The web unit serves its page, and a browser caller camps through it.
    inside("systemctl", "enable", "--now", "orvanth-web.service", check_status=True)
    page = "http://127.0.0.1:%d/" % web_port
    served = False
    for _ in range(100):
        try:
            served = b"orvanth.js" in urllib.request.urlopen(page, timeout=1).read()
            break
        except OSError:
            time.sleep(0.1)
    check(served, "the web unit serves the page")
    check(inside("systemctl", "is-active", "orvanth-web.service").stdout.strip() == "active",
          "orvanth-web.service runs")
    chromium, chromedriver = find_browser()
    if served and chromium and chromedriver:
        browser = BrowserCaller(work, check)
        try:
            browser.browser.get(page)
            browser.new_character("webunit")
            browser.camp()
        finally:
            browser.quit()
        time.sleep(0.5)
        names = [read_herodb()[r * 180:r * 180 + 7] for r in range(10)]
        check(b"WEBUNIT" in names, "the browser caller's character in Herodb: %r" % names)
    else:
        print("no browser: the web unit was checked without a call")

    # Each unit's exposure, as systemd rates it.
    for unit in ("orvanth@.service", "orvanth-web.service"):
        rated = inside("systemd-analyze", "security", "--no-pager", "--offline=yes",
                       "/usr/lib/systemd/system/" + unit).stdout
        level = re.search(r"exposure level for \S+: (\d+\.\d+)", rated)
        check(level is not None and float(level.group(1)) <= 2.5,
              "%s exposure at most 2.5: %s" % (unit, level.group(0) if level else rated[-300:]))
finally:
    if pid:
        with open(os.path.join(output, "journal-at-end.txt"), "w") as f:
            f.write(inside("journalctl", "--no-pager").stdout)
        inside("systemctl", "poweroff")
    try:
        container.wait(30)
    except subprocess.TimeoutExpired:
        container.kill()
        container.wait()
    shutil.rmtree(work, ignore_errors=True)

print("services test: %d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
