"""tavolix-cli over the tensor files that NumPy (with ml_dtypes' types),
safetensors and gguf write in the test, value for value against those
packages' own readers; and pack then dump through the program for every
preset format."""

import json
import re
import struct
from fractions import Fraction

import ml_dtypes
import numpy as np
import pytest
import safetensors
from gguf import GGMLQuantizationType as Q
from gguf import GGUFReader, GGUFWriter
from gguf.quants import dequantize, quantize
from numpy.lib import format as npy_format
from safetensors.numpy import save_file

from conftest import bits_of, check_rows, float32_nearest

RNG_SEED = 20270101


def every_code(dtype, bits):
    """Every code of a format of at most 16 bits, in order."""
    return np.arange(1 << bits, dtype=np.uint16 if bits > 8 else np.uint8).view(dtype)


def random_codes(dtype, count, rng):
    """Random codes of a wide format, NaNs, infinities and subnormals among them."""
    size = np.dtype(dtype).itemsize
    return rng.integers(0, 1 << (8 * size), size=count, dtype=np.uint64).astype(f"u{size}").view(dtype)


# (case, the array np.save writes, the --format its void type needs or None
# where the file names the type)
def npy_cases():
    rng = np.random.default_rng(RNG_SEED)
    grid = rng.standard_normal((7, 5)).astype(np.float32)
    return [
        ("binary32", random_codes(np.float32, 4000, rng), None),
        ("binary64", random_codes(np.float64, 2000, rng), None),
        ("binary16", every_code(np.float16, 16), None),
        ("big-endian binary32", random_codes(np.float32, 1000, rng).astype(">f4"), None),
        ("fortran order", np.asfortranarray(grid), None),
        ("bfloat16", every_code(ml_dtypes.bfloat16, 16), "bfloat16"),
        ("float8_e4m3fn", every_code(ml_dtypes.float8_e4m3fn, 8), "e4m3fn"),
        # ml_dtypes gives float8_e5m2 the descr '<f1' (which NumPy alone cannot load back).
        ("float8_e5m2", every_code(ml_dtypes.float8_e5m2, 8), None),
        ("float8_e4m3fnuz", every_code(ml_dtypes.float8_e4m3fnuz, 8), "e4m3fnuz"),
        ("float8_e8m0fnu", every_code(ml_dtypes.float8_e8m0fnu, 8), "e8m0fnu"),
        ("float6_e2m3fn", np.arange(64, dtype=np.uint8).view(ml_dtypes.float6_e2m3fn), "e2m3"),
        ("float6_e3m2fn", np.arange(64, dtype=np.uint8).view(ml_dtypes.float6_e3m2fn), "e3m2"),
        ("float4_e2m1fn", np.arange(16, dtype=np.uint8).view(ml_dtypes.float4_e2m1fn), "e2m1"),
    ]


def npy_data_offset(path):
    """Where the data begin: after the magic, the version, and the header whose length follows."""
    raw = path.read_bytes()
    return 10 + int.from_bytes(raw[8:10], "little") if raw[6] == 1 else 12 + int.from_bytes(raw[8:12], "little")


@pytest.mark.parametrize("case,array,format", npy_cases(), ids=[c[0] for c in npy_cases()])
def test_npy_rows_are_numpys_values(cli, tmp_path, case, array, format):
    path = tmp_path / "a.npy"
    np.save(path, array)
    if array.dtype.kind in "fV" and array.dtype.str != "<f1":
        assert bits_of(np.load(path).view(array.dtype)) == bits_of(array)

    listing = cli.json("tensors", path, "--json")
    [tensor] = listing["tensors"]
    assert (tensor["dtype"], tensor["shape"]) == (npy_format.dtype_to_descr(array.dtype), list(array.shape))
    assert (tensor["offset"], tensor["bytes"]) == (npy_data_offset(path), array.nbytes)

    if format is not None:
        # NumPy keeps ml_dtypes' types as void bytes: the program asks what they are.
        refused = cli.run("dump", path, "--json", status=2)
        assert re.search(rf"--format \(.*\b{format}\b", refused.stderr.decode()), refused.stderr
        rows = cli.rows("dump", path, "--format", format, "--json")
    else:
        rows = cli.rows("dump", path, "--json")
    # Rows come in the order of the file's bytes (a Fortran array's first axis fastest).
    check_rows(rows, array)


SAFETENSORS_DTYPES = [
    ("F32", np.float32), ("F64", np.float64), ("F16", np.float16), ("BF16", ml_dtypes.bfloat16),
    ("F8_E4M3", ml_dtypes.float8_e4m3fn), ("F8_E5M2", ml_dtypes.float8_e5m2),
    ("I8", np.int8), ("U8", np.uint8), ("I16", np.int16), ("U16", np.uint16), ("I32", np.int32),
    ("U32", np.uint32), ("I64", np.int64), ("U64", np.uint64), ("BOOL", np.bool_),
]


def test_safetensors_listing_and_rows_are_the_packages(cli, tmp_path):
    rng = np.random.default_rng(RNG_SEED)
    arrays = {}
    for i, (name, dtype) in enumerate(SAFETENSORS_DTYPES):
        shape = (3, 1 + i) if i % 2 else (2 + i,)
        if np.dtype(dtype).kind == "b":
            arrays[f"t.{name}"] = rng.integers(0, 2, size=shape).astype(bool)
        elif np.dtype(dtype).kind in "iu":
            info = np.iinfo(dtype)
            arrays[f"t.{name}"] = rng.integers(info.min, info.max, size=shape, dtype=dtype, endpoint=True)
        else:
            arrays[f"t.{name}"] = random_codes(dtype, int(np.prod(shape)), rng).reshape(shape)
    path = tmp_path / "t.safetensors"
    save_file(arrays, path, metadata={"made_by": "the test"})

    # The package's own listing: names, dtypes and shapes from safe_open, the
    # offsets from the header it writes (the data follow it).
    header_size = struct.unpack("<Q", path.read_bytes()[:8])[0]
    header = json.loads(path.read_bytes()[8:8 + header_size])
    with safetensors.safe_open(path, framework="np") as f:
        expected = sorted(
            ({"name": k, "dtype": f.get_slice(k).get_dtype(), "shape": list(f.get_slice(k).get_shape()),
              "offset": 8 + header_size + header[k]["data_offsets"][0],
              "bytes": header[k]["data_offsets"][1] - header[k]["data_offsets"][0]} for k in f.keys()),
            key=lambda t: t["offset"])
        assert f.metadata() == {"made_by": "the test"}
    listing = cli.json("tensors", path, "--json")
    assert [{k: t[k] for k in ("name", "dtype", "shape", "offset", "bytes")} for t in listing["tensors"]] == expected
    assert listing["metadata"] == [{"key": "made_by", "type": "string", "value": '"the test"'}]

    # Each tensor's rows against the bytes the package reads back.
    for name, view in safetensors.deserialize(path.read_bytes()):
        dtype = dict(SAFETENSORS_DTYPES)[view["dtype"]]
        array = np.frombuffer(bytes(view["data"]), dtype=dtype)
        rows = cli.rows("dump", path, "--tensor", name, "--json")
        if np.dtype(dtype).kind in "iub":
            assert [int(r["hex"], 16) for r in rows] == bits_of(array), name
            assert [r["shortest"] for r in rows] == [str(v).lower() for v in array.tolist()], name
        else:
            check_rows(rows, array)


GGUF_TYPES = [Q.F32, Q.F16, Q.Q8_0, Q.Q4_0, Q.Q4_1, Q.Q5_0, Q.Q5_1, Q.MXFP4]


def gguf_file(path):
    """Tensors of numbers of many magnitudes in each type, and metadata of a few kinds."""
    rng = np.random.default_rng(RNG_SEED)
    rows = rng.standard_normal((6, 256)) * 2.0 ** rng.integers(-20, 12, size=(6, 1))
    rows[0, ::7] = 0
    data = rows.astype(np.float32)
    writer = GGUFWriter(path, "llama")
    writer.add_uint32("test.count", 7)
    writer.add_float32("test.ratio", 0.1)
    writer.add_array("test.list", [1, 2, 3])
    for qtype in GGUF_TYPES:
        if qtype == Q.F32:
            writer.add_tensor(qtype.name, data)
        elif qtype == Q.F16:
            writer.add_tensor(qtype.name, data.astype(np.float16))
        else:
            writer.add_tensor(qtype.name, quantize(data, qtype), raw_dtype=qtype)
    writer.write_header_to_file()
    writer.write_kv_data_to_file()
    writer.write_tensors_to_file()
    writer.close()


def skip_unless_gguf_is_read(cli, path):
    listed = cli.run("tensors", path, "--json", status=None)
    if b"gguf: not read yet" in listed.stderr:
        pytest.skip("this tavolix-cli does not read GGUF files yet")
    assert listed.returncode == 0, listed.stderr
    return json.loads(listed.stdout)


def test_gguf_listing_and_values_are_the_packages(cli, tmp_path):
    path = tmp_path / "t.gguf"
    gguf_file(path)
    listing = skip_unless_gguf_is_read(cli, path)
    reader = GGUFReader(path)
    assert [{k: t[k] for k in ("name", "dtype", "shape", "offset", "bytes")} for t in listing["tensors"]] == [
        {"name": t.name, "dtype": t.tensor_type.name, "shape": [int(n) for n in reversed(t.shape)],
         "offset": int(t.data_offset), "bytes": int(t.n_bytes)} for t in reader.tensors]
    assert [m["key"] for m in listing["metadata"]] == [k for k in reader.fields if not k.startswith("GGUF.")]
    values = {m["key"]: m["value"] for m in listing["metadata"]}
    assert (values["test.count"], values["test.ratio"], values["test.list"]) == ("7", "0.1", "[1, 2, 3]")

    for t in reader.tensors:
        expected = dequantize(np.asarray(t.data), t.tensor_type).astype(np.float32).ravel()
        rows = cli.rows("dump", path, "--tensor", t.name, "--json")
        assert len(rows) == expected.size, t.name
        if t.tensor_type in (Q.F32, Q.F16):
            check_rows(rows, np.asarray(t.data).ravel())
            continue
        # Every block element's value exactly; dequantize gives it rounded to binary32.
        got = np.array([float32_nearest(Fraction(r["value"])) for r in rows], dtype=np.float32)
        mismatches = np.flatnonzero(got != expected)
        assert mismatches.size == 0, (t.name, [rows[i] for i in mismatches[:3]], expected[mismatches[:3]])


# Presets NumPy or ml_dtypes hold, for the bytes pack writes.
NUMPY_TYPES = {
    "binary16": np.float16, "bfloat16": ml_dtypes.bfloat16, "binary32": np.float32, "binary64": np.float64,
    "e4m3fn": ml_dtypes.float8_e4m3fn, "e5m2": ml_dtypes.float8_e5m2, "e4m3fnuz": ml_dtypes.float8_e4m3fnuz,
    "e5m2fnuz": ml_dtypes.float8_e5m2fnuz, "e4m3b11fnuz": ml_dtypes.float8_e4m3b11fnuz,
    "e4m3": ml_dtypes.float8_e4m3, "e3m4": ml_dtypes.float8_e3m4, "e2m3": ml_dtypes.float6_e2m3fn,
    "e3m2": ml_dtypes.float6_e3m2fn, "e2m1": ml_dtypes.float4_e2m1fn, "e8m0fnu": ml_dtypes.float8_e8m0fnu,
}
UNSIGNED = {"e8m0fnu"}


def presets(cli):
    return [f["format"] for f in cli.json("inspect", "--all-formats", "--json", "1")["formats"]]


def random_values(format, dtype, rng, count=300):
    """Decimal texts of binary64 numbers spread over the format's finite range
    (within NumPy's for the formats it lacks)."""
    if dtype is not None:
        info = ml_dtypes.finfo(dtype)
        low, high = np.log2(float(info.smallest_subnormal)) - 2, np.log2(float(info.max))
    else:
        low, high = -1070, 1020
    values = 2.0 ** rng.uniform(low, high, size=count)
    if format not in UNSIGNED:
        values *= rng.choice([-1.0, 1.0], size=count)
    values[:3] = [0.0, 1.0, 0.1]
    return values


def test_pack_then_dump_gives_the_numbers_back_in_every_preset(cli):
    rng = np.random.default_rng(RNG_SEED)
    names = presets(cli)
    assert set(NUMPY_TYPES) <= set(names) and len(names) > len(NUMPY_TYPES)
    for format in names:
        dtype = NUMPY_TYPES.get(format)
        values = random_values(format, dtype, rng)
        packed = cli.run("pack", "--format", format, stdin="\n".join(repr(float(v)) for v in values).encode()).stdout
        if dtype is not None:
            with np.errstate(all="ignore"):
                codes = values.astype(dtype)
            if format == "e2m1":  # two codes a byte, the first in the low half
                nibbles = codes.view(np.uint8)
                assert packed == (nibbles[0::2] | nibbles[1::2] << 4).tobytes(), format
            else:
                assert packed == codes.tobytes(), format
        rows = cli.rows("dump", "-", "--format", format, "--input", "binary", "--json", stdin=packed)
        assert len(rows) == values.size, format
        # Every pattern packs back into the same bytes; so does every number's
        # shortest text (infinities and NaNs are typed as their patterns).
        assert cli.run("pack", "--format", format, *["0x" + r["hex"] for r in rows]).stdout == packed, format
        numbers = [r for r in rows if "NAN" not in r["shortest"] and "INF" not in r["shortest"]]
        assert len(numbers) > values.size // 2, format
        again = cli.run("pack", "--format", format, *[r["shortest"] for r in numbers]).stdout
        assert [r["hex"] for r in cli.rows("dump", "-", "--format", format, "--input", "binary", "--json",
                                           stdin=again)] == [r["hex"] for r in numbers], format


@pytest.mark.parametrize("shape", ["npy", "safetensors"])
def test_pack_writes_tensor_files_the_packages_read(cli, tmp_path, shape):
    values = [1.5, -0.25, 3.0e38, 1e-45]
    packed = cli.run("pack", "--format", "binary32", "--as", shape, *map(repr, values), status=None)
    if packed.returncode != 0 and b"not yet" in packed.stderr:
        pytest.skip(f"this tavolix-cli does not pack --as {shape} yet: {packed.stderr.decode().strip()}")
    assert packed.returncode == 0, packed.stderr
    path = tmp_path / f"packed.{shape}"
    path.write_bytes(packed.stdout)
    if shape == "npy":
        array = np.load(path)
    else:
        with safetensors.safe_open(path, framework="np") as f:
            [name] = f.keys()
            array = f.get_tensor(name)
    assert array.dtype == np.float32 and array.tolist() == np.array(values, dtype=np.float32).tolist()
