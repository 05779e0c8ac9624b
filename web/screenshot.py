"""The README's screenshot of the page answering a size: the 81-piece set
with its two wear blocks, three alternatives within a ten-thousandth.
    /usr/bin/python3 web/screenshot.py [PAGE_DIR [PNG]]
(default build-web/page and web/screenshot.png).  Needs Debian's chromium,
chromium-driver and python3-selenium."""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

from web_harness import Server, start_browser  # noqa: E402

PAGE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-web", "page"))
PNG = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "screenshot.png"))


def main():
    server = Server(PAGE)
    with tempfile.TemporaryDirectory() as tmp:
        driver = start_browser(tmp, width=1100, height=1000)
        try:
            driver.get(server.url)
            WebDriverWait(driver, 10).until(lambda d: d.find_element("id", "find").is_enabled())
            Select(driver.find_element("id", "set")).select_by_value("INCH81W.DAT")
            for control, value in [("alternatives", "3"), ("tolerance", "0.0001"), ("wear", "0.05"),
                                   ("sizes", "3.7742 8.2511")]:
                driver.find_element("id", control).clear()
                driver.find_element("id", control).send_keys(value)
            Select(driver.find_element("id", "max-blocks")).select_by_visible_text("10")
            driver.find_element("id", "find").click()
            WebDriverWait(driver, 10).until(lambda d: d.find_elements("css selector", "#answers svg"))
            driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
            driver.save_screenshot(PNG)
        finally:
            driver.quit()
            server.stop()
    print(PNG)


if __name__ == "__main__":
    main()
