#!/usr/bin/python3
"""The packaged services under a real systemd: a clean bookworm root made
with mmdebstrap holds the package, systemd-nspawn boots it,
and the sysop's one step enables each unit. From the host, a telnet caller
through orvanth.socket makes a character and camps, and the character is in
the container's /var/lib/orvanth/Herodb; a save into a folder the service
cannot write reaches the container's journal with its file and reason; the
web unit serves its page and a headless-Chromium caller through it camps;
the league's exchange, started as its timer starts it, runs as the door's
user and hands over to binkd, which carries the packets to another board's
binkd and back; systemd-analyze rates every unit's exposure at most 2.5.

Then the package's life: six calls that hang up leave no failed unit and
two at once are two nodes; the sysop's own commands run as root leave the
player file the service's; the league's exchange without binkd's group says
what is missing; an upgrade to a rebuilt 1.0.1 (a changelog entry made here)
and a reinstall keep the socket, the web unit and the timer running; a
killed web service comes back; removal stops everything and leaves no failed
unit; purge takes the board's state.

Usage: services_test.py PACKAGE_DIR OUTPUT_DIR SOURCE_DIR, the folder holding
the orvanth .deb that the Package.Build test made, and the tree it was made
from. Exits 77 (skipped), saying why,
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


packages, output, source = sys.argv[1], sys.argv[2], sys.argv[3]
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



for tool in ("dch", "dpkg-buildpackage"):
    if not shutil.which(tool):
        skip(tool + " is not installed (Debian's devscripts, dpkg-dev): no upgrade can be built")

work = tempfile.mkdtemp(prefix="orvsys.")
root = os.path.join(work, "root")
log = open(os.path.join(output, "container.log"), "w")
telnet_port, web_port, mailer_port, other_mailer_port = free_port(), free_port(), free_port(), free_port()

# The package's own dependencies come from its control file, so the root
# holds what apt would install with it.
depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True).stdout
packages = ["systemd", "systemd-sysv", "dbus", "binkd"] + [
    part.split()[0] for part in depends.replace("|", ",").split(",") if part.strip()]
made = subprocess.run(["mmdebstrap", "--variant=minbase", "--include=" + ",".join(packages), "bookworm", root],
                      stdout=log, stderr=subprocess.STDOUT)
if made.returncode != 0:
    shutil.rmtree(work, ignore_errors=True)
    skip("mmdebstrap could not make a bookworm root (see container.log): no Debian mirror reachable?")
shutil.copy(deb, os.path.join(root, "root"))

# The next release, as a maintainer makes it: a changelog entry, then the
# package built again from the same tree.
upgrade_tree = os.path.join(work, "upgrade-source")
subprocess.run("tar -C '%s' --exclude=./.git --exclude='./build*' --exclude=./play -cf - . | "
               "(mkdir -p '%s' && tar -C '%s' -xf -)" % (source, upgrade_tree, upgrade_tree), shell=True, check=True)
subprocess.run(["dch", "--newversion", "1.0.1", "--distribution", "unstable", "--force-distribution",
                "A release to upgrade to."], cwd=upgrade_tree, check=True, stdout=log, stderr=subprocess.STDOUT,
               env=dict(os.environ, DEBFULLNAME="Orvanth developers", DEBEMAIL="maintainers@orvanth.org"))
upgrade_out = os.path.join(work, "upgrade-package")
built = subprocess.run([os.path.join(source, "tests/package/build-deb"), upgrade_tree, upgrade_out], stdout=log,
                       stderr=subprocess.STDOUT)
upgrades = sorted(name for name in os.listdir(upgrade_out) if name.startswith("orvanth_1.0.1") and
                  name.endswith(".deb")) if built.returncode == 0 else []
if not check(upgrades, "the 1.0.1 package builds (see container.log)"):
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1)
upgrade_deb = "/root/" + upgrades[0]
shutil.copy(os.path.join(upgrade_out, upgrades[0]), os.path.join(root, "root"))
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
    done = subprocess.run(["nsenter", "-t", str(pid), "-a", "--"] + list(command), capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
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


    # The league: the packaged folder is the coordinator's board, a plain
    # folder in the container the other; the packaged timer's exchange runs
    # as the door's user and hands over to binkd as ftn, which carries the
    # packets to the other board's binkd and back.
    as_service = "/usr/libexec/orvanth/orvdata-as-service"
    inside("install", "-d", "-o", "ftn", "-g", "ftn", "-m", "2775", "/var/spool/ftn/orvanth", check_status=True)
    inside("/usr/games/orvdata", "setup", "/srv/b", check_status=True)
    key_b = inside("/usr/games/orvdata", "league", "keygen", "/srv/b", check_status=True).stdout.strip()
    key_a = inside(as_service, "league", "keygen", "/var/lib/orvanth", check_status=True).stdout.strip()
    check(re.fullmatch(r"[0-9a-f]{64}", key_a) is not None, "keygen as the service's user prints the key: %r" % key_a)
    key_file = os.path.join(state_folder, "league/board.key")
    check(os.path.exists(key_file) and os.stat(key_file).st_mode & 0o777 == 0o600,
          "the secret key is the service user's, mode 0600")
    inside(as_service, "league", "new", "/var/lib/orvanth", "Unit League", "--season", "S1", "--code", "101",
           "--address", "2:5020/101@fidonet", "--name", "Unit Board", check_status=True)
    inside(as_service, "league", "admit", "/var/lib/orvanth", "102", "2:5020/102@fidonet", "Other Board", key_b,
           check_status=True)
    inside("/usr/games/orvdata", "league", "join", "/srv/b", "/var/lib/orvanth/league/league.lst",
           "--coordinator-key", key_a, "--code", "102", check_status=True)
    with open(os.path.join(root, "etc/binkd/league.passwords"), "w") as f:
        f.write("2:5020/102@fidonet unit-secret\n")
    inside("chown", "root:ftn", "/etc/binkd/league.passwords", check_status=True)
    inside("chmod", "0640", "/etc/binkd/league.passwords", check_status=True)
    node_a = inside(as_service, "league", "link", "/var/lib/orvanth", "102", "2:5020/102@fidonet",
                    "127.0.0.1:%d" % other_mailer_port, "--password-file", "/etc/binkd/league.passwords",
                    check_status=True).stdout
    with open(os.path.join(root, "srv/b/passwords"), "w") as f:
        f.write("2:5020/101@fidonet unit-secret\n")
    os.chmod(os.path.join(root, "srv/b/passwords"), 0o600)
    node_b = inside("/usr/games/orvdata", "league", "link", "/srv/b", "101", "2:5020/101@fidonet",
                    "127.0.0.1:%d" % mailer_port, "--password-file", "/srv/b/passwords", "--spool", "/srv/b/spool",
                    check_status=True).stdout
    mailer = ("domain fidonet %s/outb 2\naddress %s\nsysname \"%s\"\nsysop \"Ada\"\nlocation \"Test\"\n"
              "nodeinfo 115200,TCP,BINKP\ninbound %s/inb\ninbound-nonsecure %s/inb\niport %d\n"
              "pid-file %s\nlog %s\nloglevel 4\npasswords %s\n%s")
    with open(os.path.join(root, "etc/binkd/binkd.cfg"), "w") as f:
        f.write(mailer % ("/var/spool/ftn", "2:5020/101@fidonet", "Unit Board", "/var/spool/ftn", "/var/spool/ftn",
                          mailer_port, "/run/ftn/binkd.pid", "/var/log/binkd/binkd", "/etc/binkd/league.passwords",
                          node_a))
    for folder in ("outb", "inb"):
        os.makedirs(os.path.join(root, "srv/b/spool", folder), exist_ok=True)
    with open(os.path.join(root, "srv/b/binkd.cfg"), "w") as f:
        f.write(mailer % ("/srv/b/spool", "2:5020/102@fidonet", "Other Board", "/srv/b/spool", "/srv/b/spool",
                          other_mailer_port, "/srv/b/spool/binkd.pid", "/srv/b/spool/binkd.log", "/srv/b/passwords",
                          node_b))
    inside("systemctl", "restart", "binkd.service", check_status=True)
    inside("systemd-run", "--unit=other-binkd", "/usr/sbin/binkd", "-s", "-q", "/srv/b/binkd.cfg", check_status=True)
    for port in (mailer_port, other_mailer_port):
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)

    def exchange_here():
        """The timer's work, started as the timer starts it: the exchange, and
        binkd's calls once it has succeeded."""
        inside("systemctl", "start", "orvanth-league.service")
        check(inside("systemctl", "show", "-P", "Result", "orvanth-league.service").stdout.strip() == "success",
              "orvanth-league.service succeeds: %s" %
              inside("journalctl", "--no-pager", "-o", "cat", "-u", "orvanth-league.service").stdout[-600:])
        for _ in range(100):
            if inside("systemctl", "is-active", "orvanth-league-poll.service").stdout.strip() != "activating":
                break
            time.sleep(0.1)
        check(inside("systemctl", "show", "-P", "Result", "orvanth-league-poll.service").stdout.strip() == "success",
              "orvanth-league-poll.service succeeds: %s" %
              inside("journalctl", "--no-pager", "-o", "cat", "-u", "orvanth-league-poll.service").stdout[-600:])

    exchange_here()
    public = os.path.join(root, "var/lib/orvanth-public/hall.txt")
    check(os.path.exists(public) and os.stat(public).st_mode & 0o777 == 0o644,
          "the league's hall is published world-readable in /var/lib/orvanth-public")
    # The chronicle's bulletins, as the hourly timer makes them: inside the
    # sysop's own header, which stays his, published world-readable.
    inside(as_service, "chronicle", "--begin", "/var/lib/orvanth", check_status=True)
    with open(os.path.join(root, "var/lib/orvanth-public/header.html"), "w") as f:
        f.write("<html><body class=\"sysops-own\">\n")
    inside("systemctl", "start", "orvanth-chronicle.service")
    check(inside("systemctl", "show", "-P", "Result", "orvanth-chronicle.service").stdout.strip() == "success",
          "orvanth-chronicle.service succeeds: %s" %
          inside("journalctl", "--no-pager", "-o", "cat", "-u", "orvanth-chronicle.service").stdout[-600:])
    published = os.path.join(root, "var/lib/orvanth-public")
    for name in ("chronicle-today.txt", "chronicle-yesterday.ans", "chronicle-today.html",
                 "chronicle-today-fragment.html"):
        path = os.path.join(published, name)
        check(os.path.exists(path) and os.stat(path).st_mode & 0o777 == 0o644,
              "the chronicle's %s is published world-readable" % name)
    with open(os.path.join(published, "chronicle-today.html")) as f:
        chronicle_page = f.read()
    check(chronicle_page.startswith("<html><body class=\"sysops-own\">\n<section class=\"orvanth-chronicle\">"),
          "the chronicle's page is inside the sysop's own header: %r" % chronicle_page[:120])
    with open(os.path.join(published, "header.html")) as f:
        check(f.read() == "<html><body class=\"sysops-own\">\n", "the sysop's header is never written over")
    inside("/usr/games/orvdata", "league", "run", "/srv/b", check_status=True)
    hall_b = inside("/usr/games/orvdata", "league", "hall", "/srv/b").stdout
    check("UNITCALLER" in hall_b and "Unit Board" in hall_b, "the other board's hall holds the unit's realm: %r" % hall_b)
    inside("/usr/sbin/binkd", "-p", "-c", "-q", "/srv/b/binkd.cfg", check_status=True)
    exchange_here()

    def checked():
        for _ in range(100):
            if inside("systemctl", "is-active", "orvanth-league-check.service").stdout.strip() != "activating":
                break
            time.sleep(0.1)
        return inside("systemctl", "show", "-P", "Result", "orvanth-league-check.service").stdout.strip()

    check(checked() == "success", "the league check after the exchange finds nothing wrong: %s" %
          inside("journalctl", "--no-pager", "-o", "cat", "-u", "orvanth-league-check.service").stdout[-600:])
    # A problem fails the check's unit, and systemctl --failed shows it.
    os.chmod(os.path.join(state_folder, "league"), 0o777)
    exchange_here()
    check(checked() == "exit-code", "a league folder anyone may write fails the check's unit")
    check("orvanth-league-check.service" in inside("systemctl", "--failed", "--no-legend", "--plain").stdout,
          "systemctl --failed names the league check")
    check("may be written by anyone" in inside("journalctl", "--no-pager", "-o", "cat", "-u",
                                               "orvanth-league-check.service").stdout,
          "the journal says what the check found")
    os.chmod(os.path.join(state_folder, "league"), 0o770)
    inside("systemctl", "reset-failed")
    hall_a = inside(as_service, "league", "hall", "/var/lib/orvanth").stdout
    check("102 Other Board" in hall_a and re.match(r"\s+snapshot \d+ made", hall_a.split("102 Other Board")[1]),
          "the unit's hall holds the other board's realm: %r" % hall_a)
    check(hall_a == hall_b or "UNITCALLER" in hall_a, "both halls show the unit's realm")
    inside("systemctl", "enable", "--now", "orvanth-league.timer", check_status=True)
    check(inside("systemctl", "is-active", "orvanth-league.timer").stdout.strip() == "active",
          "orvanth-league.timer is waiting")
    journal = inside("journalctl", "--no-pager", "-o", "cat").stdout
    check("SIGSYS" not in journal and "Bad system call" not in journal, "no league process was killed by the filter")

    # Each unit's exposure, as systemd rates it.
    for unit in ("orvanth@.service", "orvanth-web.service", "orvanth-league.service", "orvanth-league-poll.service",
                 "orvanth-league-check.service", "orvanth-league-group.service", "orvanth-chronicle.service"):
        rated = inside("systemd-analyze", "security", "--no-pager", "--offline=yes",
                       "/usr/lib/systemd/system/" + unit).stdout
        level = re.search(r"exposure level for \S+: (\d+\.\d+)", rated)
        check(level is not None and float(level.group(1)) <= 2.5,
              "%s exposure at most 2.5: %s" % (unit, level.group(0) if level else rated[-300:]))

    prompt = "Command <?CEFHLMQSTV> "

    def call_and_camp(what):
        """The guest caller enters and camps: the call's save reaches Herodb."""
        caller = TelnetCaller(telnet_port)
        if caller.read_until("Do you want color graphics? <Y/N>"):
            caller.send("n\r")
            caller.read_until(prompt)
            caller.send("c\ry\r")
            check(caller.read_until("Returning to Orvanth") and b"Error >" not in caller.text,
                  "%s: a telnet call camps and saves: %r" % (what, caller.text[-300:]))
        caller.close()

    def failed_units():
        listed = inside("systemctl", "list-units", "--state=failed", "--no-legend", "--plain", "--all").stdout
        return [line.split()[0] for line in listed.splitlines() if line.strip()]

    def listening(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=2).close()
            return True
        except OSError:
            return False

    # Each call its own node: two callers at once have DORINFO1 and DORINFO2.
    first, second = TelnetCaller(telnet_port), TelnetCaller(telnet_port)
    first.read_until("Do you want color graphics? <Y/N>")
    second.read_until("Do you want color graphics? <Y/N>")
    drops = inside("sh", "-c", "ls /run/orvanth/*/").stdout.split()
    check(sorted(name for name in drops if name.startswith("DORINFO")) == ["DORINFO1.DEF", "DORINFO2.DEF"],
          "two calls at once are nodes 1 and 2: %r" % drops)
    first.close()
    second.close()

    # A hang-up is an ordinary end of a call: six of them fail no unit.
    time.sleep(1)
    inside("systemctl", "reset-failed")
    for _ in range(6):
        caller = TelnetCaller(telnet_port)
        if caller.read_until("Do you want color graphics? <Y/N>"):
            caller.send("n\r")
            caller.read_until(prompt)
        caller.close()
    time.sleep(2)
    check(not [unit for unit in failed_units() if unit.startswith("orvanth")],
          "six calls that hang up leave no failed unit: %r" % failed_units())
    check(inside("systemctl", "is-system-running").stdout.strip() == "running",
          "the system is not degraded after the hang-ups: %s" % inside("systemctl", "is-system-running").stdout)

    # The sysop's own commands, as root, leave the player file the service's.
    herodb_path = os.path.join(state_folder, "Herodb")
    service_uid = os.stat(herodb_path).st_uid
    check(service_uid != 0, "the service's Herodb is not root's")
    inside("cp", "/var/lib/orvanth/Herodb", "/root/Herodb.backup", check_status=True)
    inside("/usr/games/orvdata", "remove", "/var/lib/orvanth/Herodb", "UNITCALLER", check_status=True)
    check(os.stat(herodb_path).st_uid == service_uid, "orvdata remove as root keeps Herodb the service's")
    inside("/usr/games/orvdata", "restore", "/var/lib/orvanth/Herodb", "/root/Herodb.backup", check_status=True)
    check(os.stat(herodb_path).st_uid == service_uid, "orvdata restore as root keeps Herodb the service's")
    call_and_camp("after a remove and a restore as root")
    check(read_herodb()[:10] == b"UNITCALLER", "the restored character is there: %r" % read_herodb()[:20])

    # Without binkd's group the league's exchange says what is missing.
    inside("groupmod", "-n", "ftn-away", "ftn", check_status=True)
    inside("systemctl", "start", "orvanth-league.service")
    said = inside("journalctl", "--no-pager", "-o", "cat", "-u", "orvanth-league-group.service").stdout
    check("the ftn group is missing: install binkd" in said, "the exchange names the missing group: %r" % said[-400:])
    status = inside(as_service, "league", "status", "/var/lib/orvanth")
    check(status.returncode == 0, "orvdata-as-service works without the ftn group: %s%s" % (status.stdout,
                                                                                            status.stderr))
    inside("groupmod", "-n", "ftn", "ftn-away", check_status=True)
    inside("systemctl", "reset-failed")

    def board_is_up(what):
        for unit in ("orvanth.socket", "orvanth-web.service", "orvanth-league.timer"):
            state = ""
            for _ in range(50):
                state = inside("systemctl", "is-active", unit).stdout.strip()
                if state == "active":
                    break
                time.sleep(0.1)
            check(state == "active", "%s: %s is active again (%s)" % (what, unit, state))
        check(inside("systemctl", "show", "-P", "NextElapseUSecRealtime", "orvanth-league.timer").stdout.strip()
              not in ("", "n/a", "0"), "%s: the timer has a next run" % what)
        answered = False
        for _ in range(100):
            try:
                answered = b"orvanth.js" in urllib.request.urlopen(page, timeout=1).read()
                break
            except OSError:
                time.sleep(0.1)
        check(answered, "%s: the page answers" % what)
        call_and_camp(what)

    apt = ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q", "-o", "Dpkg::Use-Pty=0"]
    upgraded = inside(*apt, "install", upgrade_deb)
    log.write(upgraded.stdout + upgraded.stderr)
    check(upgraded.returncode == 0, "the upgrade to 1.0.1 installs: %s" % upgraded.stderr[-400:])
    check(inside("dpkg-query", "-W", "-f", "${Version}", "orvanth").stdout == "1.0.1", "1.0.1 is installed")
    board_is_up("after the upgrade")
    reinstalled = inside(*apt, "install", "--reinstall", upgrade_deb)
    log.write(reinstalled.stdout + reinstalled.stderr)
    check(reinstalled.returncode == 0, "the reinstall succeeds: %s" % reinstalled.stderr[-400:])
    board_is_up("after the reinstall")

    # A web service that dies is started again.
    inside("systemctl", "kill", "--signal=KILL", "orvanth-web.service")
    time.sleep(3)
    check(inside("systemctl", "is-active", "orvanth-web.service").stdout.strip() == "active",
          "the web service runs again after a kill")

    # Removal stops what runs; purge takes the board's state.
    removed = inside(*apt, "remove", "orvanth")
    log.write(removed.stdout + removed.stderr)
    check(removed.returncode == 0, "apt remove succeeds: %s" % removed.stderr[-400:])
    time.sleep(1)
    check(not listening(telnet_port), "nothing listens on the telnet port after removal")
    check(not listening(web_port), "nothing listens on the web port after removal")
    for unit in ("orvanth.socket", "orvanth-web.service", "orvanth-league.timer"):
        check(inside("systemctl", "is-active", unit).stdout.strip() != "active", "%s is stopped after removal" % unit)
    check(not [unit for unit in failed_units() if unit.startswith("orvanth")],
          "removal leaves no failed unit: %r" % failed_units())
    check(os.path.exists(herodb_path), "removal keeps the board's state")
    purged = inside(*apt, "purge", "orvanth")
    log.write(purged.stdout + purged.stderr)
    check(purged.returncode == 0, "apt purge succeeds: %s" % purged.stderr[-400:])
    check(not os.path.exists(state_folder) and not os.path.lexists(os.path.join(root, "var/lib/orvanth")),
          "purge removes the board's state")
    inside("systemctl", "daemon-reload")
    check(inside("systemctl", "is-active", "orvanth.socket").stdout.strip() != "active",
          "the socket is not active after purge")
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
