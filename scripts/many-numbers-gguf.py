"""Writes a small GGUF file for the many-numbers screenshots: a q8_0 tensor
(quantised by the gguf package, as llama.cpp's tools do) beside a float32
one, from a fixed seed. Usage: many-numbers-gguf.py OUT.gguf"""
import sys

import gguf
import numpy as np

rng = np.random.default_rng(7)
weights = (rng.standard_normal((64, 256)) * 0.05).astype(np.float32)
norm = (1.0 + rng.standard_normal(256) * 0.1).astype(np.float32)
writer = gguf.GGUFWriter(sys.argv[1], "llama")
writer.add_name("many-numbers sample")
quantised = gguf.quants.quantize(weights, gguf.GGMLQuantizationType.Q8_0)
writer.add_tensor("blk.0.attn_q.weight", quantised, raw_dtype=gguf.GGMLQuantizationType.Q8_0)
writer.add_tensor("blk.0.attn_norm.weight", norm)
writer.write_header_to_file()
writer.write_kv_data_to_file()
writer.write_tensors_to_file()
writer.close()
