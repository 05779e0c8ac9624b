"""The Windows zip: made by CPack from the build, it holds what a user needs
to unzip and double-click, every text in CR LF, programs that import only
DLLs Windows ships, and combsel answers at once on the SPACEBLK.DAT beside
it.
    zip_test.py BUILD_DIR ZIP_NAME CPACK OBJDUMP EMULATOR INVENTORIES PROGRAMS [PAGE]
PROGRAMS: the programs the zip holds, comma-separated.  PAGE: the web page
folder the build ships, when it ships one: the zip holds it in web/ as it
is."""
import os
import subprocess
import sys
import tempfile
import zipfile

build, name, cpack, objdump, emulator, inventories, programs = sys.argv[1:8]
programs = programs.split(",")
page = sys.argv[8] if len(sys.argv) > 8 else ""
page_files = {}
if page:
    for folder, _, files in os.walk(page):
        for f in files:
            with open(os.path.join(folder, f), "rb") as data:
                page_files["web/" + os.path.relpath(os.path.join(folder, f), page).replace(os.sep, "/")] = data.read()
top = name[:-len(".zip")] + "/"
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll", "advapi32.dll", "ws2_32.dll"}
SAMPLES = ["ANGLE11.DAT", "ANGLE16.DAT", "INCH81.DAT", "INCH81W.DAT", "METRIC103.DAT", "METRIC112.DAT", "METRIC87.DAT",
           "INCH81_CERT.csv", "METRIC87_CERT.csv"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as out:
    subprocess.run([cpack, "-G", "ZIP", "-B", out], cwd=build, check=True, stdout=subprocess.DEVNULL)
    path = os.path.join(out, name)
    with zipfile.ZipFile(path) as z:
        names = {n[len(top):] for n in z.namelist() if n.startswith(top) and not n.endswith("/")}
        want = ({"SPACEBLK.DAT", "README.txt"} | {"inventories/" + s for s in SAMPLES}
                | {p + ".exe" for p in programs} | {"manual/%s.html" % p for p in programs} | set(page_files))
        check(names == want, "contents: %s" % sorted(names ^ want))
        check(not page or "web/index.html" in page_files, "no web page in %s" % page)
        for f, data in page_files.items():
            check(f not in names or z.read(top + f) == data, "%s differs from the built page" % f)

        for text in ["SPACEBLK.DAT", "README.txt"] + ["inventories/" + s for s in SAMPLES]:
            data = z.read(top + text) if text in names else b""
            check(data and b"\n" not in data.replace(b"\r\n", b""), "%s: not CR LF text" % text)
        for sample in SAMPLES:
            with open(os.path.join(inventories, sample), "rb") as f:
                source = f.read()
            data = z.read(top + "inventories/" + sample) if "inventories/" + sample in names else b""
            # The certificates are saved as spreadsheets save CSV, in CR LF
            # already; the inventories are converted.
            check(data.replace(b"\r\n", b"\n") == source.replace(b"\r\n", b"\n"),
                  "%s differs from its source" % sample)
        if "SPACEBLK.DAT" in names:
            check(z.read(top + "SPACEBLK.DAT") == z.read(top + "inventories/INCH81.DAT"),
                  "SPACEBLK.DAT is not the 81-piece set")
        for page in programs:
            html = z.read(top + "manual/%s.html" % page) if "manual/%s.html" % page in names else b""
            check(b"<html" in html and page.upper().encode() in html, "manual/%s.html" % page)

        z.extractall(out)

    folder = os.path.join(out, top)
    for exe in (p + ".exe" for p in programs):
        dump = subprocess.run([objdump, "-p", os.path.join(folder, exe)], stdout=subprocess.PIPE,
                              text=True).stdout
        dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                if "DLL Name:" in line}
        check(dlls and dlls <= SYSTEM_DLLS, "%s imports %s" % (exe, sorted(dlls - SYSTEM_DLLS)))

    # Unzipped and started in its folder, as a double-click does (Enter
    # takes the default size).
    with tempfile.TemporaryFile() as answer:
        answer.write(b"\r\n")
        answer.seek(0)
        run = subprocess.run([emulator, os.path.join(folder, "combsel.exe")], cwd=folder,
                             stdin=answer, stdout=subprocess.PIPE, timeout=120)
    text = run.stdout.replace(b"\r\n", b"\n")
    check(b"number of blocks read from data file = 81\n" in text
          and text.endswith(b"\n0.1040\nTOTAL LENGTH = 0.1040\n"), "combsel in the unzipped folder: %r" % text)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
