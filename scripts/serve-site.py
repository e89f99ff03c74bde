#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 for trying the web page: quietly (no line for each
request), with the types a page needs (.wasm as application/wasm, the manifest as
application/manifest+json), and ending on Ctrl+C without a traceback.

  serve-site.py FOLDER PORT PAGE [--any-port]

It prints one line, the page's address, once it listens. A port in use is one line on stderr and
status 1; with --any-port it takes the next free port instead and says which.
"""
import errno
import functools
import http.server
import signal
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    """A browser that stops a request (a reload, a closed tab) is no error worth a traceback."""

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, ConnectionError):
            print(f"Quelmire: a request from {client_address[0]} failed: {error}", file=sys.stderr)


def main():
    folder, port, page = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    any_port = "--any-port" in sys.argv[4:]
    handler = functools.partial(QuietHandler, directory=folder)
    first = port
    while True:
        try:
            server = QuietServer(("127.0.0.1", port), handler)
            break
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                print(f"Quelmire: cannot serve on port {port}: {error.strerror}", file=sys.stderr)
                return 1
            if not any_port or port - first >= 50:
                print(f"Quelmire: port {port} is in use; name a free one: scripts/start --web PORT",
                      file=sys.stderr)
                return 1
            port += 1
    if port != first:
        print(f"Quelmire: port {first} is in use, serving on {port} instead")
    print(f"Quelmire: http://127.0.0.1:{port}/{page}  (Ctrl+C stops it)", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # Ctrl+C stops it even where it was started with SIGINT ignored (from a script, in the
    # background).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    print("Quelmire: stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
