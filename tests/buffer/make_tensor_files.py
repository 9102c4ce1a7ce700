"""Writes tensor files with the packages that define them (numpy and
ml_dtypes, safetensors, gguf) into a directory, and beside each file the
listing the package's own reader gives, for tensor_file_packages_test.

The listing is one JSON object a line, keys sorted: the file, then each
tensor (name, dtype, shape, offset, bytes, the first bytes of its data as the
package reads them), then each metadata entry (its value only for whole
numbers, bools and strings, whose text is fixed)."""
import ast
import io
import json
import os
import struct
import sys
import warnings

import gguf
import ml_dtypes
import numpy as np
import safetensors
import safetensors.numpy
from gguf.quants import quantize

HEAD_BYTES = 8
out_dir = sys.argv[1]
os.makedirs(out_dir, exist_ok=True)
names = []
rng = np.random.default_rng(7)


def line(obj):
    return json.dumps(obj, sort_keys=True, ensure_ascii=False)


def write(name, data, listing):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)
    with open(os.path.join(out_dir, name + ".expected"), "w", encoding="utf-8") as f:
        f.write("".join(line(x) + "\n" for x in listing))
    names.append(name)


def npy_case(name, array, version=None):
    buffer = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        if version is None:
            np.save(buffer, array)
        else:
            np.lib.format.write_array(buffer, array, version=version)
    data = buffer.getvalue()
    # The header as NumPy's reader takes it (ast.literal_eval of the dict),
    # the descr as written: NumPy's dtype_to_descr would respell '<V1' as '|V1'.
    major = data[6]
    length_bytes = 2 if major == 1 else 4
    length = int.from_bytes(data[8:8 + length_bytes], "little")
    offset = 8 + length_bytes + length
    header = ast.literal_eval(data[8 + length_bytes:offset].decode("utf8" if major == 3 else "latin1"))
    shape, fortran, descr = header["shape"], header["fortran_order"], header["descr"]
    if descr != "<f1":  # float8_e5m2's, which NumPy cannot read back
        assert np.lib.format.read_array(io.BytesIO(data)).shape == tuple(shape)
    count = int(np.prod(shape, dtype=np.uint64)) if shape else 1
    nbytes = count * array.dtype.itemsize
    listing = [{"alignment": 0, "data_start": offset, "kind": "npy", "np_save": version is None,
                "tensors": 1, "version": major}]
    listing.append({"big_endian": descr[0] == ">" and array.dtype.itemsize > 1, "bytes": nbytes, "dtype": descr,
                    "fortran_order": fortran, "head": data[offset:offset + min(nbytes, HEAD_BYTES)].hex(),
                    "name": "", "offset": offset, "shape": list(shape)})
    write(name, data, listing)


npy_case("f4.npy", np.arange(12, dtype="<f4").reshape(3, 4))
npy_case("f8_big.npy", np.arange(6, dtype=">f8").reshape(2, 3))
npy_case("f2_fortran.npy", np.asfortranarray(np.arange(6, dtype="<f2").reshape(2, 3)))
npy_case("i4_fortran3.npy", np.asfortranarray(np.arange(24, dtype="<i4").reshape(2, 3, 4)))
npy_case("u1.npy", np.arange(5, dtype=np.uint8))
npy_case("bool.npy", np.array([True, False, True]))
npy_case("i8_big.npy", np.arange(3, dtype=">i8"))
npy_case("u2.npy", np.arange(7, dtype="<u2"))
npy_case("scalar.npy", np.array(3.5, dtype=np.float32))
npy_case("empty.npy", np.zeros((0, 5), dtype=np.float64))
npy_case("c8.npy", np.arange(3, dtype=np.complex64))
npy_case("v2_header.npy", np.arange(4, dtype="<f4"), version=(2, 0))
npy_case("v3_header.npy", np.arange(4, dtype="<i2"), version=(3, 0))
for t in ["bfloat16", "float8_e4m3fn", "float8_e5m2", "float8_e4m3fnuz", "float8_e5m2fnuz", "float8_e8m0fnu",
          "float4_e2m1fn", "float6_e2m3fn", "float6_e3m2fn"]:
    npy_case("ml_" + t + ".npy", rng.standard_normal((2, 3)).astype(getattr(ml_dtypes, t)))


def safetensors_case(name, tensors, metadata=None):
    data = safetensors.numpy.save(tensors, metadata=metadata)
    (n,) = struct.unpack("<Q", data[:8])
    # Offsets from the header (the package gives only the bytes), checked
    # against the bytes the package's own reader hands back.
    header = json.loads(data[8:8 + n])
    by_name = {k: v for k, v in safetensors.deserialize(data)}
    rows = []
    for key, info in header.items():
        if key == "__metadata__":
            continue
        begin, end = info["data_offsets"]
        view = by_name[key]
        assert bytes(view["data"]) == data[8 + n + begin:8 + n + end]
        rows.append((begin, end, {"bytes": end - begin, "dtype": view["dtype"], "head": bytes(view["data"][:HEAD_BYTES]).hex(),
                                  "name": key, "offset": 8 + n + begin, "shape": list(view["shape"])}))
    rows.sort(key=lambda r: (r[0], r[1]))
    listing = [{"alignment": 0, "data_start": 8 + n, "kind": "safetensors", "tensors": len(rows), "version": 0,
                "metadata_in_order": metadata is None or len(metadata) <= 1}]
    listing += [r[2] for r in rows]
    for key, value in (header.get("__metadata__") or {}).items():
        listing.append({"key": key, "type": "string", "value": json.dumps(value, ensure_ascii=False)})
    write(name, data, listing)


every = {}
for dtype in [np.float64, np.float32, np.float16, np.int64, np.uint64, np.int32, np.uint32, np.int16, np.uint16,
              np.int8, np.uint8, np.bool_, np.complex64]:
    every["t_" + np.dtype(dtype).name] = (rng.standard_normal((2, 3)) * 10).astype(dtype)
for t in ["bfloat16", "float8_e4m3fn", "float8_e5m2", "float8_e4m3fnuz", "float8_e5m2fnuz", "float8_e8m0fnu"]:
    every["ml_" + t] = rng.standard_normal((3, 2)).astype(getattr(ml_dtypes, t))
safetensors_case("every.safetensors", every, metadata={"format": "np"})
safetensors_case("shapes.safetensors", {"scalar": np.array(1.5, np.float32), "empty": np.zeros((0, 4), np.float16),
                                        "wide": np.zeros((1, 1, 1, 5), np.int8), "é name\n\"q\"": np.ones(3, np.uint8)})
safetensors_case("metadata.safetensors", {"w": np.ones((2, 2), np.float32)},
                 metadata={"k1": "v1", "k2": "wörd \"quoted\"", "k3": ""})
safetensors_case("none.safetensors", {})


def gguf_case(name, build, alignment=None):
    path = os.path.join(out_dir, name)
    writer = gguf.GGUFWriter(path, "testarch")
    if alignment is not None:
        writer.add_custom_alignment(alignment)
    build(writer)
    writer.write_header_to_file()
    writer.write_kv_data_to_file()
    writer.write_tensors_to_file()
    writer.close()
    reader = gguf.GGUFReader(path)
    with open(path, "rb") as f:
        data = f.read()
    listing = [{"alignment": int(reader.alignment), "data_start": int(reader.data_offset), "kind": "gguf",
                "tensors": len(reader.tensors), "version": int(reader.fields["GGUF.version"].parts[0][0])}]
    for t in reader.tensors:
        listing.append({"bytes": int(t.n_bytes), "dtype": t.tensor_type.name,
                        "head": data[t.data_offset:t.data_offset + min(int(t.n_bytes), HEAD_BYTES)].hex(),
                        "name": t.name, "offset": int(t.data_offset),
                        "shape": [int(d) for d in reversed(t.shape.tolist())]})
    for field in reader.fields.values():
        if field.name.startswith("GGUF."):
            continue
        main = field.types[0]
        entry = {"key": field.name}
        if main == gguf.GGUFValueType.ARRAY:
            entry["type"] = field.types[1].name.lower() + "[" + str(int(field.parts[4][0])) + "]"
        else:
            entry["type"] = main.name.lower()
            value = field.contents()
            if main == gguf.GGUFValueType.STRING:
                entry["value"] = json.dumps(value, ensure_ascii=False)
            elif main == gguf.GGUFValueType.BOOL:
                entry["value"] = "true" if value else "false"
            elif main not in (gguf.GGUFValueType.FLOAT32, gguf.GGUFValueType.FLOAT64):
                entry["value"] = str(int(value))
        listing.append(entry)
    os.remove(path)
    write(name, data, listing)


def quantised(writer):
    x = rng.standard_normal((4, 256)).astype(np.float32)
    writer.add_uint32("test.u32", 7)
    writer.add_int8("test.i8", -3)
    writer.add_uint8("test.u8", 250)
    writer.add_int16("test.i16", -300)
    writer.add_uint16("test.u16", 60000)
    writer.add_int32("test.i32", -70000)
    writer.add_uint64("test.u64", 2**63 + 5)
    writer.add_int64("test.i64", -(2**40))
    writer.add_float32("test.f32", 0.1)
    writer.add_float64("test.f64", 1e300)
    writer.add_bool("test.bool", True)
    writer.add_string("test.string", "hé \"llo\"")
    writer.add_array("test.ints", [1, 2, 3])
    writer.add_array("test.tokens", ["<s>", "</s>"] + ["tok" + str(i) for i in range(500)])
    writer.add_array("test.nested", [[1, 2], [3]])
    writer.add_tensor("f32", x)
    writer.add_tensor("f16", x.astype(np.float16))
    writer.add_tensor("f64", x[:1].astype(np.float64))
    writer.add_tensor("i32", np.arange(6, dtype=np.int32).reshape(2, 3))
    writer.add_tensor("i8", np.arange(5, dtype=np.int8))
    for t in ["BF16", "Q4_0", "Q4_1", "Q5_0", "Q5_1", "Q8_0", "MXFP4", "TQ1_0", "TQ2_0"]:
        qtype = gguf.GGMLQuantizationType[t]
        writer.add_tensor(t.lower(), quantize(x, qtype), raw_dtype=qtype)


def every_type(writer):
    # One tensor of each type, its bytes given raw: 2 rows of 2 blocks.
    for qtype, (block, size) in gguf.GGML_QUANT_SIZES.items():
        raw = rng.integers(0, 256, size=(2, 2 * size), dtype=np.uint8)
        writer.add_tensor("t_" + qtype.name, raw, raw_dtype=qtype)


gguf_case("quantised.gguf", quantised)
gguf_case("every_type.gguf", every_type, alignment=64)
gguf_case("no_tensors.gguf", lambda w: w.add_string("general.name", "empty"))

with open(os.path.join(out_dir, "files.txt"), "w") as f:
    f.write("".join(n + "\n" for n in names))
