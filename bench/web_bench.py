"""The page's speed in headless Chromium (not a test: figures for the
README), served from build-web/page over a local HTTP server:
- ready: from the start of loading the page to the engine ready to answer
  (WebAssembly compiled, the shipped set read and shown);
- one size on the 81-piece set with -n 10: from Find stacks to the answer
  drawn (the next frame after it is in the page);
- 10,000 sizes pasted at once: the same, and the longest the page's own
  thread was busy without a break meanwhile (the page answers input
  between such stretches);
- What this set makes on the 81-piece set with -n 10: from the click to
  the report and its chart drawn;
- Stop during a search of minutes: from the click to a new engine ready.
    /usr/bin/python3 bench/web_bench.py [PAGE_DIR]      RUNS=n (default 10)
Needs Debian's chromium, chromium-driver and python3-selenium."""
import os
import random
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from web_harness import Server, start_browser  # noqa: E402

PAGE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-web", "page"))
RUNS = int(os.environ.get("RUNS", "10"))

# Asks the page with the form as it stands, and calls back with the time
# from the click to the frame after the answer, and the longest task of the
# page's thread meanwhile (Long Tasks: those of 50 ms and more).
ASK = """
const done = arguments[arguments.length - 1];
const region = document.getElementById('stacks');
let longest = 0;
const watch = new PerformanceObserver((list) => {
  for (const e of list.getEntries()) longest = Math.max(longest, e.duration);
});
watch.observe({entryTypes: ['longtask']});
region.addEventListener('gagestack:answered', (event) => {
  requestAnimationFrame(() => setTimeout(() => {
    const took = performance.now() - start;
    watch.disconnect();
    done([took, longest, document.querySelectorAll('#answers svg').length, event.detail.took]);
  }, 0));
}, {once: true});
const start = performance.now();
document.getElementById('find').click();
"""

# Types the sizes and the most blocks, and calls back when the page has
# laid the text out and drawn it (laying out 10,000 lines in the field is
# the field's own work, not the answer's).
SET_SIZES = """
const done = arguments[arguments.length - 1];
const box = document.getElementById('sizes');
box.value = arguments[0];
document.getElementById('max-blocks').value = arguments[1];
box.offsetHeight;
requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0)));
"""

STOP = """
const set = document.getElementById('set');
set.value = '';
set.dispatchEvent(new Event('change'));
const box = document.getElementById('inventory');
box.value = arguments[0];
box.dispatchEvent(new Event('input'));
document.getElementById('max-blocks').value = '10';
document.getElementById('alternatives').value = '10000';
document.getElementById('sizes').value = '100.000000001';
document.getElementById('find').click();
"""

# A second into the search, Stop; calls back with the time until the new
# engine is ready.
STOPPED = """
const done = arguments[arguments.length - 1];
setTimeout(() => {
  const before = performance.getEntriesByName('gagestack-ready').length;
  const start = performance.now();
  document.getElementById('stop').click();
  const wait = () => performance.getEntriesByName('gagestack-ready').length > before
      ? done(performance.now() - start) : setTimeout(wait, 2);
  wait();
}, 1000);
"""


def summary(values):
    return "median %.1f, min %.1f, max %.1f" % (statistics.median(values), min(values), max(values))


def main():
    server = Server(PAGE)
    with tempfile.TemporaryDirectory() as tmp:
        driver = start_browser(tmp)
        driver.set_script_timeout(120)
        driver.get(server.url)
        driver.execute_script("localStorage.clear()")
        try:
            ready = []
            for _ in range(RUNS):
                driver.get(server.url)
                driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    const wait = () => performance.getEntriesByName('gagestack-ready').length
                        ? done() : setTimeout(wait, 5);
                    wait();""")
                ready.append(driver.execute_script(
                    "return performance.getEntriesByName('gagestack-ready')[0].startTime"))
            print("page ready to answer (ms): %s" % summary(ready))

            for size in ["3.6742", "8.2511", "10.9999", "0.1001"]:
                times, runs = [], []
                for _ in range(RUNS):
                    driver.execute_async_script(SET_SIZES, size, "10")
                    took, _, _, engine = driver.execute_async_script(ASK)
                    times.append(took)
                    runs.append(engine)
                print("one size %s, 81-piece set, -n 10, answered and drawn (ms): %s" % (size, summary(times)))
                for f in runs[0]:
                    print("  of which the engine's %s run (ms): %s" % (f, summary([r[f] for r in runs])))

            # Spread over the set's range (0.2 to 14.2), in an order of no pattern.
            sizes = "\n".join("%d.%04d" % divmod(2000 + (i * 7919) % 140000, 10000) for i in range(10000))
            times, longest = [], []
            for _ in range(max(3, RUNS // 2)):
                driver.execute_async_script(SET_SIZES, sizes, "10")
                took, busy, drawn, _ = driver.execute_async_script(ASK)
                times.append(took)
                longest.append(busy)
            print("10,000 sizes, 81-piece set, -n 10, answered and the first %d drawn (ms): %s"
                  % (drawn, summary(times)))
            print("  the page's longest busy stretch meanwhile (ms; 0: none of 50 ms or more): %s"
                  % summary(longest))

            # What this set makes: the report and the chart of 149,001 sizes.
            times = []
            for _ in range(max(3, RUNS // 2)):
                driver.execute_async_script(SET_SIZES, "", "10")
                times.append(driver.execute_async_script(ASK.replace("'find'", "'coverage'"))[0])
            print("What this set makes, 81-piece set, -n 10, report and chart drawn (ms): %s" % summary(times))

            # Stop: a search of minutes (ten thousand stacks from 100 lengths
            # of nine decimals), stopped after a second, to the page ready
            # again.
            rng = random.Random(7)
            own = "".join("%d.%09d\n" % divmod(rng.randint(50000000, 25000000000), 10 ** 9) for _ in range(100))
            stops = []
            for _ in range(max(3, RUNS // 2)):
                driver.execute_script(STOP, own)
                stops.append(driver.execute_async_script(STOPPED))
            print("Stop on a long search, to the page ready again (ms): %s" % summary(stops))
        finally:
            driver.quit()
            server.stop()


if __name__ == "__main__":
    main()
