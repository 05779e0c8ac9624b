"""The page in a real browser: headless Chromium driven through Selenium
(Debian chromium, chromium-driver and python3-selenium, for /usr/bin/python3).
The page is served from PAGE (build-web/page) by a local HTTP server on a
free port, or opened as a file.  Its downloads and messages are compared
with the native gagestack's (GAGESTACK) output for the same inventory,
options and sizes.  Controls are found by their accessible names, as a
person finds them by their labels."""
import json
import os
import random
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from web_harness import Server, start_browser

PAGE = os.path.abspath(os.environ.get("PAGE", "../build-web/page"))
# The native command the downloads are compared with: GAGESTACK when given
# (then it must be there), else the README's native build when it is there;
# without one those comparisons are skipped.
GAGESTACK = os.path.abspath(os.environ.get("GAGESTACK") or "../build/gagestack/gagestack")
if os.environ.get("GAGESTACK") and not os.access(GAGESTACK, os.X_OK):
    raise SystemExit("no native gagestack at %s" % GAGESTACK)
needs_native = unittest.skipUnless(os.access(GAGESTACK, os.X_OK), "no native gagestack at " + GAGESTACK)
INVENTORIES = os.path.abspath(os.environ.get("INVENTORIES", "../inventories"))

# The command's option for each of the page's option fields.
FLAGS = {"Most blocks": "-n", "Alternatives": "-a", "Tolerance": "-t", "Wear block": "-w", "Without": "--without",
         "Range": "--range", "Sine bar": "--sine", "Temperature": "--temperature", "Expansion": "--expansion"}
# The command's option for each of the page's checkboxes.
CHECKS = {"Together": "--together"}
OWN = "Your own"


def angle_set(text):
    """Whether the page gives an inventory --angle-blocks: its first line
    that is not blank is a comment beginning "Angle gage blocks"."""
    first = next((l for l in text.splitlines() if l.strip()), "")
    return re.match(r"\s*;\s*Angle gage blocks", first.lstrip("\ufeff")) is not None


def native(inventory, fields, sizes, *extra, on=None):
    """gagestack run as the page runs it: the inventory, a (name, text) pair,
    in a file of that name in the current folder (with `on`, a day
    YYYY-MM-DD, a certificate, read with --certificate and --on); with
    Together, the sizes' lines (groups) on standard input.  Returns (stdout,
    stderr lines as the page shows them: without the command's name)."""
    name, text = inventory
    args = ["--certificate=" + name, "--on=" + on] if on else ["-f", name]
    if angle_set(text):
        args.append("--angle-blocks")
    for label, value in fields.items():
        if value and label in FLAGS:
            args += [FLAGS[label], value]
        elif value and label in CHECKS:
            args.append(CHECKS[label])
    together = fields.get("Together")
    operands = [] if together else ["--"] + sizes.split()
    groups = "".join(l.strip() + "\n" for l in sizes.splitlines() if l.strip()) if together else ""
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, name), "w", newline="") as f:
            f.write(text)
        proc = subprocess.run([GAGESTACK] + args + list(extra) + operands, input=groups,
                              cwd=tmp, capture_output=True, text=True, timeout=120)
    # The page has no --help to point to.
    return proc.stdout, [l.replace("gagestack: ", "", 1) for l in proc.stderr.splitlines()
                         if not l.startswith("Try 'gagestack --help'")]


def shipped(name):
    with open(os.path.join(INVENTORIES, name), newline="") as f:
        return name, f.read()


class Page:
    """The page in one browser, reached through its controls' names."""

    def __init__(self, driver, downloads):
        self.driver = driver
        self.downloads = downloads

    def open(self, url):
        self.driver.get(url)
        self.wait_ready()

    def wait_ready(self, seconds=10):
        WebDriverWait(self.driver, seconds).until(lambda d: self.control("Find stacks").is_enabled())

    def control(self, name):
        """The control, button or region whose accessible name is `name`."""
        for e in self.driver.find_elements(By.CSS_SELECTOR, "select, textarea, input, button, section"):
            if e.accessible_name == name:
                return e
        raise AssertionError("no control named %r" % name)

    def set_text(self, name, text):
        # As typing would, in one go: an input event after the value.
        self.driver.execute_script(
            "arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));", self.control(name), text)

    def ask(self, inventory=None, own=None, fields=(), sizes="", button="Find stacks"):
        """Fills the form (a shipped set by its file name, or an own text) and
        presses `button`; waits for the answer."""
        if inventory is not None:
            Select(self.control("Block set")).select_by_value(inventory)
        if own is not None:
            Select(self.control("Block set")).select_by_visible_text(OWN)
            self.set_text("Inventory", own)
        fields = dict(fields)
        most = "20" if angle_set(self.control("Inventory").get_attribute("value")) else "5"
        for label in FLAGS:
            value = fields.get(label, most if label == "Most blocks" else "1" if label == "Alternatives" else "")
            if label == "Most blocks":
                Select(self.control(label)).select_by_visible_text(value)
            else:
                self.set_text(label, value)
        for label in CHECKS:
            box = self.control(label)
            if box.is_selected() != bool(fields.get(label)):
                box.click()
        self.set_text("Sizes", sizes)
        self.answered(lambda: self.control(button).click())

    def answered(self, action, seconds=20):
        """Does `action`, then waits until the page has answered."""
        region = self.control("Stacks")
        before = region.get_attribute("data-answered")
        action()
        WebDriverWait(self.driver, seconds).until(
            lambda d: region.get_attribute("data-answered") != before)

    def alert(self):
        return [p.text for p in self.driver.find_elements(By.CSS_SELECTOR, "[role=alert] p")]

    def lines(self):
        """The answers' lines as the page shows them."""
        return [e.text for e in self.driver.find_elements(By.CSS_SELECTOR, "#answers h2, #answers .line")]

    def download(self, button, name):
        path = os.path.join(self.downloads, name)
        for f in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, f))
        self.control(button).click()
        WebDriverWait(self.driver, 20).until(
            lambda d: os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(self.downloads)))
        with open(path, newline="") as f:
            return f.read()

    def drop(self, selector, name, data):
        """A file of `name` holding the bytes `data` dropped on the element
        `selector` finds."""
        self.driver.execute_script("""
            const files = new DataTransfer();
            files.items.add(new File([new Uint8Array(arguments[2])], arguments[1]));
            document.querySelector(arguments[0]).dispatchEvent(
                new DragEvent('drop', {dataTransfer: files, bubbles: true}));""", selector, name, list(data))

    def titles(self):
        """Each drawn stack's rectangles' titles."""
        return [[t.get_attribute("textContent") for t in svg.find_elements(By.CSS_SELECTOR, "rect > title")]
                for svg in self.driver.find_elements(By.CSS_SELECTOR, "#answers svg")]


class PageTest(unittest.TestCase):
    """One browser for the class, the page served over HTTP; each test starts
    from a page with nothing kept."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.downloads = os.path.join(cls.tmp, "downloads")
        os.mkdir(cls.downloads)
        cls.server = Server(PAGE)
        cls.driver = start_browser(os.path.join(cls.tmp, "profile"), cls.downloads)
        cls.page = Page(cls.driver, cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.driver.get(self.server.url)
        self.driver.execute_script("localStorage.clear()")
        self.page.open(self.server.url)


@needs_native
class SameAsTheCommand(PageTest):
    """The downloads are the command's output, byte for byte; the page shows
    the command's lines and messages."""

    OWN_TEXT = "; four blocks\r\n0.1\r\n0.5\r\n  0.3 ; worn\r\n0.2   checked 2026\r\nENDOFDATA\r\n7\r\n"
    CASES = [
        # inventory: a shipped set's file, or (name, text) of one's own
        ("INCH81.DAT", {}, "3.6742 0.35 8.2511 4.1001"),
        ("INCH81.DAT", {"Most blocks": "10", "Alternatives": "3"}, "8.2511 10.9999 0.0999 .5"),
        ("INCH81W.DAT", {"Wear block": "0.05", "Alternatives": "3", "Tolerance": "0.0001"}, "3.7742 1.2345"),
        ("METRIC87.DAT", {"Tolerance": "0.002", "Alternatives": "2"}, "41.257 12.3456 x 0 -3 100"),
        ("METRIC112.DAT", {"Most blocks": "3"}, "26.0005 123.4567"),
        (("Inventory", OWN_TEXT), {"Most blocks": "2", "Alternatives": "3"}, "0.6 1.1 0.35 +0.8"),
        (("Inventory", OWN_TEXT), {"Alternatives": "10001"}, "0.6"),
        ("INCH81.DAT", {"Wear block": "0.05"}, "1"),
        ("INCH81.DAT", {"Without": "0.1005,0.1002", "Most blocks": "4"}, "3.6742 0.1005 1.2345"),
        # Angles on a sine bar, good and bad, in each form.
        ("INCH81.DAT", {"Sine bar": "5"}, "12d30m15s 30 12\u00b030'15\" 45:0:0.5 95 x 0.0001 1"),
        ("INCH81.DAT", {"Sine bar": "5.000", "Alternatives": "2", "Tolerance": "0.0002"}, "12d30m 7.25"),
        ("METRIC87.DAT", {"Sine bar": "100", "Most blocks": "3"}, "30 12.5 1:2"),
        # Groups made together, a line each: shared blocks, one that cannot
        # be made, one with a bad size, one too big, angles.
        ("INCH81.DAT", {"Together": True},
         "1.25 1.25\n0.1001 0.1001 0.1001\n1 x 2\n  4.1   2.05  \n\n3.6742 0.35 8.2511\n" + "1 " * 11),
        (("Inventory", "0.05\n0.05\n0.05\n0.05\n1\n0.25\n0.3\n0.95\n"), {"Together": True, "Wear block": "0.05"},
         "1.35 1.35\n1.35 1.35 1.35\n1.35"),
        ("INCH81.DAT", {"Together": True, "Sine bar": "5", "Tolerance": "0.0001"}, "30 12d30m\n45 45 45\n91 1"),
        # Lengths at a temperature, alone and with the other modes.
        ("INCH81.DAT", {"Temperature": "25", "Alternatives": "2"}, "3.6742 1"),
        ("METRIC87.DAT", {"Temperature": "-5", "Expansion": "9.4", "Together": True}, "41.257 12.5\n100 100"),
        ("INCH81.DAT", {"Temperature": "18.5", "Expansion": "4.5", "Sine bar": "10"}, "45"),
        # Combinations the command refuses, in its words.
        ("INCH81.DAT", {"Together": True, "Alternatives": "3"}, "1 2"),
        ("INCH81.DAT", {"Expansion": "9.4"}, "1"),
        ("INCH81.DAT", {"Sine bar": "0"}, "30"),
        # Angle gage blocks: a shipped angle set, one's own, the options
        # they take in angles, and one they do not take.
        ("ANGLE16.DAT", {}, "12d30m15s 0 99d40m x 12:30:15 12\u00b030'15\""),
        ("ANGLE11.DAT", {"Tolerance": "30s", "Alternatives": "2", "Most blocks": "12"}, "12d30m15s 1d 99d40m"),
        (("Inventory", "; Angle gage blocks of our own\n15d\n3d\n30m\n20s\n5s\n"), {"Without": "5s"},
         "12d30m15s 12d30m20s"),
        ("ANGLE16.DAT", {"Wear block": "1d"}, "1d"),
        ("ANGLE16.DAT", {"Most blocks": "3"}, "1d 1s"),
    ]

    def test_downloads_lines_and_messages(self):
        for inventory, fields, sizes in self.CASES:
            with self.subTest(inventory=inventory[0] if isinstance(inventory, tuple) else inventory,
                              fields=fields, sizes=sizes):
                if isinstance(inventory, tuple):
                    self.page.ask(own=inventory[1], fields=fields, sizes=sizes)
                else:
                    self.page.ask(inventory=inventory, fields=fields, sizes=sizes)
                    inventory = shipped(inventory)
                text, messages = native(inventory, fields, sizes)
                self.assertEqual(self.page.alert(), messages)
                self.assertEqual(self.page.lines(), [l.strip() for l in text.splitlines()])
                if not text:
                    self.assertFalse(self.page.control("Download JSON").is_enabled())
                    continue
                self.assertEqual(self.page.download("Download JSON", "stacks.jsonl"),
                                 native(inventory, fields, sizes, "--json")[0])
                self.assertEqual(self.page.download("Download CSV", "stacks.csv"),
                                 native(inventory, fields, sizes, "--csv")[0])


@needs_native
class Certificates(PageTest):
    """A calibration certificate as the inventory: a sample, or a .csv
    dropped; its answers and downloads are the command's with
    --certificate and the browser's day as --on."""

    LAB = ("Serial;Nominal;Deviation_um;Uncertainty_um;Due\r\n"
           "A1;1;0,10;0,05;2099-01-01\r\nA2;1;-0,05;0,05;2099-01-01\r\nB1;0,5;0,20;;2099-01-01\r\n"
           "C1;2;-0,30;0,06;2000-01-01\r\nC2;2;0,12;0,06;2099-01-01\r\n\"D 1\";0,25;0;0,04;\r\n")
    CASES = [
        ("INCH81_CERT.csv", {}, "3.6742 0.35 8.2511 0.137 0.65"),
        ("INCH81_CERT.csv", {"Alternatives": "3", "Tolerance": "0.0001", "Temperature": "25"}, "1.2345"),
        ("INCH81_CERT.csv", {"Together": True, "Most blocks": "10"}, "1.25 1.25\n3.6742 0.35"),
        ("INCH81_CERT.csv", {"Sine bar": "5"}, "30 12d30m15s"),
        ("METRIC87_CERT.csv", {"Alternatives": "2"}, "58.765 12.345 x"),
        (("LAB.csv", LAB), {"Alternatives": "4"}, "1.5 3.25 2"),
        (("LAB.csv", LAB), {"Wear block": "1"}, "2.5"),
    ]

    def today(self):
        return self.driver.execute_script(
            "const d = new Date(); const two = (n) => String(n).padStart(2, '0');"
            "return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());")

    def test_downloads_lines_and_messages(self):
        for inventory, fields, sizes in self.CASES:
            with self.subTest(inventory=inventory[0] if isinstance(inventory, tuple) else inventory,
                              fields=fields, sizes=sizes):
                if isinstance(inventory, tuple):
                    name, text = inventory
                    self.page.drop("main", name, text.encode())
                    WebDriverWait(self.driver, 5).until(
                        lambda d: self.page.control("Inventory").get_attribute("value") == text.replace("\r\n", "\n"))
                    self.page.ask(fields=fields, sizes=sizes)
                else:
                    self.page.ask(inventory=inventory, fields=fields, sizes=sizes)
                    inventory = shipped(inventory)
                on = self.today()
                text, messages = native(inventory, fields, sizes, on=on)
                self.assertIn("calibrated", text)
                self.assertEqual(self.page.alert(), messages)
                self.assertEqual(self.page.lines(), [l.strip() for l in text.splitlines()])
                self.assertEqual(self.page.download("Download JSON", "stacks.jsonl"),
                                 native(inventory, fields, sizes, "--json", on=on)[0])
                self.assertEqual(self.page.download("Download CSV", "stacks.csv"),
                                 native(inventory, fields, sizes, "--csv", on=on)[0])

    def test_each_block_is_titled_with_its_serial_and_deviation(self):
        self.page.ask(inventory="INCH81_CERT.csv", sizes="3.6742")
        self.assertEqual(self.page.titles(), [[
            "3.0000 (#2231), deviation +1.2 uin", "0.4500 (#2245), deviation +0.8 uin",
            "0.1240 (#2262), deviation +1.5 uin", "0.1002 (#2208), deviation -0.4 uin"]])
        labels = self.driver.find_elements(By.CSS_SELECTOR, "#answers svg text")
        self.assertEqual({l.get_attribute("textContent") for l in labels}, {"3.0000", "0.4500", "0.1240", "0.1002"})
        self.assertIn("calibrated 3.6742031 in, +3.1 uin, U 4.2 uin", self.page.lines()[1])


class InventoryErrors(PageTest):
    def test_an_error_names_the_line(self):
        bad = "0.1\n0.2\n; a note\nabc\n0.3\n"
        self.page.ask(own=bad, sizes="0.3")
        self.assertEqual(self.page.alert(), ["Inventory:4: 'abc' does not begin with a length"])
        self.assertEqual(self.page.lines(), [])
        # An opened file is named by its name.
        path = os.path.join(self.tmp, "DRAWER2.DAT")
        with open(path, "w") as f:
            f.write("0.1\n-0.2\n")
        self.page.control("Open a file").send_keys(path)
        WebDriverWait(self.driver, 5).until(lambda d: self.page.control("Inventory").get_attribute("value") == "0.1\n-0.2\n")
        self.assertEqual(Select(self.page.control("Block set")).first_selected_option.text, OWN)
        self.page.answered(lambda: self.page.control("Find stacks").click())
        self.assertEqual(self.page.alert(), ["DRAWER2.DAT:2: length '-0.2' is not positive"])
        # So is a file dropped on the page.
        self.driver.execute_script("""
            const files = new DataTransfer();
            files.items.add(new File(['0.1\\n0.2 ; spare\\n.3x\\n'], 'DRAWER3.DAT'));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true}));""")
        WebDriverWait(self.driver, 5).until(
            lambda d: self.page.control("Inventory").get_attribute("value") == "0.1\n0.2 ; spare\n.3x\n")
        self.page.answered(lambda: self.page.control("Find stacks").click())
        self.assertEqual(self.page.alert(), ["DRAWER3.DAT:3: '.3x' does not begin with a length"])


@needs_native
class WhatTheSetMakes(PageTest):
    """The coverage view: the command's --coverage report, its downloads,
    and a chart whose columns hold every size of the range."""

    OWN_TEXT = "0.1\n0.2\n0.25\n0.4\n0.45\n"
    CASES = [
        ("INCH81.DAT", {"Most blocks": "5"}),
        # The options of sizes alone are not given to it.
        ("INCH81W.DAT", {"Most blocks": "4", "Wear block": "0.05", "Tolerance": "0.0001", "Alternatives": "3"}),
        (("Inventory", OWN_TEXT), {"Most blocks": "2"}),
        ("INCH81.DAT", {"Wear block": "0.3"}),
        ("INCH81.DAT", {"Without": "0.1005", "Range": "0.1:3"}),
        ("METRIC87.DAT", {"Range": "3:1"}),
        # Angle gage blocks: the angles of the range charted.
        ("ANGLE16.DAT", {}),
        ("ANGLE16.DAT", {"Most blocks": "6", "Without": "30s", "Range": "1d:2d"}),
    ]

    def test_report_downloads_and_chart(self):
        for inventory, fields in self.CASES:
            with self.subTest(inventory=inventory[0] if isinstance(inventory, tuple) else inventory, fields=fields):
                if isinstance(inventory, tuple):
                    self.page.ask(own=inventory[1], fields=fields, button="What this set makes")
                else:
                    self.page.ask(inventory=inventory, fields=fields, button="What this set makes")
                    inventory = shipped(inventory)
                given = {k: v for k, v in fields.items() if k in ("Most blocks", "Wear block", "Without", "Range")}
                text, messages = native(inventory, given, "", "--coverage")
                self.assertEqual(self.page.alert(), messages)
                reports = self.driver.find_elements(By.CSS_SELECTOR, "#answers pre")
                self.assertEqual([r.get_attribute("textContent") for r in reports], [text] if text else [])
                if not text:
                    continue
                report = json.loads(native(inventory, given, "", "--coverage", "--json")[0])
                self.assertEqual(self.page.download("Download JSON", "stacks.jsonl"),
                                 native(inventory, given, "", "--coverage", "--json")[0])
                self.assertEqual(self.page.download("Download CSV", "stacks.csv"),
                                 native(inventory, given, "", "--coverage", "--csv")[0])
                # Every size of the range in one column, by its fewest blocks.
                by_blocks = [0] * len(report["by_blocks"])
                not_made = 0
                titles = [t.get_attribute("textContent")
                          for t in self.driver.find_elements(By.CSS_SELECTOR, "#answers svg.chart g > title")]
                for title in titles:
                    for n, k in re.findall(r"([\d,]+) sizes? with (\d+) blocks?", title):
                        by_blocks[int(k) - 1] += int(n.replace(",", ""))
                    for n in re.findall(r"([\d,]+) sizes? not made", title):
                        not_made += int(n.replace(",", ""))
                self.assertEqual((by_blocks, not_made), (report["by_blocks"], report["not_made"]))
                self.assertLessEqual(len(titles), 600)
                gaps = self.driver.find_elements(By.CSS_SELECTOR, "#answers svg.chart rect.none")
                self.assertEqual(bool(gaps), report["not_made"] > 0)


class Drawing(PageTest):
    def test_rectangles_carry_the_lengths_as_the_text_writes_them(self):
        fields = {"Wear block": "0.05", "Alternatives": "3", "Tolerance": "0.0001"}
        self.page.ask(inventory="INCH81W.DAT", fields=fields, sizes="3.7742")
        wear = ["[0.0500]"]
        self.assertEqual(self.page.titles(), [
            wear + ["3.0000", "0.4500", "0.1240", "0.1002"] + wear,
            wear + ["3.0000", "0.4500", "0.1240", "0.1003"] + wear,
            wear + ["3.0000", "0.4500", "0.1240", "0.1001"] + wear])
        rects = self.driver.find_elements(By.CSS_SELECTOR, "#answers svg rect")
        fills = {r.get_attribute("textContent"): r.value_of_css_property("fill") for r in rects[:2]}
        self.assertNotEqual(fills["[0.0500]"], fills["3.0000"], "wear blocks in a colour of their own")

    def test_angles_and_groups_are_drawn_as_their_stacks(self):
        own = "0.05\n0.05\n0.05\n0.05\n1\n0.25\n0.3\n0.95\n"
        cases = [
            ({"inventory": "INCH81.DAT"}, {"Sine bar": "5"}, "12d30m15s",
             [["0.8500", "0.1320", "0.1006"]], []),
            ({"own": own}, {"Together": True, "Wear block": "0.05"}, "1.35 1.35\n1.35 1.35 1.35",
             [["[0.05]", "1.00", "0.25", "[0.05]"], ["[0.05]", "0.95", "0.30", "[0.05]"]], ["1.35", "1.35"]),
            ({"inventory": "INCH81.DAT"}, {"Together": True, "Sine bar": "5"}, "30 12d30m",
             [["2.0000", "0.5000"], ["0.8500", "0.1320", "0.1002"]],
             ["30: height 2.5000", "12d30m: height 1.0822"]),
        ]
        for inventory, fields, sizes, titles, heads in cases:
            with self.subTest(fields=fields, sizes=sizes):
                self.page.ask(fields=fields, sizes=sizes, **inventory)
                self.assertEqual(self.page.titles(), titles)
                # Each stack of a group headed by the size it makes.
                self.assertEqual([e.text for e in self.driver.find_elements(By.CSS_SELECTOR, "#answers .for")], heads)

    def test_angle_blocks_are_wedges_in_the_order_of_the_line(self):
        self.page.ask(inventory="ANGLE16.DAT", fields={"Alternatives": "2"}, sizes="12d30m15s 45d")
        wedges = [svg.find_elements(By.CSS_SELECTOR, "polygon")
                  for svg in self.driver.find_elements(By.CSS_SELECTOR, "#answers svg")]
        titles = [[w.get_attribute("textContent") for w in svg] for svg in wedges]
        self.assertEqual(titles, [["15d", "-3d", "30m", "20s", "-5s"], ["15d", "-3d", "30m", "30s", "-20s", "5s"],
                                  ["45d"], ["30d", "15d"]])
        # A turned block falls the other way, in a colour of its own.
        for svg in wedges:
            for w in svg:
                corners = [tuple(map(float, p.split(","))) for p in w.get_attribute("points").split()]
                left, right = corners[0][1] - corners[3][1], corners[1][1] - corners[2][1]
                turned = w.get_attribute("textContent").startswith("-")
                self.assertEqual(left > right, turned, w.get_attribute("textContent"))
                self.assertEqual(w.get_attribute("class"), "turned" if turned else "block")
        # Drawn in order of their angles, 5 seconds still a wedge to see.
        rise = {w.get_attribute("textContent").lstrip("-"): w.rect["height"] for w in wedges[0]}
        self.assertGreater(rise["5s"], 6)
        self.assertTrue(rise["15d"] > rise["3d"] > rise["30m"] > rise["20s"] > rise["5s"], rise)
        # Most blocks goes to 20 with angle blocks, back to 10 with lengths.
        most = Select(self.page.control("Most blocks"))
        self.assertEqual((most.first_selected_option.text, [o.text for o in most.options if o.is_enabled()][-1]),
                         ("20", "20"))
        Select(self.page.control("Block set")).select_by_value("INCH81.DAT")
        self.assertEqual((most.first_selected_option.text, [o.text for o in most.options if o.is_enabled()][-1]),
                         ("5", "10"))

    def test_each_drawing_is_named_a_drawing_of_its_line(self):
        self.page.ask(inventory="INCH81.DAT", fields={"Alternatives": "2"}, sizes="4.1001")
        lines = self.driver.find_elements(By.CSS_SELECTOR, "#answers .line")
        drawings = self.driver.find_elements(By.CSS_SELECTOR, "#answers svg")
        # As a screen reader gets it, blanks run together.
        self.assertEqual([d.accessible_name for d in drawings], [" ".join(("Drawing of " + l.text).split()) for l in lines])
        self.assertEqual([d.aria_role for d in drawings], ["image", "image"])

    def test_thin_blocks_show_and_widths_go_by_length(self):
        self.page.ask(inventory="INCH81.DAT", sizes="4.1001 1.35")
        self.assertEqual(self.page.titles(), [["4.0000", "0.1001"], ["1.0000", "0.3500"]])
        widths = [r.rect["width"] for r in self.driver.find_elements(By.CSS_SELECTOR, "#answers svg rect")]
        self.assertGreaterEqual(widths[1], 2)
        self.assertAlmostEqual(widths[2] / widths[3], 1 / 0.35, delta=0.05)

    def test_many_sizes_drawn_as_they_come_into_view(self):
        sizes = " ".join("%d.%04d" % divmod(1001 + 37 * i, 10000) for i in range(250))
        self.page.ask(inventory="INCH81.DAT", sizes=sizes)
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#answers h2")), 100)
        self.assertEqual(len(self.page.download("Download JSON", "stacks.jsonl").splitlines()), 250)
        for shown in (200, 250):
            self.driver.execute_script("document.getElementById('more').scrollIntoView()")
            WebDriverWait(self.driver, 5).until(
                lambda d: len(d.find_elements(By.CSS_SELECTOR, "#answers h2")) == shown)


class Working(PageTest):
    def start_long_search(self):
        """Starts a search of minutes; gives the Stacks region once it is busy."""
        # 100 lengths of nine decimals: beyond the table, ten thousand stacks
        # of a size take minutes.
        rng = random.Random(7)
        own = "".join("%d.%09d\n" % divmod(rng.randint(50000000, 25000000000), 10 ** 9) for _ in range(100))
        Select(self.page.control("Block set")).select_by_visible_text(OWN)
        self.page.set_text("Inventory", own)
        Select(self.page.control("Most blocks")).select_by_visible_text("10")
        self.page.set_text("Alternatives", "10000")
        self.page.set_text("Sizes", "100.000000001")
        region = self.page.control("Stacks")
        self.page.control("Find stacks").click()
        WebDriverWait(self.driver, 5).until(lambda d: region.get_attribute("aria-busy") == "true")
        return region

    def focus_is_usable(self):
        """Whether the keyboard's focus is on a control that can be used."""
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e !== null && e !== document.body && !e.disabled")

    def test_stop_ends_a_long_search_and_the_page_answers_again(self):
        region = self.start_long_search()
        time.sleep(2)
        self.assertEqual(region.get_attribute("aria-busy"), "true", "still working")
        self.assertFalse(self.page.control("Find stacks").is_enabled())
        stopped = time.monotonic()
        self.page.control("Stop").click()
        self.page.wait_ready(seconds=5)
        self.assertEqual(region.get_attribute("aria-busy"), "false")
        self.assertLess(time.monotonic() - stopped, 5)
        self.page.ask(inventory="INCH81.DAT", sizes="3.6742")
        self.assertEqual(self.page.lines(), ["3.6742", "3.0000 + 0.4500 + 0.1240 + 0.1002 = 3.6742  (4 blocks)"])

    def test_a_screen_reader_hears_the_start_and_the_end_and_keeps_its_place(self):
        # What the live regions say, as it is said.
        self.driver.execute_script("""
            window.said = [];
            for (const e of document.querySelectorAll('[aria-live], [role=status], [role=log]'))
              new MutationObserver(() => { if (e.textContent) window.said.push(e.textContent); })
                .observe(e, {childList: true, characterData: true, subtree: true});""")
        self.start_long_search()
        self.assertTrue(self.focus_is_usable(), "Find disabled while focused: the focus goes to Stop")
        WebDriverWait(self.driver, 5).until(lambda d: re.search(r"\d s$", d.find_element(By.ID, "status").text))
        time.sleep(1.2)
        self.page.control("Stop").click()
        self.page.wait_ready(seconds=5)
        self.assertEqual(self.driver.execute_script("return window.said"), ["Working…", "Stopped."])
        self.assertTrue(self.focus_is_usable(), "after Stop")
        self.page.ask(inventory="INCH81.DAT", sizes="3.6742")
        self.assertEqual(self.driver.execute_script("return window.said")[2:], ["Working…", "1 size answered."])
        self.assertTrue(self.focus_is_usable(), "after an answer")

    def test_ctrl_enter_in_sizes_finds_the_stacks(self):
        sizes = self.page.control("Sizes")
        sizes.send_keys("0.35\n0.6")
        self.page.answered(lambda: sizes.send_keys(Keys.CONTROL, Keys.ENTER))
        self.assertEqual(self.page.lines(), ["0.3500", "0.3500 = 0.3500  (1 block)",
                                             "0.6000", "0.6000 = 0.6000  (1 block)"])


class Kept(PageTest):
    def test_the_inventory_is_there_again_after_a_reload(self):
        own = "; drawer 2\n0.1001\n0.2\n0.2537\n"
        self.page.ask(own=own, sizes="0.3001")
        self.driver.refresh()
        self.page.wait_ready()
        self.assertEqual(Select(self.page.control("Block set")).first_selected_option.text, OWN)
        self.assertEqual(self.page.control("Inventory").get_attribute("value"), own)
        self.page.set_text("Sizes", "0.3538")
        self.page.answered(lambda: self.page.control("Find stacks").click())
        self.assertEqual(self.page.lines(), ["0.3538", "0.2537 + 0.1001 = 0.3538  (2 blocks)"])
        # A shipped set chosen is kept as that choice.
        Select(self.page.control("Block set")).select_by_value("METRIC87.DAT")
        self.driver.refresh()
        self.page.wait_ready()
        self.assertEqual(Select(self.page.control("Block set")).first_selected_option.get_attribute("value"),
                         "METRIC87.DAT")
        self.assertEqual(self.page.control("Inventory").get_attribute("value"), shipped("METRIC87.DAT")[1])


    def test_the_own_inventory_outlives_choosing_a_shipped_set(self):
        own = "; drawer 2\n0.1001\n0.2\n"
        Select(self.page.control("Block set")).select_by_visible_text(OWN)
        self.page.set_text("Inventory", own)
        for reload in (False, True):
            with self.subTest(reload=reload):
                Select(self.page.control("Block set")).select_by_value("METRIC87.DAT")
                if reload:
                    self.driver.refresh()
                    self.page.wait_ready()
                self.assertEqual(self.page.control("Inventory").get_attribute("value"), shipped("METRIC87.DAT")[1])
                Select(self.page.control("Block set")).select_by_visible_text(OWN)
                self.assertEqual(self.page.control("Inventory").get_attribute("value"), own)


class Files(PageTest):
    """Files opened or dropped are read as the command reads them (UTF-16
    by its byte order mark); a file dropped on Sizes is sizes."""

    def inventory(self):
        return self.page.control("Inventory").get_attribute("value")

    def test_a_file_dropped_on_sizes_goes_into_sizes(self):
        self.page.drop("#sizes", "SIZES.TXT", b"0.35\n4.1001\n")
        WebDriverWait(self.driver, 5).until(lambda d: self.page.control("Sizes").get_attribute("value") == "0.35\n4.1001\n")
        self.assertEqual(self.inventory(), shipped("INCH81.DAT")[1])
        self.assertEqual(Select(self.page.control("Block set")).first_selected_option.get_attribute("value"),
                         "INCH81.DAT")
        self.page.answered(lambda: self.page.control("Find stacks").click())
        self.assertEqual(self.page.lines(), ["0.3500", "0.3500 = 0.3500  (1 block)",
                                             "4.1001", "4.0000 + 0.1001 = 4.1001  (2 blocks)"])

    def test_utf16_files_are_read_as_their_text(self):
        text = "; drawer 3\r\n0.1\r\n0.25\r\n"
        shown = text.replace("\r\n", "\n")  # a text box's value has its lines ended by \n
        cases = [
            ("UTF-16 little-endian", b"\xff\xfe" + text.encode("utf-16-le")),
            ("UTF-16 big-endian", b"\xfe\xff" + text.encode("utf-16-be")),
            ("UTF-8 with a mark", b"\xef\xbb\xbf" + text.encode()),
        ]
        for form, data in cases:
            with self.subTest(form=form):
                self.page.set_text("Inventory", "")
                self.page.drop("main", "DRAWER3.DAT", data)
                WebDriverWait(self.driver, 5).until(lambda d: self.inventory() == shown)
                self.page.drop("#sizes", "SIZES.TXT", b"\xff\xfe" + "0.35\r\n".encode("utf-16-le"))
                WebDriverWait(self.driver, 5).until(
                    lambda d: self.page.control("Sizes").get_attribute("value") == "0.35\n")
                self.page.answered(lambda: self.page.control("Find stacks").click())
                self.assertEqual(self.page.alert(), [])
                self.assertEqual(self.page.lines(), ["0.35", "0.25 + 0.10 = 0.35  (2 blocks)"])


class ForHandsAndEyes(PageTest):
    NAMES = ["Block set", "Inventory", "Sizes", "Most blocks", "Alternatives", "Tolerance", "Wear block", "Without",
             "Range", "Sine bar", "Together", "Temperature", "Expansion",
             "Find stacks", "Stop", "What this set makes", "Download JSON", "Download CSV", "Print"]

    def test_every_control_has_a_visible_label(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                control = self.page.control(name)
                if control.tag_name != "button":
                    label = self.driver.find_element(By.CSS_SELECTOR, "label[for='%s']" % control.get_attribute("id"))
                    self.assertTrue(label.is_displayed())
                    self.assertEqual(label.text, name)
        self.assertEqual(self.page.control("Stacks").aria_role, "region")

    def test_a_phone_wide_screen_needs_no_sideways_scrolling(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.page.open(self.server.url)
            fields = {"Most blocks": "10", "Alternatives": "3", "Wear block": "0.05", "Tolerance": "0.0001"}
            self.page.ask(inventory="INCH81W.DAT", fields=fields, sizes="10.9999 3.7742")
            self.assertEqual(self.driver.execute_script("return window.innerWidth"), 360)
            self.assertLessEqual(self.driver.execute_script("return document.documentElement.scrollWidth"), 360)
            right = self.driver.execute_script(
                "return Math.max(...Array.from(document.querySelectorAll('body *'))"
                ".map(e => e.getBoundingClientRect().right))")
            self.assertLessEqual(right, 360)
            thinnest = min(r.rect["width"] for r in self.driver.find_elements(By.CSS_SELECTOR, "#answers svg rect"))
            self.assertGreaterEqual(thinnest, 1.99)
            self.page.answered(lambda: self.page.control("What this set makes").click())
            self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#answers svg.chart").is_displayed())
            self.assertLessEqual(self.driver.execute_script("return document.documentElement.scrollWidth"), 360)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_print_gives_the_sheet_without_buttons(self):
        self.page.ask(inventory="INCH81.DAT", sizes="3.6742")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            # Hidden controls have no accessible names: found by what they are.
            for control in self.driver.find_elements(By.CSS_SELECTOR, "button, textarea, select, input"):
                self.assertFalse(control.is_displayed(), control.get_attribute("id"))
            head = self.driver.find_element(By.ID, "sheet-head").text
            self.assertIn("Inventory: INCH81.DAT", head)
            self.assertIn("Sizes: 3.6742", head)
            self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#answers svg").is_displayed())
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


class Offline(unittest.TestCase):
    """Served once, the page opens and answers with the server gone; opened
    as a file, it answers without a server at all."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        downloads = os.path.join(self.tmp, "downloads")
        os.mkdir(downloads)
        self.driver = start_browser(os.path.join(self.tmp, "profile"), downloads)
        self.page = Page(self.driver, downloads)

    def tearDown(self):
        self.driver.quit()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def check_answers(self):
        self.page.ask(inventory="INCH81.DAT", fields={"Most blocks": "10"}, sizes="8.2511")
        self.assertEqual(self.page.lines(), [
            "8.2511", "4.0000 + 3.0000 + 1.0000 + 0.1010 + 0.1001 + 0.0500 = 8.2511  (6 blocks)"])

    def test_the_service_worker_serves_the_page_offline(self):
        server = Server(PAGE)
        try:
            self.page.open(server.url)
            WebDriverWait(self.driver, 10).until(
                lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
        finally:
            server.stop()
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", server.port), timeout=1)
        self.page.open(server.url)
        self.check_answers()
        self.assertEqual(self.page.download("Download JSON", "stacks.jsonl"),
                         '{"size": 8.2511, "stacks": [{"blocks": [4, 3, 1, 0.101, 0.1001, 0.05], '
                         '"total": 8.2511, "deviation": 0}]}\n')

    def test_opened_as_a_file(self):
        self.page.open("file://" + os.path.join(PAGE, "index.html"))
        self.check_answers()

    def copy_of_the_page(self):
        folder = os.path.join(self.tmp, "page")
        shutil.copytree(PAGE, folder)
        return folder

    def test_an_engine_that_cannot_start_is_said(self):
        # The WebAssembly in the engine broken (its version byte), as a
        # browser that cannot compile or hold it would see it.
        folder = self.copy_of_the_page()
        with open(os.path.join(folder, "engine.js")) as f:
            engine = f.read()
        self.assertIn("base64,AGFzbQEAAAA", engine)
        with open(os.path.join(folder, "engine.js"), "w") as f:
            f.write(engine.replace("base64,AGFzbQEAAAA", "base64,AGFzbREAAAA", 1))
        self.driver.get("file://" + os.path.join(folder, "index.html"))
        WebDriverWait(self.driver, 10).until(lambda d: self.page.alert())
        self.assertRegex(self.page.alert()[0], r"^The page could not start in this browser")
        self.assertFalse(self.page.control("Find stacks").is_enabled())

    def test_a_new_version_waits_for_the_user(self):
        folder = self.copy_of_the_page()
        server = Server(folder)
        try:
            self.page.open(server.url)
            WebDriverWait(self.driver, 10).until(
                lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
            old_title = self.driver.title
            # A new version published: its page and its service worker's version.
            with open(os.path.join(folder, "index.html")) as f:
                html = f.read()
            with open(os.path.join(folder, "index.html"), "w") as f:
                f.write(html.replace("<title>", "<title>New: "))
            with open(os.path.join(folder, "sw.js")) as f:
                sw = f.read()
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(re.sub(r"const VERSION = '(\w+)'", "const VERSION = 'new'", sw))
            notice = self.driver.find_element(By.ID, "update")
            self.assertFalse(notice.is_displayed())
            # Opened again, the page is still wholly the version it had, and
            # says that a new one is ready.
            for _ in range(2):
                self.page.open(server.url)
                WebDriverWait(self.driver, 10).until(
                    lambda d: d.find_element(By.ID, "update").is_displayed())
                self.assertEqual(self.driver.title, old_title)
            self.check_answers()
            self.page.control("Reload").click()
            WebDriverWait(self.driver, 10).until(lambda d: d.title == "New: " + old_title)
            self.page.wait_ready()
            self.assertFalse(self.driver.find_element(By.ID, "update").is_displayed())
            self.check_answers()
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main()
