"""What the end-to-end tests of the buffer commands share: the real
tavolix-cli (its path in TAVOLIX_CLI, as ctest passes it), run as a user runs
it, and the texts it answers with read back into numbers."""

import json
import os
import subprocess
from fractions import Fraction

import numpy as np
import pytest


class Cli:
    def __init__(self, path):
        self.path = path

    def run(self, *args, stdin=b"", status=0):
        """The program's output for these arguments (bytes in, bytes out);
        fails the test unless it exits with `status`."""
        done = subprocess.run([self.path, *map(str, args)], input=stdin, capture_output=True, timeout=120)
        if status is not None and done.returncode != status:
            pytest.fail(f"tavolix-cli {' '.join(map(str, args))}: exit {done.returncode}, not {status}\n"
                        f"{done.stderr.decode(errors='replace')}")
        return done

    def json(self, *args, stdin=b""):
        return json.loads(self.run(*args, stdin=stdin).stdout)

    def rows(self, *args, stdin=b""):
        """The JSON lines of a dump."""
        return [json.loads(line) for line in self.run(*args, stdin=stdin).stdout.splitlines()]


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("TAVOLIX_CLI")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("TAVOLIX_CLI must name the tavolix-cli to test (ctest sets it)")
    return Cli(path)


def bits_of(array):
    """The stored codes of an array's elements, as Python ints, in memory order."""
    a = np.ravel(array, order="A")
    if a.dtype.byteorder == ">":
        a = a.byteswap().view(a.dtype.newbyteorder("<"))
    return [int(b) for b in a.view(f"u{a.dtype.itemsize}").astype(np.uint64)]


def reads_back(text, dtype, bits):
    """Whether a shortest text, read as Python reads a float and stored in
    `dtype`, gives the code `bits` (any NaN for a NaN)."""
    dtype = np.dtype(dtype)
    if dtype.byteorder == ">":
        dtype = dtype.newbyteorder("<")
    value = np.array([float(text.replace("INF", "inf").replace("NAN", "nan"))], dtype=np.float64)
    with np.errstate(all="ignore"):
        stored = value.astype(dtype)
    if np.isnan(stored[0]):
        return np.isnan(np.array([bits], dtype=f"u{np.dtype(dtype).itemsize}").view(dtype)[0])
    return bits_of(stored)[0] == bits


def check_rows(rows, array):
    """Each dump row against its element of `array` (in memory order): the
    code in `hex`, a `shortest` text that reads back into the same code."""
    expected = bits_of(array)
    assert len(rows) == len(expected)
    for i, (row, bits) in enumerate(zip(rows, expected)):
        assert row["index"] == i
        assert int(row["hex"], 16) == bits, (i, row)
        assert reads_back(row["shortest"], array.dtype, bits), (i, row)


def float32_nearest(value):
    """A Fraction correctly rounded to binary32 (ties to even), as float."""
    candidate = np.float32(float(value))  # binary64 first: at most one step off
    if not np.isfinite(candidate):
        return float(candidate)
    best = None
    for c in (np.nextafter(candidate, np.float32(-np.inf)), candidate, np.nextafter(candidate, np.float32(np.inf))):
        distance = abs(Fraction(float(c)) - value)
        even = int(np.array([c]).view(np.uint32)[0]) % 2 == 0
        key = (distance, not even)
        if best is None or key < best[0]:
            best = (key, float(c))
    return best[1]
