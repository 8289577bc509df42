#!/usr/bin/env python3
"""Opens published stage pages in headless Chromium, from file:// and from a loopback web server,
through the DevTools protocol on a pipe, and checks what a competitor would see: no console error,
no request outside the folder, the stage's texts in the page as text, a 3D view that draws.

browse.py TOOL DATA WORK [--shot PNG]: publishes the sample match and a match whose texts hold
markup and script, and checks every stage page of both; --shot keeps a picture of the first page."""
import base64, functools, http.server, json, os, queue, re, shutil, struct, subprocess, sys
import tempfile, threading, time, urllib.parse, zlib


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


class Browser:
    """Chromium driven over --remote-debugging-pipe (fd 3 in, fd 4 out, NUL-separated JSON)."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="mervanto-chromium-")
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()

        def plumb():
            a, b = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = ["chromium", "--headless=new", "--use-gl=angle", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "--window-size=1280,1600",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, preexec_fn=plumb, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.next_id = 0
        self.replies, self.events = {}, queue.Queue()
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self.from_chrome, 1 << 20)
            if not chunk:
                return
            pending += chunk
            while b"\0" in pending:
                raw, pending = pending.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self.cond:
                        self.replies[msg["id"]] = msg
                        self.cond.notify_all()
                else:
                    self.events.put(msg)

    def call(self, method, session=None, timeout=30, **params):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        os.write(self.to_chrome, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self.cond:
            while self.next_id not in self.replies:
                if not self.cond.wait(max(0.01, deadline - time.time())) and time.time() > deadline:
                    fail(method + ": no answer from chromium")
            reply = self.replies.pop(self.next_id)
        if "error" in reply:
            fail(method + ": " + json.dumps(reply["error"]))
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except SystemExit:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def png_pixels(data):
    """(width, height, rows of bytes per pixel) of an 8-bit RGB or RGBA PNG, not interlaced."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def colours(png):
    width, height, bpp, rows = png_pixels(png)
    return {row[i:i + 3] for row in rows for i in range(0, width * bpp, bpp)}


class Server:
    """The folder on a loopback web server, as a static host serves it."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def close(self):
        self.httpd.shutdown()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def open_page(browser, base, page, shot=None):
    """The page at base + page, loaded and drawn: its problems, texts and a 3D view picture."""
    target = browser.call("Target.createTarget", url="about:blank")["targetId"]
    session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.call(domain + ".enable", session)
    url = base + page
    browser.call("Page.navigate", session, url=url)
    problems, requests = [], []
    deadline, ready = time.time() + 60, False
    while time.time() < deadline and not ready:
        try:
            while True:
                ev = browser.events.get_nowait()
                if ev.get("sessionId") != session:
                    continue
                m, p = ev["method"], ev.get("params", {})
                if m == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert", "warning"):
                    problems.append("console %s: %s" % (p["type"], " ".join(str(a.get("value", a.get("description")))
                                                                        for a in p["args"])))
                elif m == "Runtime.exceptionThrown":
                    problems.append("exception: " + json.dumps(p["exceptionDetails"])[:400])
                elif m == "Log.entryAdded" and p["entry"]["level"] in ("error", "warning"):
                    problems.append("log: " + p["entry"]["text"])
                elif m == "Network.requestWillBeSent":
                    requests.append(p["request"]["url"])
                elif m == "Network.loadingFailed":
                    problems.append("load failed: %s %s" % (p.get("errorText"), p.get("blockedReason", "")))
                elif m == "Page.javascriptDialogOpening":
                    problems.append("a dialog opened: " + p["message"])
        except queue.Empty:
            pass
        state = browser.call("Runtime.evaluate", session, returnByValue=True,
                             expression="document.documentElement.getAttribute('data-view-ready')")
        ready = state["result"].get("value") == "1"
        if not ready:
            time.sleep(0.1)
    if not ready:
        problems.append("the 3D view did not draw in time")
    time.sleep(0.3)  # late console messages
    while not browser.events.empty():
        ev = browser.events.get()
        if ev.get("sessionId") == session and ev["method"] in ("Runtime.exceptionThrown", "Log.entryAdded") and \
                ev["params"].get("entry", {}).get("level", "error") == "error":
            problems.append(json.dumps(ev["params"])[:400])
    page_facts = browser.call("Runtime.evaluate", session, returnByValue=True, expression="""(() => {
        const text = id => { const e = document.getElementById(id); return e ? e.textContent : null; };
        const box = document.querySelector('#view canvas').getBoundingClientRect();
        return {name: text('stage-name'), instructions: text('instructions'), title: document.title,
                scripts: [...document.scripts].map(s => s.getAttribute('src')),
                inline: [...document.scripts].filter(s => !s.src).length,
                elements: [...document.querySelectorAll('main *, header *')].map(e => e.tagName.toLowerCase()),
                buttons: [...document.querySelectorAll('#view-buttons button')].map(b => b.textContent),
                texts: Number(document.documentElement.getAttribute('data-view-texts')),
                view: {x: box.left + scrollX, y: box.top + scrollY, width: box.width, height: box.height}};
    })()""")["result"]["value"]
    v = page_facts["view"]

    def view_picture():
        return base64.b64decode(browser.call("Page.captureScreenshot", session, format="png",
                                             captureBeyondViewport=True,
                                             clip={"x": v["x"], "y": v["y"], "width": v["width"],
                                                   "height": v["height"], "scale": 1})["data"])

    picture = view_picture()
    # The pointer over the view until it rests on a prop: its name shows beside it.
    label = ""
    browser.call("Runtime.evaluate", session, expression="document.getElementById('view').scrollIntoView()")
    top = browser.call("Runtime.evaluate", session, returnByValue=True,
                       expression="document.querySelector('#view canvas').getBoundingClientRect().top")
    top = top["result"]["value"]
    for k in range(1, 200):
        fx, fy = (k * 0.618034) % 1, (k * 0.754878) % 1  # spread over the view without a pattern
        browser.call("Input.dispatchMouseEvent", session, type="mouseMoved", x=v["x"] + v["width"] * fx,
                     y=top + v["height"] * fy)
        label = browser.call("Runtime.evaluate", session, returnByValue=True, expression=
                             "(t => t.hidden ? '' : t.textContent)(document.getElementById('view-tip'))")
        label = label["result"]["value"]
        if label:
            break
    page_facts["hover"] = label
    browser.call("Runtime.evaluate", session, expression="window.scrollTo(0, 0)")
    # The first shooter's view, as a competitor would press it: the picture must change.
    shooter = None
    if browser.call("Runtime.evaluate", session, returnByValue=True, expression="""(() => {
            const b = [...document.querySelectorAll('#view-buttons button')].find(b => b.textContent.startsWith('Shooter'));
            if (b) b.click();
            return !!b; })()""")["result"]["value"]:
        time.sleep(0.2)
        shooter = view_picture()
        if shot:
            with open(shot.replace(".png", "-shooter.png"), "wb") as f:
                f.write(shooter)
    if shot:
        whole = browser.call("Page.captureScreenshot", session, format="png", captureBeyondViewport=True,
                             clip={"x": 0, "y": 0, "width": 1280, "height": v["y"] + v["height"] + 160, "scale": 1})
        with open(shot, "wb") as f:
            f.write(base64.b64decode(whole["data"]))
    # Walking: Walk, then the up arrow held half a second carries the eye forward.
    browser.call("Runtime.evaluate", session, expression="""(() => {
        [...document.querySelectorAll('#view-buttons button')].find(b => b.textContent === 'Walk').click();
        document.querySelector('#view canvas').focus(); })()""")
    time.sleep(0.1)
    stood = view_picture()
    key = {"code": "ArrowUp", "key": "ArrowUp", "windowsVirtualKeyCode": 38}
    browser.call("Input.dispatchKeyEvent", session, type="keyDown", **key)
    time.sleep(0.5)
    browser.call("Input.dispatchKeyEvent", session, type="keyUp", **key)
    time.sleep(0.1)
    page_facts["walked"] = view_picture() != stood
    browser.call("Target.closeTarget", targetId=target)
    return problems, requests, page_facts, picture, shooter


def stage_texts(tool, data, files):
    dump = json.loads(subprocess.run([tool, "dump", "--install-dir", data] + files, check=True,
                                     capture_output=True, text=True).stdout)
    return [(s["StageName"], s["Instructions"], sum(p["ObjectName"] == "Shooting Box" for p in s["props"]))
            for s in dump["stages"]]


def publish(tool, data, files, out):
    run = subprocess.run([tool, "publish", "--install-dir", data] + files + [out], capture_output=True, text=True)
    if run.returncode != 0:
        fail("publish %s: exit %d\n%s" % (files, run.returncode, run.stderr))
    return json.loads(run.stdout)["stages"]


# Elements our own pages hold; anything else came from a text.
OUR_ELEMENTS = {"p", "a", "h1", "h2", "h3", "nav", "div", "figure", "img", "canvas", "button"}
OUR_SCRIPTS = ["three/three.min.js", "three/GLTFLoader.js", "three/OrbitControls.js", None, "viewer.js"]


def check_folder(browser, folder, texts, pages, shot=None):
    server = Server(folder)
    try:
        for (name, instructions, boxes), page in zip(texts, pages):
            for base in (urllib.parse.urljoin("file:", urllib.request.pathname2url(os.path.abspath(folder))) + "/",
                         server.base):
                where = base + page
                problems, requests, facts, picture, shooter = open_page(browser, base, page, shot)
                shot = None
                if problems:
                    fail(where + ":\n  " + "\n  ".join(problems))
                outside = [u for u in requests if not u.startswith(base)]
                if outside:
                    fail(where + ": requests outside the folder: %s" % outside)
                if name not in (facts["name"] or ""):
                    fail(where + ": stage name %r not in the heading %r" % (name, facts["name"]))
                if facts["instructions"] != (instructions.replace("\r", "") or None):
                    fail(where + ": instructions %r, expected %r" % (facts["instructions"], instructions))
                if facts["inline"] or [s for s, o in zip(facts["scripts"], OUR_SCRIPTS) if o and s != o] or \
                        len(facts["scripts"]) != len(OUR_SCRIPTS):
                    fail(where + ": scripts %s" % facts["scripts"])
                strange = set(facts["elements"]) - OUR_ELEMENTS
                if strange:
                    fail(where + ": elements from the texts: %s" % strange)
                if ["Shooter's view %d" % (k + 1) for k in range(boxes)] != [b for b in facts["buttons"] if b.startswith("Shooter")]:
                    fail(where + ": %d shooting boxes, buttons %s" % (boxes, facts["buttons"]))
                seen = colours(picture)
                if len(seen) < 16:
                    fail(where + ": the 3D view shows %d colours" % len(seen))
                if not facts["texts"]:
                    fail(where + ": the 3D view writes no target numbers")
                if not facts["walked"]:
                    fail(where + ": walking forward does not change the view")
                if not facts["hover"]:
                    fail(where + ": no prop's name shows under the pointer")
                if shooter is not None and (shooter == picture or len(colours(shooter)) < 16):
                    fail(where + ": the shooter's view does not show the stage from the box")
                print("ok %s (%d requests, %d colours, %r under the pointer)" % (where, len(requests), len(seen),
                                                                           facts["hover"]))
    finally:
        server.close()


def hostile_files(data, work):
    """The sample match with markup and script in every text a page shows."""
    text = open(os.path.join(data, "WinterLeague.mvm"), encoding="utf-8").read()
    evil = '<script>alert(1)</script>'
    text = re.sub(r"^Header Checksum:.*\n", "", text, flags=re.M)
    text = re.sub(r"^(MatchName: ).*$", r"\g<1>" + evil + " & Co", text, flags=re.M)
    text = re.sub(r"^(Stage: )([^,]*)", lambda m: m.group(1) + evil + " " + m.group(2), text, flags=re.M)
    markup = '<img src=x onerror="alert(2)"> <b>b</b> </p><script>alert(3)</script> \u2028 "quoted" '
    text = re.sub(r"^(\+?Instructions: ?)(.*)$", lambda m: m.group(1) + markup + m.group(2), text, flags=re.M)
    path = os.path.join(work, "Hostile.mvm")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def main():
    tool, data, work = sys.argv[1:4]
    shot = sys.argv[sys.argv.index("--shot") + 1] if "--shot" in sys.argv else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    browser = Browser()
    try:
        for files, folder in (([os.path.join(data, "WinterLeague.mvm")], "WinterLeague"),
                              ([hostile_files(data, work)], "Hostile")):
            out = os.path.join(work, folder)
            pages = publish(tool, data, files, out)
            texts = stage_texts(tool, data, files)
            if len(pages) != len(texts):
                fail("%d pages for %d stages" % (len(pages), len(texts)))
            if folder == "Hostile" and not any("<script>" in t[0] for t in texts):
                fail("the hostile match holds no markup")
            check_folder(browser, out, texts, pages, shot if folder == "WinterLeague" else None)
    finally:
        browser.close()


if __name__ == "__main__":
    import urllib.request
    main()
