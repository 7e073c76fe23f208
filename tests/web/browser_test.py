#!/usr/bin/python3
"""The browser test: serves build/web on 127.0.0.1, drives Debian's chromium headless through the
DevTools protocol with touch events at a phone's size, and plays tests/web/road.txt on the page;
the native headless game plays the same script at the same seed, clock and size, and the
screenshots of the same steps are compared. Then the page is reloaded: the main menu must come
straight away (consent kept) and the camera's picture must still be in the album. Any console
error fails it.

    browser_test.py --page build/web --native build/test/app/inkvale [--size 443x960@2]
                    [--shots DIR] [--frame-stats]

Chromium is found on PATH (chromium, chromium-browser) or named by INKVALE_CHROMIUM.
"""
import argparse
import base64
import io
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket
from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SEED, NOW = "5", "2024-05-01T14:03:59"
OPTIONS = {"seed": SEED, "now": NOW, "ads": "none"}
# A pixel differs when one of its channels is off by more than this (the browser's canvas is
# scaled by nobody, so equal frames give equal bytes; this only forgives rounding).
CHANNEL_SLACK = 8
# The share of differing pixels each screenshot may have, and why it is not zero.
TOLERANCE = {
    "consent.png": 0.03,   # a still popup but for the Agree button's pulse, which follows real time
    "menu.png": 0.03,      # the play button's pulse and the floating hearts move with real time
    "inking.png": 0.06,    # the stroke follows touches sampled at the page's own frame times
    "final.png": 0.06,     # the sparkles and the rating prompt's leftovers move with real time
    "reload.png": 0.03,    # the menu again, as at "menu.png"
}


class Failure(Exception):
    pass


def chromium_path():
    named = os.environ.get("INKVALE_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise Failure("no chromium on PATH (apt-get install chromium, or set INKVALE_CHROMIUM)")


class DevTools:
    """One browser over its DevTools socket; one page target attached with a flat session."""

    def __init__(self, profile, width, height):
        args = [chromium_path(), "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--user-data-dir=" + profile,
                "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
                f"--window-size={width},{height}",
                # WebGL without a GPU: the software rasteriser the package ships.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        url = None
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                url = m.group(1)
                break
        if not url:
            self.close()
            raise Failure("chromium did not open its DevTools socket")
        threading.Thread(target=self._drain_stderr, daemon=True).start()
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.replies = {}
        self.events = queue.Queue()
        self.lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]

    def _drain_stderr(self):
        for _ in self.proc.stderr:
            pass

    def _read(self):
        while True:
            try:
                msg = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in msg:
                with self.lock:
                    self.replies[msg["id"]] = msg
                    self.lock.notify_all()
            else:
                self.events.put(msg)

    def call(self, method, params=None, session=True, timeout=60):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = self.session
        self.ws.send(json.dumps(msg))
        deadline = time.time() + timeout
        with self.lock:
            while mid not in self.replies:
                left = deadline - time.time()
                if left <= 0:
                    raise Failure(f"no answer to {method}")
                self.lock.wait(left)
            reply = self.replies.pop(mid)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True})
        if "exceptionDetails" in r:
            raise Failure(f"page script failed: {expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


MISSING_FILE_WARNINGS = ("Missing asset", "Could not load sound")


class Console:
    """What the page said: its log lines, and every error (console, exceptions, failed loads)."""

    def __init__(self, devtools):
        self.devtools = devtools
        self.lines = []
        self.errors = []

    def pump(self):
        while True:
            try:
                msg = self.devtools.events.get_nowait()
            except queue.Empty:
                return
            method, p = msg.get("method"), msg.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
                self.lines.append(text)
                if p["type"] in ("error", "assert"):
                    self.errors.append("console: " + text)
                elif any(m in text for m in MISSING_FILE_WARNINGS):
                    # a file the page did not have yet (or at all): the two downloads are split
                    # wrongly
                    self.errors.append("console: " + text)
            elif method == "Runtime.exceptionThrown":
                d = p["exceptionDetails"]
                self.errors.append("exception: " + d.get("exception", {}).get("description",
                                                                                d.get("text", "")))
            elif method == "Log.entryAdded" and p["entry"]["level"] == "error":
                self.errors.append("log: " + p["entry"]["text"] + " " + p["entry"].get("url", ""))


def parse_script(path):
    steps = []
    for raw in open(path):
        line = raw.split("#", 1)[0].strip()
        if line:
            steps.append(line.split(" ", 1) if " " in line else [line, ""])
    return steps


def run_native(binary, script, size, work, data):
    """Plays the script headless at the page's pixel size, with a dump before every tap and
    drag so the page can press at the same points. Returns the list of dumps."""
    lines, dumps = [], []
    for op, arg in script:
        if op in ("tap", "drag"):
            name = f"dump-{len(dumps)}.json"
            lines.append(f"dump {name}")
            dumps.append(name)
        lines.append(f"{op} {arg}".strip())
    with open(os.path.join(work, "native.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    cmd = [binary, "--headless", "--seed", SEED, "--now", NOW, "--ads", "none", "--size",
           f"{size[0]}x{size[1]}", "--data-dir", data, "--script", "native.txt"]
    r = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        raise Failure(f"the native game failed ({r.returncode}): {r.stderr[-2000:]}")
    out = []
    for name in dumps:
        with open(os.path.join(work, name)) as f:
            out.append(json.load(f))
    return out


def tap_point(dump, path, dpr):
    for e in dump["objects"]:
        if e["path"] == path:
            if "tap" not in e:
                raise Failure(f"'{path}' cannot be tapped in the native game at that step")
            return e["tap"]["x"] / dpr, e["tap"]["y"] / dpr
    raise Failure(f"no object '{path}' in the native game at that step")


def layout_point(dump, x, y, dpr):
    page = dump["screen"]["layout"]
    return (page["x"] + x * page["unit"]) / dpr, (page["y"] - y * page["unit"]) / dpr


def touch(devtools, kind, point=None):
    points = [] if point is None else [{"x": point[0], "y": point[1], "id": 0,
                                        "radiusX": 1, "radiusY": 1, "force": 1}]
    devtools.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def frame_sleep(seconds):
    time.sleep(max(seconds, 0))


def screenshot(devtools, path):
    data = devtools.call("Page.captureScreenshot", {"format": "png"})["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))


def compare(page_png, native_png):
    a = Image.open(page_png).convert("RGB")
    b = Image.open(native_png).convert("RGB")
    if a.size != b.size:
        raise Failure(f"{os.path.basename(page_png)}: the page is {a.size}, the native game {b.size}")
    diff = ImageChops.difference(a, b)
    # The largest channel difference of each pixel.
    r, g, bl = diff.split()
    worst = ImageChops.lighter(ImageChops.lighter(r, g), bl)
    hist = worst.histogram()
    differing = sum(hist[CHANNEL_SLACK + 1:])
    return differing / (a.size[0] * a.size[1])


def play(devtools, console, script, dumps, dpr, shots):
    taken = []
    d = 0
    for op, arg in script:
        console.pump()
        if op == "wait":
            frame_sleep(float(arg))
        elif op == "tap":
            p = tap_point(dumps[d], arg, dpr)
            d += 1
            touch(devtools, "touchStart", p)
            time.sleep(1 / 30)
            touch(devtools, "touchEnd")
        elif op == "drag":
            x1, y1, x2, y2, secs = (float(v) for v in arg.split())
            a = layout_point(dumps[d], x1, y1, dpr)
            b = layout_point(dumps[d], x2, y2, dpr)
            d += 1
            touch(devtools, "touchStart", a)
            steps = max(1, round(float(secs) * 60))
            start = time.time()
            for i in range(1, steps + 1):
                t = i / steps
                touch(devtools, "touchMove", (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                frame_sleep(start + i / 60 - time.time())
            touch(devtools, "touchEnd")
        elif op == "screenshot":
            screenshot(devtools, os.path.join(shots, "page-" + arg))
            taken.append(arg)
        else:
            raise Failure(f"the browser test cannot play '{op}'")
    return taken


def wait_started(devtools, console, timeout=120):
    deadline = time.time() + timeout
    while time.time() < deadline:
        console.pump()
        if console.errors:
            raise Failure("the page failed while loading: " + "; ".join(console.errors))
        try:
            # Started, and the second download in place, so the road's steps keep their times
            # (the studio would wait for it).
            if devtools.evaluate("typeof window.inkvaleStarted === 'number' && "
                                 "Module.inkvale.laterReady === true"):
                return devtools.evaluate("performance.now() - window.inkvaleStarted")
        except Failure as e:
            if "navigated" not in str(e) and "context" not in str(e):
                raise  # only a page that is being replaced may not answer
        time.sleep(0.05)
    raise Failure("the game did not start on the page")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--native", required=True)
    ap.add_argument("--size", default="443x960@2", help="CSS WxH@devicePixelRatio")
    ap.add_argument("--shots", help="keep the screenshots here")
    ap.add_argument("--frame-stats", action="store_true", help="print the page's frame-stats line")
    a = ap.parse_args()
    a.native = os.path.abspath(a.native)
    m = re.fullmatch(r"(\d+)x(\d+)@(\d+(?:\.\d+)?)", a.size)
    if not m:
        print("--size wants WxH@RATIO", file=sys.stderr)
        return 2
    css_w, css_h, dpr = int(m.group(1)), int(m.group(2)), float(m.group(3))
    pixels = (round(css_w * dpr), round(css_h * dpr))
    if not os.path.isfile(os.path.join(a.page, "index.html")):
        print(f"browser test: no page at {a.page}: run scripts/web.sh --build first",
              file=sys.stderr)
        return 1

    work = tempfile.mkdtemp(prefix="inkvale-web-test-")
    shots = a.shots or work
    os.makedirs(shots, exist_ok=True)
    server = devtools = None
    try:
        script = parse_script(os.path.join(HERE, "road.txt"))
        native_data = os.path.join(work, "native-data")
        dumps = run_native(a.native, script, pixels, work, native_data)
        # The native game again on the same folder: where a reload of the page lands.
        with open(os.path.join(work, "reload.txt"), "w") as f:
            f.write("wait 1.5\nscreenshot reload.png\n")
        r = subprocess.run([a.native, "--headless", "--seed", SEED, "--now", NOW, "--ads", "none",
                            "--size", f"{pixels[0]}x{pixels[1]}", "--data-dir", native_data,
                            "--script", "reload.txt"], cwd=work, capture_output=True, text=True,
                           timeout=300)
        if r.returncode != 0:
            raise Failure("the native game's second start failed: " + r.stderr[-2000:])

        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"),
                                   "--port", "0", a.page], stdout=subprocess.PIPE, text=True)
        port = re.search(r":(\d+)/", server.stdout.readline()).group(1)
        query = "&".join(f"{k}={v}" for k, v in OPTIONS.items())
        if a.frame_stats:
            query += "&frame-stats"
        url = f"http://127.0.0.1:{port}/?{query}"

        devtools = DevTools(os.path.join(work, "profile"), css_w, css_h)
        console = Console(devtools)
        for domain in ("Runtime", "Log", "Page"):
            devtools.call(domain + ".enable")
        devtools.call("Emulation.setDeviceMetricsOverride",
                      {"width": css_w, "height": css_h, "deviceScaleFactor": dpr, "mobile": True})
        devtools.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        t0 = time.time()
        devtools.call("Page.navigate", {"url": url})
        wait_started(devtools, console)
        print(f"browser test: the game started {time.time() - t0:.2f} s after the page was asked for")
        canvas = devtools.evaluate("[Module.canvas.width, Module.canvas.height]")
        if tuple(canvas) != pixels:
            raise Failure(f"the canvas holds {canvas[0]}x{canvas[1]} pixels, not {pixels}")
        taken = play(devtools, console, script, dumps, dpr, shots)
        if a.frame_stats:
            # The figures of the whole road, as a hidden page prints them: the first line after
            # the call.
            console.pump()
            before = len(console.lines)
            devtools.evaluate("Module._inkvale_hidden()")
            road_stats, deadline = [], time.time() + 10
            while not road_stats and time.time() < deadline:
                time.sleep(0.05)
                console.pump()
                road_stats = [l for l in console.lines[before:]
                              if l.startswith("frame-stats:")][:1]

        # Reload: consent is kept, so the menu comes without the popup; the album is kept.
        devtools.evaluate("delete window.inkvaleStarted")  # so only the new page's start counts
        devtools.call("Page.reload")
        time.sleep(0.5)
        wait_started(devtools, console)
        time.sleep(1.5)
        screenshot(devtools, os.path.join(shots, "page-reload.png"))
        taken.append("reload.png")
        album = devtools.evaluate(
            "(() => { try { return FS.readdir('/data/Pictures/Inkvale')"
            ".filter(n => n.endsWith('.png')); } catch (e) { return []; } })()")
        console.pump()

        failures = []
        for name in taken:
            share = compare(os.path.join(shots, "page-" + name), os.path.join(work, name))
            if shots != work:
                shutil.copy(os.path.join(work, name), os.path.join(shots, "native-" + name))
            ok = share <= TOLERANCE[name]
            print(f"browser test: {name}: {share * 100:.2f} % of pixels differ from the native "
                  f"game (allowed {TOLERANCE[name] * 100:.1f} %)")
            if not ok:
                failures.append(f"{name} differs from the native game in {share * 100:.2f} % of "
                                "its pixels")
        if not album:
            failures.append("the album is empty after the reload")
        else:
            print(f"browser test: the album kept {len(album)} picture(s) across the reload")
        stats = road_stats if a.frame_stats else []
        if stats:
            print("browser test: page " + stats[-1])
        failures += console.errors
        if failures:
            raise Failure("; ".join(failures))
        print("browser test: passed")
        return 0
    except Failure as e:
        print(f"browser test: FAILED: {e}", file=sys.stderr)
        print(f"browser test: screenshots and the native run are in {work}", file=sys.stderr)
        work = None  # kept as evidence
        return 1
    finally:
        if devtools:
            devtools.close()
        if server:
            server.terminate()
            server.wait()
        if work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
