#!/usr/bin/env python3
"""Serves a folder on localhost as the page wants to be served: isolated
from other origins (COOP and COEP), so that the browser gives it shared
memory and the page's worker may step on threads. Without these headers
(another server, a page opened from disk) the page steps on one thread.

serve_page.py FOLDER PORT"""
import http.server
import sys


class IsolatingHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class QuietHandler(IsolatingHandler):
    """For tests and benchmarks: no line per request."""

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args, **kwargs: IsolatingHandler(*args, directory=folder, **kwargs)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
