#!/usr/bin/python3
"""One tour through the real executable, at the end of which nothing has leaked and no text from outside has worked.

The service, the update server and every name in this tour mean harm. Runs as root in a network and a mount namespace of
its own: unshare --net --mount with_desktop.py test_privacy.py. QUORBIT_PICTURES names a folder for what was seen.
"""
import ctypes
import errno
import http.server
import json
import os
import re
import shutil
import signal
import socket
import ssl
import stat
import subprocess
import threading
import time
import unittest
from contextlib import suppress
from pathlib import Path

from desktop import (BIN, CONNECTION, HOME, GLib, Gio, Program, StatusNotifierTray, application_node, node, nodes,
                     picture, press, processes, wait_for)
from reader import screen
from test_update import HOST, be_the_internet

PATIENCE = 20  # seconds; the machine may be busy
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


def records():
    """What the services say."""
    peers = [{"device_id": "10b" + NASTY, "name": "peer" + NASTY}, {"device_id": "shown id", "name": "\u200b\n"},
             {"device_id": "rtl", "name": "שלום" + NASTY}]
    status = {"device_id": "id" + NASTY, "device_name": "self" + NASTY, "port": 1, "paused": False, "peers": peers,
              "last_activity": "act" + NASTY, "accessibility_granted": False, "accessibility_needs_restart": True,
              "file_xfer": {"name": "xfer" + NASTY, "sent": 1, "total": 4, "sending": True}}
    settings = {"device_name": "self" + NASTY, "port": 1, "file_size_cap_mb": 1, "sync_text": True, "sync_image": True,
                "sync_files": True, "kvm_enabled": True, "kvm_side": "left", "kvm_master_id": peers[0]["device_id"]}
    devices = [{**peers[0], "fingerprint": "sha256:\u202eab\nc0000000000"}, {"device_id": "long", "name": "x" * 99_999}]
    history = [{"id": 1, "type": "text", "label": "hist" + NASTY, "source": "src" + NASTY},
               {"id": 2, "label": "y" * 100_000, "source": "z" * 100_000}]
    return {"/api/status": status, "/api/settings": settings, "/api/devices": devices, "/api/history": history,
            "/api/pair/show": {"pin": "pin" + NASTY}}


RECORDS = records()


class Server(http.server.ThreadingHTTPServer):
    """Keeps the head of every request; `answer` may be exchanged."""

    daemon_threads = True
    request_queue_size = 64

    def __init__(self, address, answer=None, certificate=None):
        self.heads, self.connections, self.answer = [], 0, answer

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                self.rfile.read(int(self.headers.get("Content-Length", 0)))
                self.server.heads.append((self.command, self.path, self.headers))
                answer = self.server.answer and self.server.answer(self.path)
                self.close_connection = answer is None
                if answer is None:
                    return
                status, headers, body = answer
                self.send_response(status)
                for name, value in [*headers, ("Content-Length", str(len(body)))]:
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(body)

            do_POST = do_PUT = do_DELETE = do_GET

            def log_message(self, *_):
                pass

        super().__init__(address, Handler)
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*certificate)
            self.socket = context.wrap_socket(self.socket, server_side=True)
        self.port = self.server_address[1]
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def handle_error(self, *_):
        pass

    def verify_request(self, *_):
        self.connections += 1
        return True


class Children(threading.Thread):
    """The arguments of all processes and the environment of those with this home, as long as it runs."""

    def __init__(self):
        super().__init__(daemon=True)
        self.arguments, self.environments, self.ended = set(), set(), threading.Event()
        self.start()

    def run(self):
        while not self.ended.wait(0.01):
            for entry in Path("/proc").glob("[0-9]*"):
                with suppress(OSError):
                    self.arguments.add((entry / "cmdline").read_bytes())
                    environment = (entry / "environ").read_bytes()
                    if os.fsencode(HOME) in environment:
                        self.environments.add(environment)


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
            [row[-1] for row in table("unix") if row[6] in own and row[3] == "00010000"])


def call(name, path, interface, method):
    return Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(name, path, interface, method, None, None,
                                                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]


def interfaces(name, path="/"):
    """What an owner of a bus name offers there and below."""
    xml = call(name, path, "org.freedesktop.DBus.Introspectable", "Introspect")
    found = set(re.findall(r'<interface name="([^"]+)"', xml))
    for child in re.findall(r'<node name="([^"]+)"', xml):
        found |= interfaces(name, path.rstrip("/") + "/" + child)
    return found


def selections():
    """The owners of what can be pasted."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    return [x11.XGetSelectionOwner(display, x11.XInternAtom(display, name, False))
            for name in (b"CLIPBOARD", b"PRIMARY", b"SECONDARY")]


def files_in(*folders):
    for top in folders:
        for folder, below, files in os.walk(top):
            yield from (Path(folder) / name for name in (*below, *files))


def connect_as_nobody(path):
    """The error that another user gets from a socket."""
    child = os.fork()
    if child == 0:
        os.setgroups([])
        os.setgid(65534)
        os.setuid(65534)
        with socket.socket(socket.AF_UNIX) as stranger:
            os._exit(stranger.connect_ex(str(path)))
    return os.waitstatus_to_exitcode(os.waitpid(child, 0)[1])


class Privacy(unittest.TestCase):
    def prepare(self):
        """A desktop whose folders others may enter, with programs that only tell how they were started."""
        os.umask(0o022)
        for folder in (HOME, Path(os.environ["XDG_RUNTIME_DIR"])):
            folder.chmod(0o755)
        self.certificate = be_the_internet()
        self.prefix = HOME / "prefix"
        for folder in ("prefix/bin", "prefix/libexec/quorbit", "tmp", "where", "fakes"):
            (HOME / folder).mkdir(parents=True)
        CONNECTION.mkdir(parents=True)
        self.executable = Path(shutil.copy2(BIN / "quorbit", self.prefix / "bin/quorbit"))
        self.service = self.prefix / "libexec/quorbit/quorbitd"
        self.seen = HOME / "fakes/seen"
        tell = f"#!/bin/sh\nexec 9>>'{self.seen}'\necho \"$0\" \"$@\" \"$(ls /proc/self/fd)\" >&9; exec sleep 60 9>&-\n"
        for fake in (self.service, *(HOME / "fakes" / name for name in ("gnome-control-center", "xdg-open"))):
            fake.write_text(tell)
            fake.chmod(0o755)
        # Plug-ins that a search in the working directory would find.
        plugins = Path(subprocess.run(["qtpaths6", "--plugin-dir"], capture_output=True, text=True,
                                      check=False).stdout.strip() or "/usr/lib/x86_64-linux-gnu/qt6/plugins")
        for kind in ("platforms", "imageformats", "tls"):
            shutil.copytree(plugins / kind, HOME / "where" / kind)
        self.environment = {
            "LANG": "en_GB.UTF-8", "LANGUAGE": "", "QT_LOGGING_RULES": "*.debug=true", "XDG_CURRENT_DESKTOP": "GNOME",
            "TMPDIR": str(HOME / "tmp"), "PATH": f"{HOME}/fakes:{os.environ['PATH']}", "BROWSER": "",
            # None of which may make the program trust less or more.
            "SSL_CERT_FILE": "/dev/null", "SSL_CERT_DIR": "/nonexistent"}

    def connection_files(self, address, token):
        for name, text in (("ui-url", address), ("ui-token", token)):
            (CONNECTION / name).unlink(missing_ok=True)
            if text:
                (CONNECTION / name).write_text(text)

    def press(self, role, name):
        press(wait_for(f"the {role} {name}", lambda: node(self.pid, role, name), PATIENCE))

    def look(self, view, *expected):
        """Reads what is on screen until it says all that is expected, and keeps it."""
        texts, lacking = [], []

        def read():
            texts[:] = [(each.role, text) for each in screen(self.pid)
                        for text in (each.name, each.description, each.text)]
            lacking[:] = [part for part in expected if not any(part in text for _, text in texts)]
            return not lacking
        with suppress(AssertionError):
            wait_for(view, read, PATIENCE)
        self.assertEqual(lacking, [], f"{view}: {texts}")
        self.heard.append(repr(texts))
        for role, text in texts:
            # What may be edited is what the service would get back.
            if role != "text" or text not in (NASTY, "self" + NASTY, "self" + NASTY.split("\x00", maxsplit=1)[0]):
                self.assertIsNone(FORBIDDEN.search(text), f"{view}: {role} {text!r}")
                self.assertLess(len(text), 4100 if "\n" in text else 1400, view)
        self.assertEqual(listening(self.pid)[0], [], view)
        if folder := os.environ.get("QUORBIT_PICTURES"):
            time.sleep(0.5)
            picture(Path(folder) / f"{view}.png")

    def test_a_tour(self):
        self.heard = []
        self.prepare()
        ours = set(files_in(HOME))
        began = time.time() - 1
        manifest = {"version": VERSION, "download": {"macos": "ssh://evil.example/quorbit.deb"}, "notes": {"en": NOTES}}
        cookie = ("Set-Cookie", "who=you; Path=/; Secure")
        self.updates = Server(("127.0.0.1", 443), lambda _: (200, [cookie], json.dumps(manifest).encode()),
                              self.certificate)
        self.first, self.second, self.elsewhere = (Server(("127.0.0.1", 0)) for _ in range(3))
        self.lookalike = Server(("127.0.0.2", self.first.port))
        self.first.answer, self.second.answer = self.redirect, self.play
        self.log = None
        if not os.path.exists("/dev/log"):  # where the C library sends what is logged
            self.log = self.enterContext(socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM))
            self.log.bind("/dev/log")
            self.addCleanup(os.unlink, "/dev/log")
        self.children = Children()
        monitors = [self.enterContext(Program("dbus-monitor", *bus)) for bus in (
            ("--session",), ("--address", call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")))]
        self.tray = self.enterContext(StatusNotifierTray())
        self.application = self.enterContext(Program("/bin/sh", "-c", f'umask 0; cd "{HOME}/where"; exec "$0"',
                                                     self.executable, env=self.environment))
        self.pid = self.application.pid

        self.meet_the_services()
        self.tour()
        self.knock_at_the_socket()
        self.look_around()
        self.restart()

        tokens = [token.encode(coding) for token in (OLD, NEW) for coding in ("utf-8", "utf-16-le")]
        self.children.ended.set()
        found = {"standard output": self.application.printed().encode(errors="replace"),
                 "the tree": "".join(self.heard).encode(errors="replace"),
                 "the buses": "".join(monitor.printed() for monitor in monitors).encode(errors="replace"),
                 "the system log": self.log.recv(100_000) if self.log else "[Quorbit] 启动".encode(),
                 "started programs": self.seen.read_bytes(), "arguments": b"".join(self.children.arguments),
                 "environments": b"".join(self.children.environments)}
        # The monitors saw the tree go over the bus.
        self.assertIn(b"peer<b>", found["the buses"])
        self.assertIn("[Quorbit] 启动".encode(), found["the system log"])
        for path in files_in(HOME, "/tmp", "/dev/shm", "/var/tmp"):
            with suppress(FileNotFoundError):  # other programs' files come and go
                status = path.lstat()
                if path in ours or status.st_mtime < began or HOME / "fakes" in path.parents:
                    continue
                if stat.S_ISREG(status.st_mode) and path != CONNECTION / "ui-token":
                    found[str(path)] = path.read_bytes()
                if HOME in path.parents and CONNECTION not in path.parents and not stat.S_ISLNK(status.st_mode):
                    self.assertEqual((status.st_uid, status.st_mode & stat.S_IWOTH), (os.geteuid(), 0), path)
        self.assertIn(str(HOME / ".config/Quorbit/settings.json"), found)
        self.assertEqual([place for place, content in found.items() if any(token in content for token in tokens)], [])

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

    def meet_the_services(self):
        wait_for("the launched service", self.seen.exists, PATIENCE)
        self.connection_files(f"http://user:word@127.0.0.1:{self.first.port}/ui?token=x", OLD)
        wait_for("every redirect", lambda: len(self.first.heads) > len(REDIRECTS) + 4, PATIENCE)
        wait_for("the item", lambda: self.tray.items, PATIENCE)
        self.tray.ask("Activate")
        self.press("check box", "Pause syncing")
        wait_for("the pause", lambda: any(path == "/api/pause" for _, path, _ in self.first.heads), PATIENCE)
        # While the new address has no token of its own, the old one stays where it belongs.
        self.first.answer = None
        self.connection_files(f"http://127.0.0.1:{self.second.port}", None)
        polled = len(self.first.heads)
        wait_for("polls in vain", lambda: len(self.first.heads) > polled + 8, PATIENCE)
        self.assertEqual(self.second.connections, 0)
        self.connection_files(f"http://127.0.0.1:{self.second.port}", NEW)
        wait_for("the second service", lambda: len(self.second.heads) > 3, PATIENCE)

    def tour(self):
        badge = "Quorbit 9.5<img src=x>%1&amp;&b . is available"
        self.look("panel", "self" + CLEAN, "peer" + CLEAN, "shown id", f"\u2068שלום{CLEAN}\u2069", "act" + CLEAN,
                  "xfer" + CLEAN + " · 25%", "hist" + CLEAN + ", src" + CLEAN, "y…y", badge)
        self.press("push button", "Settings…")
        tabs = wait_for("the tabs", lambda: nodes(application_node(self.pid), "page tab"), PATIENCE)
        expected = (["peer" + CLEAN, "id" + CLEAN, "10b" + CLEAN, "Unnamed", "act" + CLEAN],
                    ["hist" + CLEAN, "src" + CLEAN], ["self" + CLEAN, "peer" + CLEAN + ", ", "x…x"],
                    ["peer" + CLEAN, "ab c0000000…", "x…x"], [badge, SHOWN_NOTES])
        for number, (tab, texts) in enumerate(zip(tabs, expected)):
            press(tab)
            self.look(f"tab {number}", *texts)
        self.press("push button", "Check now")
        wait_for("another check", lambda: len(self.updates.heads) > 1, PATIENCE)
        self.press("push button", "Download")
        self.press("push button", "Open in browser")
        self.press("combo box", "Interface language")
        self.press("menu item", "English")

        press(tabs[3])
        self.press("push button", "Remove, peer" + CLEAN)
        self.look("alert", "peer" + CLEAN + " must be paired again")
        self.press("push button", "Cancel")
        self.press("push button", "Add a computer")
        self.press("push button", "Create a PIN")
        self.look("sheet", "pin" + CLEAN)
        self.press("push button", "Done")
        press(tabs[2])
        self.press("push button", "Allow…")
        wait_for("the settings program", lambda: "gnome-control-center universal-access" in self.seen.read_text(),
                 PATIENCE)

    def knock_at_the_socket(self):
        path = Path(os.environ["XDG_RUNTIME_DIR"]) / "quorbit/instance.socket"
        self.assertEqual([stat.S_IMODE(each.stat().st_mode) for each in (path.parent, path, path.with_suffix(".lock"))],
                         [0o700, 0o600, 0o600])
        self.assertEqual(connect_as_nobody(path), errno.EACCES)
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
        network, unix = listening(self.pid)
        self.assertEqual((network, [os.path.basename(each) for each in unix]), ([], [path.name]))

    def look_around(self):
        # Every redirect and every change of the service told the others nothing.
        self.assertEqual([self.elsewhere.connections, self.lookalike.connections], [0, 0])
        for server, token in ((self.first, OLD), (self.second, NEW)):
            self.assertEqual({tuple(head.get_all("Authorization") or ()) for *_, head in server.heads},
                             {("Bearer " + token,)})
        for server in (self.first, self.second, self.updates):
            self.assertEqual([head for _, _, head in server.heads if "Cookie" in head or "Referer" in head], [])
        for _, _, head in self.updates.heads:
            self.assertEqual((head["Authorization"], head["Accept-Language"]), (None, "*"))
        self.assertNotIn("xdg-open", self.seen.read_text())
        # A child has no descriptor but the usual three, the one of its own that tells and the one that lists.
        for line in self.seen.read_text().splitlines():
            if line.isdigit():
                self.assertIn(int(line), (0, 1, 2, 3, 9))
        self.assertNotIn(str(HOME / "where"), Path(f"/proc/{self.pid}/maps").read_text())
        self.assertLessEqual(interfaces(self.tray.items[-1][0]), {
            "org.kde.StatusNotifierItem", "com.canonical.dbusmenu", "org.freedesktop.DBus.Properties",
            "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer"})
        self.assertEqual(selections(), [0, 0, 0])
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, check=True).stdout
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.MULTILINE):
            self.heard.append(subprocess.run(["xprop", "-id", window], capture_output=True, check=False).stdout.decode(
                errors="replace"))
        self.assertIn('WM_CLASS(STRING) = "quorbit"', "".join(self.heard))

    def restart(self):
        """By way of the shell that waits; the new instance finds no service that answers and none that starts."""
        self.service.write_text("not a program")
        self.second.answer = None
        with suppress(GLib.Error):  # It may be gone before it answers.
            self.press("push button", "Restart")
        self.application.process.wait(PATIENCE)
        wait_for("the line", lambda: "[Quorbit] 启动 quorbitd 失败:" in self.application.printed(), PATIENCE)
        for pid in processes(self.executable):
            os.kill(pid, signal.SIGTERM)
        wait_for("its end", lambda: not processes(self.executable), PATIENCE)


if __name__ == "__main__":
    unittest.main()
