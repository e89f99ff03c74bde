#!/usr/bin/env python3
"""The web page's own server (scripts/serve-site.py), as ./scripts/start --web runs it: one line
for a port in use, the next free port with --any-port, no line for a request, the types a page
needs, and Ctrl+C ending it quietly. Every server here listens on 127.0.0.1 only.

  serve_site_test.py SITE_FOLDER
"""
import os
import signal
import socket
import subprocess
import sys
import time
import unittest
import urllib.request

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "serve-site.py")
SITE = None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """The server started on a port, read until its address line."""

    def __init__(self, port, *options, sigint_ignored=False):
        # A script's background job starts with SIGINT ignored.
        ignore = (lambda: signal.signal(signal.SIGINT, signal.SIG_IGN)) if sigint_ignored else None
        self.process = subprocess.Popen(
            [sys.executable, SERVER, SITE, str(port), "quelmire.html", *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=ignore)
        self.lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                break
            self.lines.append(line.rstrip("\n"))
            if "http://" in line:
                break

    def stop(self, sig=signal.SIGINT):
        self.process.send_signal(sig)
        out, err = self.process.communicate(timeout=10)
        return self.process.returncode, out, err


class ServeSiteTest(unittest.TestCase):
    def test_a_busy_port_is_one_line(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            run = subprocess.run([sys.executable, SERVER, SITE, str(port), "quelmire.html"],
                                 capture_output=True, text=True, timeout=10, check=False)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertIn(f"port {port} is in use", run.stderr)
        self.assertNotIn("Traceback", run.stderr)

    def test_any_port_takes_the_next_free_one_and_says_so(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            server = Server(port, "--any-port")
            try:
                self.assertIn(f"port {port} is in use", server.lines[0])
                address = server.lines[-1].split()[1]
                self.assertNotEqual(address, f"http://127.0.0.1:{port}/quelmire.html")
                with urllib.request.urlopen(address, timeout=10) as answer:
                    self.assertEqual(answer.status, 200)
            finally:
                server.stop()

    def test_quiet_with_the_page_types_and_ctrl_c_ends_it(self):
        for sigint_ignored in (False, True):
            with self.subTest(sigint_ignored=sigint_ignored):
                port = free_port()
                server = Server(port, sigint_ignored=sigint_ignored)
                self.assertEqual(server.lines, [f"Quelmire: http://127.0.0.1:{port}/quelmire.html  "
                                                "(Ctrl+C stops it)"])
                types = {}
                for name in ["quelmire.html", "manifest.webmanifest", "sw.js", "icon-192.png"]:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/{name}",
                                                timeout=10) as answer:
                        types[name] = answer.headers.get_content_type()
                self.assertEqual(types, {"quelmire.html": "text/html",
                                         "manifest.webmanifest": "application/manifest+json",
                                         "sw.js": "text/javascript", "icon-192.png": "image/png"})
                time.sleep(0.2)
                status, out, err = server.stop(signal.SIGINT)
                self.assertEqual(status, 0)
                self.assertEqual(out, "Quelmire: stopped\n")
                self.assertEqual(err, "", "nothing logged for the requests, no traceback")


if __name__ == "__main__":
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
