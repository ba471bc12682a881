"""quarnel-batch's outputs, read exactly, and the batch runner itself."""
import os
import re
import subprocess
from pathlib import Path

import numpy as np

BATCH = os.environ.get("QUARNEL_BATCH", "quarnel-batch")

_HEX_REAL = re.compile(r"(-?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]\d+)")


def exact_hex(text):
    """A C %La text as (sign, odd significand or 0, exponent): nothing rounded."""
    if text.lstrip("-") in ("inf", "nan"):
        return (text.startswith("-"), text.lstrip("-"), 0)
    match = _HEX_REAL.fullmatch(text)
    assert match, f"not a %La value: {text}"
    sign, whole, fraction, exponent = match.groups()
    fraction = fraction or ""
    return _normalised(sign == "-", int(whole + fraction, 16), int(exponent) - 4 * len(fraction))


def exact_longdoubles(array):
    """The x87 80-bit values of a numpy.longdouble array, in the form of exact_hex."""
    assert np.finfo(np.longdouble).nmant == 63, "numpy.longdouble is not the x87 80-bit type here"
    words = np.ascontiguousarray(array, dtype=np.longdouble).reshape(-1).view(np.uint64).reshape(-1, 2)
    values = []
    for significand, top in zip(words[:, 0].tolist(), words[:, 1].tolist()):
        sign, biased = bool(top >> 15 & 1), top & 0x7FFF
        if biased == 0x7FFF:
            # The integer bit is explicit: infinity has no fraction bits.
            values.append((sign, "nan" if significand & (2**63 - 1) else "inf", 0))
        else:
            # Subnormals have the exponent of the smallest normal.
            values.append(_normalised(sign, significand, max(biased, 1) - 16383 - 63))
    return values


def _normalised(sign, significand, exponent):
    if significand == 0:
        return (sign, 0, 0)
    while significand % 2 == 0:
        significand //= 2
        exponent += 1
    return (sign, significand, exponent)


class Dump:
    """A --dump file: the step count and the cells as (rows, columns) arrays."""

    def __init__(self, path, columns, rows):
        lines = Path(path).read_text().splitlines()
        assert lines[0].startswith("steps ")
        self.steps = int(lines[0].split()[1])
        self.states, self.birth_steps, self.ages, self.gray_levels = (
            np.zeros((rows, columns), dtype=np.int32) for _ in range(4))
        self.potentials = []  # %La texts in scan order
        assert len(lines) == 1 + rows * columns
        for index, line in enumerate(lines[1:]):
            _, column, row, state, potential, birth, age, gray = line.split()
            column, row = int(column), int(row)
            assert (row, column) == divmod(index, columns), "the dump is not in scan order"
            self.states[row, column] = int(state)
            self.birth_steps[row, column] = int(birth)
            self.ages[row, column] = int(age)
            self.gray_levels[row, column] = int(gray)
            self.potentials.append(potential)


def read_trace(path):
    return [tuple(int(v) for v in line.split()[1:]) for line in Path(path).read_text().splitlines()]


def run_batch(folder, steps, options, outputs=("dump", "trace", "png")):
    """Runs quarnel-batch with the given options; returns (exit code, stderr, paths)."""
    paths = {name: folder / f"run.{name}" for name in outputs}
    command = [BATCH, "--steps", str(steps), *options]
    for name, path in paths.items():
        command += [f"--{name}", str(path)]
    done = subprocess.run(command, capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"})
    return done.returncode, done.stderr, paths
