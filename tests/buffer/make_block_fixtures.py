"""The GGUF blocks the block decoder is checked against, made by the gguf
package (ggml's own Python reading of its formats).

For each layout, DIR/<name>.blocks holds whole blocks as ggml stores them and
DIR/<name>.f32 what gguf.quants.dequantize makes of them (little-endian
binary32, one a element). Where gguf can quantise (Q4_0 ... Q8_0, MXFP4) the
blocks quantise random numbers of many magnitudes, zeros and subnormal-scale
blocks among them; every layout also gets blocks of random bytes, with the
binary16 scales drawn finite (and, in a few blocks, infinite or NaN), so that
every code and every scale byte is met.

For an exact check beside the binary32 one, DIR/<name>.unit.f32 is what
dequantize makes of the same blocks with the first scale set to 1 and the
others to 0 (for the K-quants sc * q, for Q4_1 q), and DIR/<name>.other.f32,
for the layouts with a second binary16 (m, dmin), with the first set to 0
and the second to 1 (1 for m, -min for dmin): small integers, exact in
binary32, from which d * unit + m * other is the exact value.

usage: make_block_fixtures.py DIR
"""

import sys
from pathlib import Path

import numpy as np
from gguf import GGML_QUANT_SIZES, GGMLQuantizationType as T
from gguf.quants import dequantize, quantize

LAYOUTS = {
    "q4_0": T.Q4_0, "q4_1": T.Q4_1, "q5_0": T.Q5_0, "q5_1": T.Q5_1, "q8_0": T.Q8_0,
    "q2_k": T.Q2_K, "q3_k": T.Q3_K, "q4_k": T.Q4_K, "q5_k": T.Q5_K, "q6_k": T.Q6_K,
    "gguf_mxfp4": T.MXFP4, "gguf_nvfp4": T.NVFP4,
}
QUANTISABLE = {T.Q4_0, T.Q4_1, T.Q5_0, T.Q5_1, T.Q8_0, T.MXFP4}

# Byte offsets of the binary16 scales (d, dmin, m) in each layout's block.
HALF_SCALES = {
    T.Q4_0: [0], T.Q4_1: [0, 2], T.Q5_0: [0], T.Q5_1: [0, 2], T.Q8_0: [0],
    T.Q2_K: [80, 82], T.Q3_K: [108], T.Q4_K: [0, 2], T.Q5_K: [0, 2], T.Q6_K: [208],
}

BLOCKS = 400  # random-byte blocks a layout; the quantised ones come on top


def random_numbers(rng, elements_per_block, blocks):
    """Rows of numbers whose magnitude varies from block to block."""
    magnitude = 2.0 ** rng.integers(-30, 13, size=(blocks, 1))
    x = (rng.standard_normal((blocks, elements_per_block)) * magnitude).astype(np.float32)
    x[0] = 0  # an all-zero block
    x[1, ::3] = 0
    x[2] *= np.float32(2.0 ** -100)  # scales far below binary16's reach
    return x


def random_blocks(rng, qtype, blocks):
    _, size = GGML_QUANT_SIZES[qtype]
    raw = rng.integers(0, 256, size=(blocks, size), dtype=np.uint8)
    for offset in HALF_SCALES.get(qtype, []):
        half = (rng.standard_normal(blocks) * 2.0 ** rng.integers(-26, 12, size=blocks)).astype(np.float16)
        half[:4] = np.array([np.inf, -np.inf, np.nan, 0], dtype=np.float16)[: len(half[:4])]
        raw[:, offset:offset + 2] = half.view(np.uint8).reshape(blocks, 2)
    return raw


def dequantized(blocks, qtype):
    with np.errstate(all="ignore"):
        return dequantize(blocks.reshape(-1), qtype).astype("<f4")


def with_scales(blocks, qtype, first, second):
    """The blocks with their first scale set to `first` and the second (if any) to `second`."""
    out = blocks.copy()
    halves = HALF_SCALES.get(qtype)
    if halves is None:  # MXFP4: E8M0 127 is 1; NVFP4: ggml's unsigned E4M3 0x38 is 1
        if qtype == T.MXFP4:
            out[:, 0] = 127
        else:
            out[:, 0:4] = 0x38
        return out
    for offset, value in zip(halves, (first, second)):
        out[:, offset:offset + 2] = np.array([value], dtype="<f2").view(np.uint8)
    return out


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(20240611)
    for name, qtype in LAYOUTS.items():
        elements, size = GGML_QUANT_SIZES[qtype]
        parts = [random_blocks(rng, qtype, BLOCKS)]
        if qtype in QUANTISABLE:
            x = random_numbers(rng, elements, 200)
            with np.errstate(all="ignore"):
                parts.insert(0, quantize(x, qtype).reshape(-1, size))
        blocks = np.concatenate(parts, axis=0)
        values = dequantized(blocks, qtype)
        assert values.size == blocks.shape[0] * elements
        (out / f"{name}.blocks").write_bytes(blocks.tobytes())
        (out / f"{name}.f32").write_bytes(values.tobytes())
        (out / f"{name}.unit.f32").write_bytes(dequantized(with_scales(blocks, qtype, 1, 0), qtype).tobytes())
        if len(HALF_SCALES.get(qtype, [])) == 2:
            other = dequantized(with_scales(blocks, qtype, 0, 1), qtype)
            (out / f"{name}.other.f32").write_bytes(other.tobytes())


if __name__ == "__main__":
    main()
