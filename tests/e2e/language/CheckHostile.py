#!/usr/bin/env python3
"""Runs the method runner on a hostile method text and expects a clear error, early.

  CheckHostile.py RUNNER PREFIX PIECE COUNT SUFFIX EXIT PATTERN

The text is PREFIX, then PIECE COUNT times, then SUFFIX ("\\n" ends a line). The runner
must end with exit code EXIT and a message matching PATTERN (on the error output when it
refuses the file, on the output when the method ends on an error), within the time and
memory below: a size that can be known is checked before anything is allocated for it.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

SECONDS = 20
MEGABYTES = 400  # a sanitized build's own overhead included

runner, prefix, piece, count, suffix, want_exit, pattern = sys.argv[1:8]
decode = lambda s: s.encode().decode("unicode_escape")
text = decode(prefix) + decode(piece) * int(count) + decode(suffix)

with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "Hostile.q7m")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    start = time.monotonic()
    child = subprocess.Popen([runner, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = child.communicate(timeout=SECONDS)
    except subprocess.TimeoutExpired:
        child.kill()
        sys.exit(f"still running after {SECONDS} s")
    elapsed = time.monotonic() - start
    # The child has been reaped: its peak resident size is the largest of the children's.
    import resource
    peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024

message = (err if int(want_exit) == 2 else out).decode("utf-8", "replace")
failures = []
if child.returncode != int(want_exit):
    failures.append(f"exit code {child.returncode}, expected {want_exit}")
if not re.search(pattern, message):
    failures.append(f"message does not match '{pattern}'")
if peak_mb > MEGABYTES:
    failures.append(f"{peak_mb:.0f} MB at the peak, at most {MEGABYTES}")
if len(err) > 1000:
    failures.append(f"{len(err)} bytes on the error output: a message is one short line")
print(f"{elapsed:.2f} s, {peak_mb:.0f} MB")
if failures:
    print("\n".join(failures))
    print("stdout:", out[:2000].decode("utf-8", "replace"))
    print("stderr:", err[:2000].decode("utf-8", "replace"))
    sys.exit(1)
