"""tavolix-cli over a real model's weights: all-MiniLM-L6-v2's
model.safetensors from the Hugging Face cache, against the safetensors
package, NumPy's counts, ml_dtypes' conversion and exact rationals.

The download needs the network (the HF_HUB_* settings of the environment);
without it the test fails, unless TAVOLIX_OFFLINE=1 says to skip it."""

import json
import math
import os
import struct
from fractions import Fraction

import ml_dtypes
import numpy as np
import pytest
import safetensors

from conftest import bits_of, check_rows

MODEL = "sentence-transformers/all-MiniLM-L6-v2"
EMBEDDINGS = "embeddings.word_embeddings.weight"


@pytest.fixture(scope="module")
def model():
    try:
        from huggingface_hub import hf_hub_download

        return hf_hub_download(MODEL, "model.safetensors")
    except Exception as e:  # no network, no cache: say so plainly
        if os.environ.get("TAVOLIX_OFFLINE") == "1":
            pytest.skip(f"TAVOLIX_OFFLINE=1 and {MODEL} cannot be downloaded: {e}")
        pytest.fail(f"cannot download {MODEL}'s model.safetensors ({type(e).__name__}: {e}); "
                    "set TAVOLIX_OFFLINE=1 to skip this test where there is no network")


def tensor(path, name):
    with safetensors.safe_open(path, framework="np") as f:
        return f.get_tensor(name)


def test_tensors_lists_what_the_package_lists(cli, model):
    with open(model, "rb") as f:
        header_size = struct.unpack("<Q", f.read(8))[0]
        header = json.loads(f.read(header_size))
    with safetensors.safe_open(model, framework="np") as f:
        expected = sorted(
            ((k, f.get_slice(k).get_dtype(), list(f.get_slice(k).get_shape()),
              8 + header_size + header[k]["data_offsets"][0]) for k in f.keys()), key=lambda t: t[3])
    listing = cli.json("tensors", model, "--json")
    assert [(t["name"], t["dtype"], t["shape"], t["offset"]) for t in listing["tensors"]] == expected
    assert len(expected) > 100


def test_dump_gives_the_packages_values(cli, model):
    values = tensor(model, EMBEDDINGS).ravel()
    check_rows(cli.rows("dump", model, "--tensor", EMBEDDINGS, "--count", 1000, "--json"), values[:1000])


def test_summary_counts_as_numpy_counts(cli, model):
    values = tensor(model, EMBEDDINGS).ravel()
    summary = cli.json("dump", model, "--tensor", EMBEDDINGS, "--summary", "--json")
    magnitude = np.abs(values)
    classes = {"zero": np.count_nonzero(values == 0),
               "subnormal": np.count_nonzero((magnitude > 0) & (magnitude < np.finfo(np.float32).tiny)),
               "normal": np.count_nonzero(np.isfinite(values) & (magnitude >= np.finfo(np.float32).tiny))}
    assert summary["count"] == values.size
    assert summary["classes"] == {k: v for k, v in classes.items() if v}
    assert (summary["nans"], summary["infinities"]) == (0, 0)
    for key, index in (("smallest", int(np.argmin(values))), ("largest", int(np.argmax(values)))):
        assert summary[key]["index"] == index
        assert int(summary[key]["hex"], 16) == bits_of(values[index:index + 1])[0]
        assert np.float32(float(summary[key]["shortest"])) == values[index]


def correctly_rounded_sqrt(q):
    """The binary64 nearest sqrt(q) for a Fraction q >= 0, ties to even."""
    def odd(r):
        return struct.unpack("<Q", struct.pack("<d", r))[0] & 1

    root = math.sqrt(float(q))  # within an ulp or so; the midpoints' squares decide exactly
    while True:
        below, above = math.nextafter(root, 0), math.nextafter(root, math.inf)
        low, high = ((Fraction(below) + Fraction(root)) / 2) ** 2, ((Fraction(root) + Fraction(above)) / 2) ** 2
        if q < low or (q == low and odd(root)):
            root = below
        elif q > high or (q == high and odd(root)):
            root = above
        else:
            return root


SCALE = 149  # binary32 values are whole multiples of 2^-149, and so are their errors in narrower formats


@pytest.mark.parametrize("name", ["encoder.layer.0.attention.self.query.weight", "embeddings.LayerNorm.weight"])
def test_quantize_report_is_ml_dtypes_conversion_and_exact_sums(cli, model, name):
    x = tensor(model, name).ravel()
    q = x.astype(ml_dtypes.float8_e4m3fn)
    report = cli.json("quantize", model, "--tensor", name, "--to", "e4m3fn", "--json")

    wide_x, wide_q = x.astype(np.float64), q.astype(np.float64)
    largest, tiny = float(ml_dtypes.finfo(ml_dtypes.float8_e4m3fn).max), float(ml_dtypes.finfo(ml_dtypes.float8_e4m3fn).tiny)
    nan_in = np.isnan(wide_x)
    overflowed = ~nan_in & ~np.isfinite(wide_q)
    exact = ~nan_in & (wide_q == wide_x)
    flushed = ~nan_in & (wide_q == 0) & (wide_x != 0)
    saturated = np.isfinite(wide_x) & (np.abs(wide_x) > largest) & (np.abs(wide_q) == largest)
    rounded = ~(nan_in | overflowed | exact | flushed | saturated)
    subnormal = np.isfinite(wide_q) & (wide_q != 0) & (np.abs(wide_q) < tiny)
    expected = {"count": x.size, "nan": nan_in, "exact": exact, "rounded": rounded, "flushed_to_zero": flushed,
                "saturated": saturated, "overflowed": overflowed, "subnormal": subnormal}
    assert {k: report[k] for k in expected} == {
        k: v if isinstance(v, int) else int(np.count_nonzero(v)) for k, v in expected.items()}

    # The errors exactly, as whole multiples of 2^-149, over the finite pairs.
    finite = np.isfinite(wide_x) & np.isfinite(wide_q)
    values = [int(v) for v in np.ldexp(wide_x[finite], SCALE)]
    stored = [int(v) for v in np.ldexp(wide_q[finite], SCALE)]
    errors = [abs(v - s) for v, s in zip(values, stored)]
    assert report["error_count"] == len(errors)
    squares = sum(e * e for e in errors)
    assert report["rmse"] == correctly_rounded_sqrt(Fraction(squares, len(errors) << (2 * SCALE)))
    assert report["max_abs_error"] == float(Fraction(max(errors), 1 << SCALE))
    assert report["max_rel_error"] == float(max(Fraction(e, abs(v)) for e, v in zip(errors, values) if v))
