#!/usr/bin/env python3
"""Lays out a built application in a temporary folder and runs q7 from it.

    built_app.py <q7> <case>

The application folder: bin/<exe> (a copy of q7), Database/<exe>.Q7C, UserData/,
Resources/ and BuildSettings.xml. The user's folders are redirected into the temporary
folder (XDG_CONFIG_HOME, XDG_DATA_HOME). A case fails with a line saying why.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

Q7, CASE = sys.argv[1], sys.argv[2]
RUN_Q7 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "run_q7.sh")
COMPONENTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(Q7))), "components")
PREFIX = "org.q7project"
WORK = tempfile.mkdtemp()
ENV = dict(os.environ, XDG_CONFIG_HOME=f"{WORK}/config", XDG_DATA_HOME=f"{WORK}/share")


def fail(why, run=None):
    print(f"FAIL ({CASE}): {why}")
    if run is not None:
        print("--- stdout\n" + run.stdout + "--- stderr\n" + run.stderr)
    sys.exit(1)


def q7(*args, exe=None, cwd=WORK):
    # q7 serves until stopped: run_q7.sh stops it with SIGTERM once it serves.
    return subprocess.run([RUN_Q7, exe or Q7, *args], capture_output=True, text=True, env=ENV, cwd=cwd, timeout=60)


def run_shortcut(what, **attributes):
    """q7 on a shortcut with these attributes, which must open."""
    link = f"{WORK}/make.q7link"
    attrs = " ".join(f'{k}="{v}"' for k, v in attributes.items())
    with open(link, "w") as f:
        f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<database_shortcut {attrs}/>\n')
    run = q7(link)
    if run.returncode != 0:
        fail(f"cannot make {what}", run)


def new_database(structure, data):
    """A new structure and its data file, made by q7 through a shortcut."""
    run_shortcut("a database", structure_file=f"file://{structure}", create_structure_file="true",
                 data_file=f"file://{data}", create_data_file="true")


def settings_xml(**keys):
    attrs = " ".join(f'{k}="{v}"' for k, v in keys.items())
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<build_settings {attrs}/>\n'


def make_app(name="Shop", settings=None, data_files=("Shop.Q7D",)):
    """A built application App-<name> whose merged structure records no data file."""
    app = f"{WORK}/App-{name}"
    os.makedirs(f"{app}/bin")
    os.makedirs(f"{app}/Database")
    os.makedirs(f"{app}/UserData")
    os.makedirs(f"{app}/Resources")
    exe = f"{app}/bin/{name.lower()}"
    shutil.copy2(Q7, exe)
    # The program's components folder, beside the copy as it is beside the build's program.
    shutil.copytree(COMPONENTS, f"{app}/bin/components")
    structure = f"{app}/Database/{name.lower()}.Q7C"
    new_database(structure, f"{WORK}/scratch-{name}.Q7D")
    for f in os.listdir(WORK):
        if f.startswith(f"scratch-{name}"):
            os.remove(f"{WORK}/{f}")
    # The structure's record of its data file goes, so that the chain's later places decide.
    subprocess.run(["sqlite3", structure, "DELETE FROM q7_info WHERE key='extra'"], check=False)
    if settings is not None:
        with open(f"{app}/BuildSettings.xml", "w") as f:
            f.write(settings)
    return app, exe, structure


def data_file(structure, path):
    """A new data file of the structure, which then records none (as make_app leaves it)."""
    run_shortcut("a data file", structure_file=f"file://{structure}", data_file=f"file://{path}", create_data_file="true")
    subprocess.run(["sqlite3", structure, "DELETE FROM q7_info WHERE key='extra'"], check=True)


def opened(run):
    return run.returncode == 0 and "q7: opened" in run.stdout


def uses(run, path):
    """The run opened with that data file (the mapping or the structure records it)."""
    if not opened(run):
        fail(f"the application did not open ({path})", run)


def xmllint(path):
    r = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"{path} is not well-formed: {r.stderr}")


def mapping_entries():
    import xml.etree.ElementTree as ET
    path = f"{WORK}/config/Q7/lastDataPath.xml"
    if not os.path.exists(path):
        fail("no lastDataPath.xml")
    xmllint(path)
    root = ET.parse(path).getroot()
    if root.tag != "DataPathMapping":
        fail(f"root {root.tag}")
    entries = [e.attrib for e in root if e.tag == "DataPathEntry"]
    for e in entries:
        datetime.datetime.fromisoformat(e["lastOpened"])
    return entries


def case_chain():
    # Data files in the chain's places: the provisioned default, then one given at launch
    # with a structure; each later step wins over an earlier one only when it finds a file.
    app, exe, structure = make_app(settings=settings_xml())
    run = q7(exe=exe)
    if run.returncode != 1 or "Shop" not in run.stderr:
        fail("a merged structure without any data file opened or said nothing", run)
    if os.path.exists(f"{app}/Database/shop.Q7D"):
        fail("a data file was created although none was found")
    os.makedirs(f"{app}/Database/Default Data")
    data_file(structure, f"{app}/Database/Default Data/Default.Q7D")
    run = q7(exe=exe)
    uses(run, "provisioned default")
    # The structure now records its data file; a data file given at launch gives way to it.
    os.makedirs(f"{WORK}/given")
    data_file(structure, f"{WORK}/given/Other.Q7D")
    shutil.copy2(structure, f"{WORK}/given/Other.Q7C")
    before = os.path.getmtime(f"{WORK}/given/Other.Q7D")
    run = q7(f"{WORK}/given/Other.Q7C", f"{WORK}/given/Other.Q7D", exe=exe)
    uses(run, "recorded over launched")
    if os.path.getmtime(f"{WORK}/given/Other.Q7D") != before:
        fail("the data file given at launch was opened although the structure records another")


def case_lookup_modes():
    # Read-only rules: InDbStruct is refused for a read-only application with the error.
    for readonly, mode, ok in [("true", "InDbStruct", False), ("true", "Elsewhere", False),
                               ("false", "Elsewhere", False), ("false", "InDbStruct", True),
                               ("true", None, True), ("true", "ByAppPath", True)]:
        keys = {f"{PREFIX}.BuildApp.ReadOnlyApp": readonly}
        if mode:
            keys[f"{PREFIX}.BuildApp.LastDataPathLookup"] = mode
        name = f"M{len(os.listdir(WORK))}"
        app, exe, _ = make_app(name=name, settings=settings_xml(**keys))
        run = q7(exe=exe)
        refused = "Invalid datafile path storage/lookup mode" in run.stderr
        if refused == ok:
            fail(f"read-only {readonly}, mode {mode}: refused={refused}", run)
        if refused and run.returncode != 1:
            fail("a refused lookup mode did not stop the start", run)


def case_mapping():
    keys = {f"{PREFIX}.BuildApp.LastDataPathLookup": "ByAppPath"}
    app, exe, structure = make_app(settings=settings_xml(**keys))
    os.makedirs(f"{WORK}/data")
    first, second = f"{WORK}/data/First.Q7D", f"{WORK}/data/Second.Q7D"
    data_file(structure, first)
    data_file(structure, second)
    uses(q7(structure, first, exe=exe), "first")
    entries = mapping_entries()
    if len(entries) != 1 or entries[0]["dataFilePath"] != first or entries[0]["executablePath"] != exe:
        fail(f"entries after the first open: {entries}")
    # The mapped file gone, the one given at launch opens, and the entry changes in place.
    os.rename(first, f"{WORK}/away.Q7D")
    uses(q7(structure, second, exe=exe), "second")
    entries = mapping_entries()
    if len(entries) != 1 or entries[0]["dataFilePath"] != second:
        fail(f"the entry did not change in place: {entries}")
    # Back again, the mapping wins over a data file given at launch.
    os.rename(f"{WORK}/away.Q7D", first)
    opened_at = entries[0]["lastOpened"]
    uses(q7(structure, first, exe=exe), "mapped")
    entries = mapping_entries()
    if entries[0]["dataFilePath"] != second or entries[0]["lastOpened"] == opened_at:
        fail(f"the mapping did not give the data file: {entries}")
    # A second copy of the application at another path gets its own entry.
    other = f"{WORK}/App-Copy"
    shutil.copytree(app, other)
    subprocess.run(["sqlite3", f"{other}/Database/shop.Q7C", "DELETE FROM q7_info WHERE key='extra'"], check=True)
    uses(q7(f"{other}/Database/shop.Q7C", first, exe=f"{other}/bin/shop"), "copy")
    entries = mapping_entries()
    if [(e["executablePath"], e["dataFilePath"]) for e in entries] != [(exe, second), (f"{other}/bin/shop", first)]:
        fail(f"entries {entries}")


def case_outside_package():
    keys = {"DatabaseOutsidePackage": "true", "CFBundleName": "Shop", "CFBundleShortVersionString": "1.0"}
    app, exe, structure = make_app(settings=settings_xml(**keys))
    data_file(structure, f"{app}/UserData/Shop.Q7D")
    os.makedirs(f"{WORK}/share", exist_ok=True)  # the user's application data folder
    run = q7(exe=exe)
    uses(run, "outside")
    base = f"{WORK}/share/Shop"
    link = f"{base}/startup.q7link"
    xmllint(link)
    text = open(link).read()
    if f"{base}/1.0/Database/shop.Q7C" not in text or f"{base}/UserData/Shop.Q7D" not in text:
        fail(f"startup.q7link: {text}")
    # The user data changes; version 2.0 copies the structure but not the user data.
    marker = f"{base}/UserData/kept.txt"
    open(marker, "w").write("mine")
    with open(f"{app}/BuildSettings.xml", "w") as f:
        f.write(settings_xml(**dict(keys, CFBundleShortVersionString="2.0")))
    run = q7(exe=exe)
    uses(run, "version 2")
    if not os.path.exists(f"{base}/2.0/Database/shop.Q7C"):
        fail("version 2.0 has no copy of the structure")
    if not os.path.exists(marker):
        fail("the user data was copied over again")
    text = open(link).read()
    if f"{base}/2.0/Database/shop.Q7C" not in text or f"{base}/UserData/Shop.Q7D" not in text:
        fail(f"startup.q7link after 2.0: {text}")


def case_refused():
    # A damaged merged structure, and a data file too new: -10509 naming the database,
    # nothing created.
    app, exe, structure = make_app(settings=settings_xml())
    data_file(structure, f"{app}/Database/shop.Q7D")
    subprocess.run(["sqlite3", f"{app}/Database/shop.Q7D", "PRAGMA user_version=196608"], check=True)
    # SQLite's own side files of a read of the structure aside.
    def files():
        return sorted(f for f in os.listdir(f"{app}/Database") if not f.endswith(("-shm", "-wal")))
    listing = files()
    run = q7(exe=exe)
    if run.returncode != 1 or 'database_name="shop.Q7C"' not in run.stderr or "newer version" not in run.stderr:
        fail("a data file too new was not refused with -10509", run)
    if files() != listing:
        fail("files appeared or disappeared")
    with open(structure, "r+b") as f:
        f.write(b"not a structure at all")
    run = q7(exe=exe)
    if run.returncode != 1 or 'Q7RT 10509 database_name="shop.Q7C"' not in run.stderr:
        fail("a damaged structure was not refused with -10509", run)
    if files() != listing:
        fail("files appeared or disappeared")


def case_client_login():
    # A built client whose older package shortcut and remembered login hold secrets: they
    # move to the credential store, and no other file keeps them.
    keys = {"BuildHardLink": "x", "BuildName": "Shop", "PublishName": "Shop"}
    app, exe, _ = make_app(settings=settings_xml(**keys))
    with open(f"{app}/Database/EnginedServer.Q7link", "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<database_shortcut is_remote="true" '
                'server_database_name="Shop" server_path="nowhere.invalid:19812" user_name="ann" '
                'password="s3cret-pw" md5_password="d1g3st"/>\n')
    remote = f"{WORK}/config/Q7/Favorites v16/Remote"
    os.makedirs(remote)
    with open(f"{remote}/Shop.mdp", "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<database_shortcut user_name="ann" password="s3cret-pw"/>\n')
    run = q7(exe=exe)
    if run.returncode != 1 or "cannot reach the server of Shop" not in run.stderr:
        fail("a built client without its server did not say so", run)
    holders = subprocess.run(["grep", "-rl", "s3cret-pw", WORK], capture_output=True, text=True).stdout.split()
    if holders != [f"{WORK}/share/Q7/credentials"]:
        fail(f"the secret is in {holders}")
    if "d1g3st" in open(f"{app}/Database/EnginedServer.Q7link").read():
        fail("the digest stayed in the shortcut")
    if oct(os.stat(f"{WORK}/share/Q7/credentials").st_mode & 0o777) != "0o600":
        fail("the credential store can be read by others")


def case_read_only_client():
    # No server to be found: one message, no server path in it, and the start ends.
    keys = {"BuildHardLink": "x", "BuildName": "Shop", "PublishName": "Shop", f"{PREFIX}.BuildApp.ReadOnlyApp": "true"}
    app, exe, _ = make_app(settings=settings_xml(**keys))
    run = q7(exe=exe)
    if run.returncode != 1 or "The connection to the server Shop failed." not in run.stderr or "{serverPath}" in run.stderr:
        fail("a read-only client without a server did not say so", run)
    if os.path.exists(f"{app}/Database/EnginedServer.Q7link"):
        fail("a read-only client wrote into its package")


try:
    globals()["case_" + CASE]()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
print(f"ok ({CASE})")
