"""Code run in a fresh interpreter that imports this quarnel, for what only a
process of its own shows: a fork, a signal, a hang (which fails at the
timeout)."""
import os
import signal
import subprocess
import sys
import time

TIMEOUT = 120


def _start(code):
    return subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})


def run_python(code):
    """What code prints; it must end well."""
    process = _start(code)
    out, errors = process.communicate(timeout=TIMEOUT)
    assert process.returncode == 0, errors
    return out


def interrupted(code):
    """What code prints after Ctrl+C, given 0.3 s after it printed "ready"."""
    process = _start(code)
    assert process.stdout.readline() == "ready\n", process.stderr.read()
    time.sleep(0.3)
    process.send_signal(signal.SIGINT)
    out, _ = process.communicate(timeout=TIMEOUT)
    return out
