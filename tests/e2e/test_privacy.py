#!/usr/bin/python3
"""One tour through the real executable, at the end of which nothing has leaked and no text from outside has worked.

The service, the update server and every name in this tour mean harm. Runs in a network of its own: alone with_desktop.py
test_privacy.py.
"""
import json
import os
import re
import socket
import stat
import time
import unittest
from contextlib import suppress
from pathlib import Path

from desktop import CONNECTION, HOME, GLib, Gio, Installed, Program, StatusNotifierTray, wait_for
from internet import HOST, Server, be_the_internet
from reader import screen

OLD, NEW = "tok3n-of-the-first-service", "tok3n-of-the-second-service"
NASTY = "<b>&Bold</b> %1%2 %n &amp; $(id) `id`;\u202egnp.\u200bexe\n\r\tline\x00end"
CLEAN = "<b>&Bold</b> %1%2 %n &amp; $(id) `id`;gnp.exe line end"
VERSION = "9.5<img src=x>%1&amp;\u202e&b\n."
NOTES = f"First {NASTY}\n\n\n\nlast\n" + "\n".join("x" * 200 for _ in range(5000))
SHOWN_NOTES = f"First {CLEAN}".replace("exe ", "exe\n\n ") + "\n\nlast\nxxx"
# What a reader is told: no control character but the line ends of the notes, none that cannot be seen but joiners and
# isolates, no markup of the toolkit's or ours.
FORBIDDEN = re.compile(r"[\x00-\x09\x0b-\x1f\x7f-\x9f\u00ad\u061c\u200b\u200e\u200f\u202a-\u202e\u2060-\u2067\ufeff]"
                       r"|&lt;|&amp;amp;|<p>|<span>")
REDIRECTS = [(status, target) for status in (301, 302, 303, 307, 308) for target in (
    "http://127.0.0.1:{other}/api/status", "//127.0.0.1:{other}/api/status", "http://127.0.0.2:{same}/api/status",
    "http://localhost:{same}/api/status", f"https://{HOST}/stolen")] + [(200, "http://127.0.0.1:{other}/api/status")]
MANIFEST = {"version": VERSION, "download": {"macos": "ssh://evil.example/quorbit.deb"}, "notes": {"en": NOTES}}
PEERS = [{"device_id": "10b" + NASTY, "name": "peer" + NASTY}, {"device_id": "shown id", "name": "\u200b\n"},
         {"device_id": "rtl", "name": "שלום" + NASTY}]
RECORDS = {
    "/api/status": {
        "device_id": "id" + NASTY, "device_name": "self" + NASTY, "port": 1, "paused": False, "peers": PEERS,
        "last_activity": "act" + NASTY, "accessibility_granted": False, "accessibility_needs_restart": True,
        "file_xfer": {"name": "xfer" + NASTY, "sent": 1, "total": 4, "sending": True}},
    "/api/settings": {
        "device_name": "self" + NASTY, "port": 1, "file_size_cap_mb": 1, "sync_text": True, "sync_image": True,
        "sync_files": True, "kvm_enabled": True, "kvm_side": "left", "kvm_master_id": PEERS[0]["device_id"]},
    "/api/devices": [{**PEERS[0], "fingerprint": "sha256:\u202eab\nc0000000000"},
                     {"device_id": "long", "name": "x" * 99_999}],
    "/api/history": [{"id": 1, "type": "text", "label": "hist" + NASTY, "source": "src" + NASTY},
                     {"id": 2, "label": "y" * 100_000, "source": "z" * 100_000}],
    "/api/pair/show": {"pin": "pin" + NASTY},
}
BADGE = "Quorbit 9.5<img src=x>%1&amp;&b . is available"
# The tabs and what they say.
TABS = {"Overview": ["peer" + CLEAN, "id" + CLEAN, "10b" + CLEAN, "Unnamed", "act" + CLEAN],
        "Sync": ["hist" + CLEAN, "src" + CLEAN], "KVM": ["self" + CLEAN, "peer" + CLEAN + ", ", "x…x"],
        "Devices": ["peer" + CLEAN, "ab c0000000…", "x…x"], "About": [BADGE, SHOWN_NOTES]}


def listening(pid):
    """The network sockets of a process that others could reach, and the Unix sockets on which it listens."""
    own = set()
    for descriptor in Path(f"/proc/{pid}/fd").iterdir():
        with suppress(OSError):
            own.add(os.readlink(descriptor)[8:-1])

    def table(kind):
        return [row.split() for row in Path(f"/proc/{pid}/net/{kind}").read_text().splitlines()[1:]]
    return ([(kind, row[1]) for kind in ("tcp", "tcp6", "udp", "udp6", "raw", "raw6") for row in table(kind)
             if row[9] in own and (not kind.startswith("tcp") or row[3] == "0A")],
            [os.path.basename(row[-1]) for row in table("unix") if row[6] in own and row[3] == "00010000"])


def call(name, path, interface, method):
    return Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(name, path, interface, method, None, None,
                                                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]


def interfaces(name, path="/"):
    """What an owner of a bus name offers there and below."""
    xml = call(name, path, "org.freedesktop.DBus.Introspectable", "Introspect")
    return set(re.findall(r'<interface name="([^"]+)"', xml)).union(
        *(interfaces(name, path.rstrip("/") + "/" + child) for child in re.findall(r'<node name="([^"]+)"', xml)))


def files_in(*folders):
    return {Path(folder, name) for top in folders for folder, below, files in os.walk(top) for name in below + files}


class Privacy(unittest.TestCase):
    def test_a_tour(self):
        self.heard = []
        environment = self.prepare_desktop()
        self.prepare_servers()
        ours, began = files_in(HOME), time.time() - 1
        log = None
        if not os.path.exists("/dev/log") and os.access("/dev", os.W_OK):  # where the C library sends what is logged
            log = self.enterContext(socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM))
            log.bind("/dev/log")
            self.addCleanup(os.unlink, "/dev/log")
        monitors = [self.enterContext(Program("dbus-monitor", *bus)) for bus in (
            ("--session",), ("--address", call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")))]
        self.tray = self.enterContext(StatusNotifierTray())
        shell = ("/bin/sh", "-c", 'umask 0; ulimit -n 128; exec "$0"')
        self.app = self.enterContext(Installed(environment, shell, service=HOME / "fakes/quorbitd"))
        ours |= {self.app.executable, self.app.service}
        self.meet_the_services()
        self.tour()
        self.knock_at_the_socket()
        self.look_around()
        self.restart()

        found = {"standard output": self.app.printed().encode(errors="replace"), "the tree": "".join(self.heard).encode(errors="replace"),
                 "the buses": "".join(monitor.printed() for monitor in monitors).encode(errors="replace"),
                 "the system log": log.recv(100_000) if log else "[Quorbit] 启动".encode(),
                 "started programs": self.seen.read_bytes()}
        # The monitors saw the tree go over the bus.
        self.assertIn(b"peer<b>", found["the buses"])
        self.assertIn("[Quorbit] 启动".encode(), found["the system log"])
        for path in files_in(HOME, "/tmp", "/dev/shm", "/var/tmp") - ours:
            with suppress(FileNotFoundError, PermissionError):  # other users' files, which come and go
                status = path.lstat()
                if status.st_mtime < began or HOME / "fakes" in path.parents:
                    continue
                if stat.S_ISREG(status.st_mode) and path != CONNECTION / "ui-token":
                    found[str(path)] = path.read_bytes()
                if HOME in path.parents and CONNECTION not in path.parents and not stat.S_ISLNK(status.st_mode):
                    self.assertEqual((status.st_uid, status.st_mode & stat.S_IWOTH), (os.geteuid(), 0), path)
        self.assertIn(str(HOME / ".config/Quorbit/settings.json"), found)
        tokens = [token.encode(coding) for token in (OLD, NEW) for coding in ("utf-8", "utf-16-le")]
        self.assertEqual([place for place, content in found.items() if any(token in content for token in tokens)], [])

    def prepare_desktop(self):
        """A desktop whose folders others may enter, with programs that only tell how they were started."""
        os.umask(0o022)
        for folder in (HOME, Path(os.environ["XDG_RUNTIME_DIR"])):
            folder.chmod(0o755)
        for folder in (HOME / "tmp", HOME / "fakes", CONNECTION):
            folder.mkdir(parents=True)
        self.seen = HOME / "fakes/seen"
        tell = f"#!/bin/sh\nexec 9>>'{self.seen}'\necho \"$0\" \"$@\" \"$(ls /proc/self/fd; env)\" >&9; exec sleep 60 9>&-\n"
        for fake in (HOME / "fakes" / name for name in ("quorbitd", "gnome-control-center", "xdg-open")):
            fake.write_text(tell)
            fake.chmod(0o755)
        return {"LANG": "en_GB.UTF-8", "LANGUAGE": "", "QT_LOGGING_RULES": "*.debug=true",
                "XDG_CURRENT_DESKTOP": "GNOME", "TMPDIR": str(HOME / "tmp"),
                "PATH": f"{HOME}/fakes:{os.environ['PATH']}", "BROWSER": "",
                # None of which may make the program trust less or more.
                "SSL_CERT_FILE": "/dev/null", "SSL_CERT_DIR": "/nonexistent"}

    def prepare_servers(self):
        cookie = ("Set-Cookie", "who=you; Path=/; Secure")
        certificate = be_the_internet("localhost")
        self.updates = Server(("127.0.0.1", 443), lambda _: (200, [cookie], json.dumps(MANIFEST).encode()), certificate)
        self.first, self.elsewhere = (Server(("127.0.0.1", 0)) for _ in range(2))
        self.second = Server(("127.0.0.1", 0), certificate=certificate)
        self.lookalike = Server(("127.0.0.2", self.first.port))
        self.first.answer, self.second.answer = self.redirect, self.play

    def redirect(self, path):
        """Each kind in turn, and then what the second service says."""
        if len(self.first.heads) > len(REDIRECTS):
            return self.play(path)
        status, target = REDIRECTS[len(self.first.heads) - 1]
        target = target.format(other=self.elsewhere.port, same=self.first.port)
        return status, [("Location", target), ("Refresh", f"0; url={target}")], b""

    def play(self, path):
        if path == "/api/pause":
            return 307, [("Location", f"http://127.0.0.1:{self.elsewhere.port}/api/pause")], b""
        return 200, [("Set-Cookie", "who=you; Path=/")], json.dumps(RECORDS.get(path)).encode()

    def connection_files(self, address, token):
        for name, text in (("ui-url", address), ("ui-token", token)):
            (CONNECTION / name).unlink(missing_ok=True)
            if text:  # at once, since a poll may read it meanwhile
                (CONNECTION / "new").write_text(text)
                (CONNECTION / "new").rename(CONNECTION / name)

    def meet_the_services(self):
        wait_for("the launched service", self.seen.exists)
        self.connection_files(f"http://user:word@127.0.0.1:{self.first.port}/ui?token=x", OLD)
        wait_for("every redirect", lambda: len(self.first.heads) > len(REDIRECTS) + 4)
        wait_for("the item", lambda: self.tray.items)
        self.tray.ask("Activate")
        self.app.press("check box", "Pause syncing")
        wait_for("the pause", lambda: any(path == "/api/pause" for _, path, _ in self.first.heads))
        # While the new address has no token of its own, the old one stays where it belongs.
        self.first.answer = None
        self.connection_files(f"https://localhost:{self.second.port}", None)
        polled = len(self.first.heads)
        wait_for("polls in vain", lambda: len(self.first.heads) > polled + 8)
        self.assertEqual(self.second.connections, 0)
        # The second one speaks to those alone who know the name that it can prove.
        self.connection_files(f"https://127.0.0.1:{self.second.port}", NEW)
        wait_for("attempts in vain", lambda: self.second.refusals > 1)
        self.assertEqual(self.second.heads, [])
        self.connection_files(f"https://localhost:{self.second.port}", NEW)
        wait_for("the second service", lambda: len(self.second.heads) > 3)

    def look(self, view, *expected):
        """Reads what is on screen until it says all that is expected, and keeps it."""
        def read():
            nonlocal texts, lacking
            texts = [(each.role, text) for each in screen(self.app.pid)
                     for text in (each.name, each.description, each.text)]
            lacking = [part for part in expected if not any(part in text for _, text in texts)]
            return not lacking
        texts = lacking = []
        with suppress(AssertionError):
            wait_for(view, read)
        self.assertEqual(lacking, [], f"{view}: {texts}")
        self.heard.append(repr(texts))
        for role, text in texts:
            # What may be edited is what the service would get back.
            if role != "text" or text not in (NASTY, "self" + NASTY, "self" + NASTY.split("\x00", maxsplit=1)[0]):
                self.assertIsNone(FORBIDDEN.search(text), f"{view}: {role} {text!r}")
                self.assertLess(len(text), 4100 if "\n" in text else 1400, view)
        self.assertEqual(listening(self.app.pid)[0], [], view)

    def tour(self):
        self.look("panel", "self" + CLEAN, "peer" + CLEAN, "shown id", f"\u2068שלום{CLEAN}\u2069", "act" + CLEAN,
                  "xfer" + CLEAN + " · 25%", "hist" + CLEAN + ", src" + CLEAN, "y…y", BADGE)
        app = self.app
        for tab, texts in TABS.items():
            app.open_tab(tab)
            self.look(tab, *texts)
        self.updates.answer = lambda _: (302, [("Location", f"http://127.0.0.1:{self.elsewhere.port}/version.json")], b"")
        app.press("push button", "Check now")
        app.wait(name="Cannot reach the update server. Check your network.")
        app.press("push button", "Download")
        app.press("push button", "Open in browser")
        app.press("combo box", "Interface language")
        app.press("menu item", "English")

        app.open_tab("Devices")
        app.press("push button", "Remove, peer" + CLEAN)
        self.look("alert", "peer" + CLEAN + " must be paired again")
        app.press("push button", "Cancel")
        app.press("push button", "Add a computer")
        app.press("push button", "Create a PIN")
        self.look("sheet", "pin" + CLEAN)
        app.press("push button", "Done")
        app.open_tab("KVM")
        app.press("push button", "Allow…")
        wait_for("the settings program", lambda: "gnome-control-center universal-access" in self.seen.read_text())

    def knock_at_the_socket(self):
        path = Path(os.environ["XDG_RUNTIME_DIR"]) / "quorbit/instance.socket"
        self.assertEqual([stat.S_IMODE(each.stat().st_mode) for each in (path.parent, path, path.with_suffix(".lock"))],
                         [0o700, 0o600, 0o600])
        # The most that a message can do is bring up the panel.
        for message, answer in ((b"open\t" + b"\xff%n\x00" * 500 + b'\t"\\ \x01_TIME4294967295\n', b"accepted\n"),
                                (b"open\tx\ty\tz\n", b""), (os.urandom(3000) + b"\n", b""), (b"x" * 100_000, b"")):
            with socket.socket(socket.AF_UNIX) as start:
                start.connect(str(path))
                with suppress(ConnectionError):
                    start.sendall(message)
                try:
                    self.assertEqual(start.recv(100), answer)
                except ConnectionError:
                    self.assertEqual(answer, b"")
        self.assertEqual(listening(self.app.pid), ([], [path.name]))
        # Whoever connects and says nothing makes room.
        for _ in range(200):
            self.enterContext(socket.socket(socket.AF_UNIX)).connect(str(path))
        self.app.start_again()

    def look_around(self):
        # Every redirect and every change of the service told the others nothing.
        self.assertEqual([self.elsewhere.connections, self.lookalike.connections], [0, 0])
        for server, token in ((self.first, OLD), (self.second, NEW)):
            self.assertEqual({tuple(head.get_all("Authorization") or ()) for *_, head in server.heads},
                             {("Bearer " + token,)})
        for server in (self.first, self.second, self.updates):
            self.assertEqual([head for *_, head in server.heads if "Cookie" in head or "Referer" in head], [])
        self.assertEqual({(head["Authorization"], head["Accept-Language"], head["Cache-Control"])
                          for *_, head in self.updates.heads}, {(None, "*", "no-cache")})
        seen = self.seen.read_text()
        self.assertNotIn("xdg-open", seen)
        # A child has no descriptor but the usual three, the one of its own that tells and the one that lists.
        self.assertLessEqual({line for line in seen.splitlines() if line.isdigit()}, set("01239"))
        self.assertLessEqual(interfaces(self.tray.items[-1][0]), {
            "org.kde.StatusNotifierItem", "com.canonical.dbusmenu", "org.freedesktop.DBus.Properties",
            "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer"})

    def restart(self):
        """By way of the shell that waits; the new instance finds no service that answers and none that starts."""
        self.app.service.write_text("not a program")
        self.second.answer = None
        with suppress(GLib.Error):  # It may be gone before it answers.
            self.app.press("push button", "Restart")
        self.app.successor()
        reason = f"[Quorbit] 启动 quorbitd 失败:{self.app.service}: Exec format error"
        wait_for("the line", lambda: reason in self.app.printed())


if __name__ == "__main__":
    unittest.main()
