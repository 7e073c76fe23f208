#!/usr/bin/env python3
"""Serves the page (build/web) on 127.0.0.1 the way a web server would: gzip where the browser
takes it, the right types for .wasm and .data. Standard library only.

    serve.py [--port N] DIR     serve DIR until stopped (port 0: any free port, printed)
    serve.py --report DIR       print each file's size and its size as sent, then exit
"""
import argparse
import gzip
import http.server
import os
import socketserver
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png"}
LEVEL = 6  # what common servers use for on-the-fly compression


class Compressed:
    """gzip copies of the served files, made once per file version."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, path):
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self.lock:
            if key not in self.cache:
                with open(path, "rb") as f:
                    self.cache[key] = gzip.compress(f.read(), LEVEL, mtime=0)
            return self.cache[key]


def make_handler(root, compressed):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
            full = os.path.realpath(os.path.join(root, name))
            if not full.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(full):
                self.send_error(404)
                return
            ext = os.path.splitext(full)[1]
            gz = "gzip" in self.headers.get("Accept-Encoding", "")
            if gz:
                body = compressed.get(full)
            else:
                with open(full, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser left (a reload, a closed tab) before the file was sent

        def log_message(self, fmt, *args):
            pass

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def report(root):
    """The first load is what the first frame waits for; later.* comes after it."""
    for label, names in (("first load", ("index.html", "index.js", "index.wasm", "index.data")),
                         ("after the first frame", ("later.js", "later.data"))):
        total = sent = 0
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
            z = len(gzip.compress(data, LEVEL, mtime=0))
            total += len(data)
            sent += z
            print(f"web: {name:11} {len(data) / 1048576:6.2f} MiB, sent {z / 1048576:6.2f} MiB")
        print(f"web: {label} {total / 1048576:.2f} MiB, sent compressed {sent / 1048576:.2f} MiB")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--report", action="store_true")
    p.add_argument("root")
    a = p.parse_args()
    if a.report:
        report(a.root)
        return
    server = Server(("127.0.0.1", a.port), make_handler(a.root, Compressed()))
    print(f"serving {a.root} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
