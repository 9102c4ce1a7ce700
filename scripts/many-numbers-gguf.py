"""Writes a small GGUF file for the many-numbers screenshots from a real
model's numbers: a slice of sentence-transformers/all-MiniLM-L6-v2's word
embeddings in Q8_0, its first attention layer's query weights in Q4_0 (both
quantised by the gguf package, as llama.cpp's convert script does), that
layer's query bias and the embeddings' norm in float32, and the metadata a
converted BERT model carries, with the slice's tokens. The model is fetched
with huggingface_hub (its cache is used when it holds the files).
Usage: many-numbers-gguf.py OUT.gguf"""
import sys

import gguf
import numpy as np
from huggingface_hub import hf_hub_download
from safetensors.numpy import load_file

MODEL = "sentence-transformers/all-MiniLM-L6-v2"
# Rows of ordinary words (the vocabulary's first thousand are special and
# unused tokens, whose embeddings were hardly trained).
FIRST_ROW, ROWS = 2000, 512

tensors = load_file(hf_hub_download(MODEL, "model.safetensors"))
with open(hf_hub_download(MODEL, "vocab.txt"), encoding="utf-8") as vocab:
    tokens = vocab.read().splitlines()[FIRST_ROW:FIRST_ROW + ROWS]

embeddings = tensors["embeddings.word_embeddings.weight"][FIRST_ROW:FIRST_ROW + ROWS]
query = tensors["encoder.layer.0.attention.self.query.weight"]

writer = gguf.GGUFWriter(sys.argv[1], "bert")
writer.add_name("all-MiniLM-L6-v2 (a slice)")
writer.add_description(f"rows {FIRST_ROW}-{FIRST_ROW + ROWS - 1} of {MODEL}'s word embeddings and its first query layer")
writer.add_file_type(gguf.LlamaFileType.MOSTLY_Q8_0)
writer.add_context_length(512)
writer.add_embedding_length(embeddings.shape[1])
writer.add_block_count(1)
writer.add_head_count(12)
writer.add_layer_norm_eps(1e-12)
writer.add_tokenizer_model("bert")
writer.add_token_list(tokens)


def add_quantised(name, numbers, kind):
    writer.add_tensor(name, gguf.quants.quantize(numbers, kind), raw_dtype=kind)


add_quantised("token_embd.weight", embeddings, gguf.GGMLQuantizationType.Q8_0)
add_quantised("blk.0.attn_q.weight", query, gguf.GGMLQuantizationType.Q4_0)
writer.add_tensor("blk.0.attn_q.bias", tensors["encoder.layer.0.attention.self.query.bias"])
writer.add_tensor("token_embd_norm.weight", tensors["embeddings.LayerNorm.weight"])
writer.write_header_to_file()
writer.write_kv_data_to_file()
writer.write_tensors_to_file()
writer.close()
