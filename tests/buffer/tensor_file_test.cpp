// The tensor-file readers on files built here byte by byte from the formats'
// definitions: a table of hostile headers, each refused with its reason;
// every truncation of a good file refused; and the header writers read back.
// (tensor_file_packages_test holds them to the packages' own files.)
#include "tavolix/buffer/tensor_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavolix {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
// Lowest byte first: 0x0102 in two bytes is 02 01. Bits above the requested width are dropped, and
// the width must not exceed 8, since a shift by 64 is undefined.
void PutLittle(Bytes& b, std::uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// An .npy file: magic, version, the header's length and text, then data.
Bytes Npy(std::string_view header, std::uint64_t data_bytes = 0, int major = 1) {
    // Six bytes of magic, then the major and minor version; the header's length therefore starts
    // at byte 8, which the hostile cases rely on.
    Bytes b = {0x93, 'N', 'U', 'M', 'P', 'Y', static_cast<std::uint8_t>(major), 0};
    // Version 1 stores the length in two bytes, the later versions in four. The header goes in as
    // given, without padding, so the text can be malformed at will.
    PutLittle(b, header.size(), major == 1 ? 2 : 4);
    Put(b, header);
    // The added bytes are zeros; the readers' checks here concern sizes and places, not element
    // values.
    b.resize(b.size() + data_bytes);
    return b;
}

// A safetensors file: the JSON's length, the JSON, the buffer.
Bytes Safetensors(std::string_view json, std::uint64_t data_bytes = 0) {
    Bytes b;
    PutLittle(b, json.size(), 8);
    Put(b, json);
    b.resize(b.size() + data_bytes);
    return b;
}

// A GGUF file, written field by field.
struct Gguf {
    Bytes b;
    // The counts are written as given and not derived from what follows, so a case can claim 2^63
    // tensors and supply none. The calls that follow must append the pairs first and then the
    // tensor infos, in the order the format stores them.
    explicit Gguf(std::uint64_t tensors, std::uint64_t pairs, std::uint32_t version = 3) {
        Put(b, "GGUF");
        PutLittle(b, version, 4);
        PutLittle(b, tensors, 8);
        PutLittle(b, pairs, 8);
    }
    // A 64-bit length and then the bytes, with no terminator. It serves for keys, string values
    // and tensor names alike, and returns the object so that calls chain in file order.
    Gguf& str(std::string_view s) {
        PutLittle(b, s.size(), 8);
        Put(b, s);
        return *this;
    }
    // The comma operator runs the write and then yields the object for chaining. The parameter is
    // 64 bits wide, but four bytes are stored.
    Gguf& u32(std::uint64_t v) { return PutLittle(b, v, 4), *this; }
    Gguf& u64(std::uint64_t v) { return PutLittle(b, v, 8), *this; }
    Gguf& u8(std::uint64_t v) { return PutLittle(b, v, 1), *this; }
    // A tensor info: name, dimensions (the row first), ggml type, offset.
    Gguf& tensor(std::string_view name, std::vector<std::uint64_t> dims, std::uint32_t type, std::uint64_t offset) {
        str(name).u32(dims.size());
        for (const std::uint64_t d : dims) u64(d);
        // The offset counts from the start of the data section, not from the start of the file.
        return u32(type).u64(offset);
    }
    // Zeros to the alignment, then `data` bytes.
    Bytes done(std::uint64_t data, std::uint64_t alignment = 32) {
        while (b.size() % alignment != 0) b.push_back(0);
        // By now the infos are padded, so the data section starts on a multiple of the alignment.
        // The padding here must match the file's general.alignment when it sets one; 32 is the
        // format's default.
        b.resize(b.size() + data);
        return b;
    }
};

// Fits in 64 bits, but its double does not: 2^63 items of 8 bytes would wrap to 0 in an unchecked
// product and seem to fit in any file.
constexpr std::uint64_t kHuge = std::uint64_t{1} << 63;
// Tensor element types. They are numbered apart from the metadata value types on the next line: 0
// is F32 here and uint8 there.
constexpr std::uint32_t kF32 = 0, kQ4_0 = 2;
constexpr std::uint32_t kU8 = 0, kU32 = 4, kBool = 7, kArray = 9, kString = 8;

// Nested(3) is [[[]]]. At a million levels it would exhaust the stack of a parser that recursed
// without a limit.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// A valid tensor entry of two one-byte elements in bytes 0 to 2 of the buffer, so a case built on
// it fails for the one thing it changes.
const std::string kU8Pair = R"({"dtype":"U8","shape":[2],"data_offsets":[0,2]})";

// The name appears in failure messages; the error is matched as a substring, so the rest of the
// wording may change.
struct Hostile {
    const char* what;
    Bytes file;
    const char* error;  // a piece of the error
};

// Each case aims at one check, with the rest of the file kept good enough to reach it. The offset
// ~31, for example, is 2^64 - 32: a multiple of 32, so it passes the alignment check, yet adding
// the data's start to it would wrap to a small number. Likewise the 17 floats take 68 bytes where
// 64 are given, and the row of 48 is one and a half Q4_0 blocks.
std::vector<Hostile> HostileFiles() {
    // Two 4-byte floats, so 8 data bytes make the file whole; the case with 7 is one byte short.
    const std::string good_npy = "{'descr': '<f4', 'fortran_order': False, 'shape': (2,), }";
    std::vector<Hostile> cases = {
        {"npy magic cut", {0x93, 'N', 'U', 'M', 'P', 'Y', 1}, "magic"},
        {"npy version 4", Npy(good_npy, 8, 4), "version 4.0"},
        {"npy header beyond the file",
         [] {
             Bytes b = Npy("{}");
             // Byte 8 is the low byte of the two-byte length, so the file claims a header of 255
             // bytes and holds two.
             b[8] = 0xFF;
             return b;
         }(),
         "claims 255"},
        {"npy not a dict", Npy("['descr']"), "not a dict"},
        {"npy key missing", Npy("{'descr': '<f4', 'shape': (2,)}", 8), "lacks"},
        {"npy key unknown", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (2,), 'x': 1}", 8), "other than"},
        {"npy negative dimension", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (-2,)}", 8), "negative"},
        {"npy shape not a tuple", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (2)}", 8), "not a tuple"},
        {"npy shape list", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': [2]}", 8), "not a tuple"},
        {"npy count overflows", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (4294967296, 4294967296, 2)}"),
         "overflows"},
        {"npy bytes overflow", Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (4294967296, 4294967296)}"),
         "overflows"},
        {"npy dimension beyond 64 bits",
         Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (18446744073709551616,)}"), "64 bits"},
        {"npy data beyond the file", Npy(good_npy, 7), "takes 8 bytes"},
        {"npy object array", Npy("{'descr': '|O', 'fortran_order': False, 'shape': (2,)}", 16), "pickle"},
        {"npy structured", Npy("{'descr': [('a', '<f4')], 'fortran_order': False, 'shape': (2,)}", 8), "structured"},
        {"npy unknown kind", Npy("{'descr': '<x4', 'fortran_order': False, 'shape': (2,)}", 8), "unknown kind"},
        {"npy fortran_order 1", Npy("{'descr': '<f4', 'fortran_order': 1, 'shape': (2,)}", 8), "True or False"},
        {"npy version 3 not UTF-8", Npy("{'descr': '<f4\xff', 'fortran_order': False, 'shape': (2,)}", 8, 3), "UTF-8"},
        {"npy header over NumPy's cap", Npy(good_npy + std::string(10000, ' '), 8), "cap"},
        {"npy dict not closed", Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (2,)", 8), "'}'"},

        {"safetensors shorter than its length", {1, 0, 0}, "not a tensor file"},
        {"safetensors header of 2^63",
         [] {
             Bytes b;
             // Ten bytes in all, claiming a header of 2^63. The expected reason is the cap on
             // header size, not the end of the file.
             PutLittle(b, kHuge, 8);
             Put(b, "{}");
             return b;
         }(),
         "cap"},
        {"safetensors header beyond the file",
         [] {
             Bytes b;
             // Here the length is modest enough for the cap, so the refusal must come from
             // comparing it with the bytes that are there.
             PutLittle(b, 100, 8);
             Put(b, "{}");
             return b;
         }(),
         "claims 100"},
        {"safetensors not UTF-8", Safetensors("{\"\xC0\x80\":1}"), "UTF-8"},
        {"safetensors not an object", Safetensors(" {}x"), "after"},
        {"safetensors a million deep",
         Safetensors(R"({"t":{"dtype":"U8","shape":[2],"data_offsets":[0,2],"x":)" + Nested(1000000) + "}}", 2),
         "deeper than 128"},
        {"safetensors tensor not an object", Safetensors(R"({"t":)" + Nested(1000000) + "}"), "not an object"},
        {"safetensors duplicate names", Safetensors("{\"t\":" + kU8Pair + ",\"t\":" + kU8Pair + "}", 2), "two tensors"},
        {"safetensors overlap",
         Safetensors(
             R"({"a":{"dtype":"U8","shape":[2],"data_offsets":[0,2]},"b":{"dtype":"U8","shape":[2],"data_offsets":[1,3]}})",
             3),
         "must begin at 2"},
        {"safetensors gap", Safetensors(R"({"t":{"dtype":"U8","shape":[2],"data_offsets":[1,3]}})", 3),
         "must begin at 0"},
        {"safetensors end before begin",
         Safetensors(
             R"({"t":{"dtype":"U8","shape":[0],"data_offsets":[0,0]},"u":{"dtype":"U8","shape":[2],"data_offsets":[2,0]}})",
             2),
         "must begin"},
        {"safetensors buffer longer", Safetensors("{\"t\":" + kU8Pair + "}", 3), "cover 2 bytes"},
        {"safetensors offsets beyond the buffer",
         Safetensors(R"({"t":{"dtype":"U8","shape":[4],"data_offsets":[0,4]}})", 2), "cover 4 bytes"},
        {"safetensors shape and bytes differ",
         Safetensors(R"({"t":{"dtype":"F32","shape":[2],"data_offsets":[0,4]}})", 4), "take 8"},
        {"safetensors F4 odd", Safetensors(R"({"t":{"dtype":"F4","shape":[3],"data_offsets":[0,2]}})", 2),
         "inside a byte"},
        {"safetensors shape overflows",
         Safetensors(R"({"t":{"dtype":"U8","shape":[4294967296,4294967296],"data_offsets":[0,0]}})"), "overflows"},
        {"safetensors offset beyond 64 bits",
         Safetensors(R"({"t":{"dtype":"U8","shape":[2],"data_offsets":[0,18446744073709551616]}})"), "64 bits"},
        {"safetensors unknown dtype", Safetensors(R"({"t":{"dtype":"u8","shape":[2],"data_offsets":[0,2]}})", 2),
         "unknown dtype"},
        {"safetensors trailing comma", Safetensors("{\"t\":" + kU8Pair + ",}", 2), "'\"' expected"},
        {"safetensors lone surrogate", Safetensors("{\"\\ud800\":" + kU8Pair + "}", 2), "surrogate"},
        {"safetensors metadata number", Safetensors("{\"__metadata__\":{\"a\":1},\"t\":" + kU8Pair + "}", 2),
         "not a string"},
        {"safetensors field twice",
         Safetensors(R"({"t":{"dtype":"U8","dtype":"U8","shape":[2],"data_offsets":[0,2]}})", 2), "two fields"},
        {"safetensors field missing", Safetensors(R"({"t":{"dtype":"U8","shape":[2]}})", 2), "lacks"},
        {"safetensors three offsets", Safetensors(R"({"t":{"dtype":"U8","shape":[2],"data_offsets":[0,2,2]}})", 2),
         "more than two"},
        {"safetensors fraction", Safetensors(R"({"t":{"dtype":"U8","shape":[2.0],"data_offsets":[0,2]}})", 2),
         "fraction"},

        {"gguf magic cut", {'G', 'G', 'U', 'F', 3}, "magic"},
        {"gguf big-endian", Gguf(0, 0, 0x03000000).done(0), "big-endian"},
        {"gguf version 1", Gguf(0, 0, 1).done(0), "version 1"},
        {"gguf version 4", Gguf(0, 0, 4).done(0), "version 4"},
        {"gguf 2^63 pairs", Gguf(0, kHuge).done(0), "key-value pairs"},
        {"gguf 2^63 tensors", Gguf(kHuge, 0).done(0), "tensors"},
        {"gguf key of 2^63 bytes", Gguf(0, 1).u64(kHuge).done(64), "goes beyond"},
        {"gguf string of 2^63 bytes", Gguf(0, 1).str("k").u32(kString).u64(kHuge).done(64), "goes beyond"},
        {"gguf array of 2^63 items", Gguf(0, 1).str("k").u32(kArray).u32(kU8).u64(kHuge).done(64), "goes beyond"},
        {"gguf array of 2^63 strings", Gguf(0, 1).str("k").u32(kArray).u32(kString).u64(kHuge).done(64), "goes beyond"},
        {"gguf arrays nested 9 deep",
         [] {
             Gguf g(0, 1);
             g.str("k").u32(kArray);
             // An array's value is its item type, its count and its items. Each turn writes an
             // array whose one item is again an array, and the uint8 array after the loop closes
             // the nest with zero items, so depth is the one thing wrong.
             for (int i = 0; i < 9; ++i) g.u32(kArray).u64(1);
             g.u32(kU8).u64(0);
             return g.done(64);
         }(),
         "deeper"},
        {"gguf unknown value type", Gguf(0, 1).str("k").u32(13).done(64), "unknown value type 13"},
        {"gguf bool of 2", Gguf(0, 1).str("k").u32(kBool).u8(2).done(64), "bool of value 2"},
        {"gguf key not UTF-8", Gguf(0, 1).str("k\xFF").u32(kU8).u8(1).done(64), "UTF-8"},
        {"gguf key twice", Gguf(0, 2).str("k").u32(kU8).u8(1).str("k").u32(kU8).u8(2).done(64), "two key-value"},
        {"gguf alignment of 48", Gguf(0, 1).str("general.alignment").u32(kU32).u32(48).done(64), "power of two"},
        {"gguf alignment of 0", Gguf(0, 1).str("general.alignment").u32(kU32).u32(0).done(64), "power of two"},
        {"gguf alignment a uint8", Gguf(0, 1).str("general.alignment").u32(kU8).u8(32).done(64), "not a uint32"},
        {"gguf 2^32-1 dimensions", Gguf(1, 0).str("t").u32(0xFFFFFFFF).done(64), "dimensions"},
        {"gguf 5 dimensions", Gguf(1, 0).tensor("t", {1, 1, 1, 1, 1}, kF32, 0).done(64), "5 dimensions"},
        {"gguf count overflows", Gguf(1, 0).tensor("t", {kHuge, kHuge}, kF32, 0).done(64), "overflows"},
        {"gguf bytes overflow", Gguf(1, 0).tensor("t", {kHuge, 4}, kF32, 0).done(64), "overflows"},
        {"gguf unknown type", Gguf(1, 0).tensor("t", {4}, 31, 0).done(64), "unknown ggml type 31"},
        {"gguf row not whole blocks", Gguf(1, 0).tensor("t", {48, 2}, kQ4_0, 0).done(64),
         "multiple of Q4_0's block of 32"},
        {"gguf offset not aligned", Gguf(1, 0).tensor("t", {4}, kF32, 16).done(64), "multiple of the alignment 32"},
        {"gguf data beyond the file", Gguf(1, 0).tensor("t", {17}, kF32, 0).done(64), "takes 68 bytes"},
        {"gguf offset of 2^64-32", Gguf(1, 0).tensor("t", {1}, kF32, ~std::uint64_t{31}).done(64), "takes 4 bytes"},
        {"gguf overlap", Gguf(2, 0).tensor("a", {16}, kF32, 0).tensor("b", {4}, kF32, 32).done(64), "overlap"},
        {"gguf names twice", Gguf(2, 0).tensor("a", {4}, kF32, 0).tensor("a", {4}, kF32, 32).done(64), "two tensors"},
        {"gguf name not UTF-8", Gguf(1, 0).tensor("\xED\xA0\x80", {4}, kF32, 0).done(64), "UTF-8"},
        {"gguf ends in the infos", Gguf(1, 0).str("t").u32(2).u64(4).u64(4).b, "ends inside tensor"},
    };
    // 65 dimensions, written out.
    std::string dims;
    // The dimensions are all 1, so the array is a single 4-byte element and its data is complete;
    // the number of dimensions is what must be refused.
    for (int i = 0; i < 65; ++i) dims += "1, ";
    cases.push_back({"npy 65 dimensions written",
                     Npy("{'descr': '<f4', 'fortran_order': False, 'shape': (" + dims + ")}", 4), "more than 64"});
    return cases;
}

TEST(ReadTensorFile, RefusesHostileHeadersWithTheirReason) {
    for (const Hostile& c : HostileFiles()) {
        // The checks in this loop are EXPECTs, so one case that goes wrong does not hide the ones
        // after it.
        MemoryFile file(c.file);
        const TensorFileReading r = ReadTensorFile(file);
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        // Some of these files carry very long text, such as a million brackets, and the message
        // must stay short whatever it quotes.
        EXPECT_LE(r.error.size(), 400U) << c.what;
    }
}

// One good file of each kind, its tensors covering its end.
std::vector<Bytes> GoodFiles() {
    const std::vector<std::uint64_t> shape = {2, 3};
    // Six floats of 4 bytes make the 24 data bytes added on the next line.
    Bytes npy = NpyHeader("<f4", shape);
    npy.resize(npy.size() + 24);
    // Tensor a takes 2 x 4 = 8 bytes and b takes 4 x 4 bits = 2, which gives the 10 bytes of
    // buffer below.
    const SafetensorsEntry entries[] = {{"a", "F32", {2}}, {"b", "F4", {4}}};
    const std::pair<std::string, std::string> meta[] = {{"k", "v"}};
    const SafetensorsLayout layout = SafetensorsHeader(entries, meta);
    Bytes st(layout.header.begin(), layout.header.end());
    st.resize(st.size() + 10);
    Gguf g(2, 2);
    // Sets the alignment to 16 instead of the default 32, so the offset 48 below is allowed, and
    // done must pad to 16 as well.
    g.str("general.alignment").u32(kU32).u32(16);
    // After the value type array come the item type, the count and then each string with its own
    // length.
    g.str("names").u32(kArray).u32(kString).u64(2).str("x").str("y");
    // w is two rows of one 32-element block, 36 bytes in all. The next multiple of 16 is 48, where
    // v starts; its three floats take 12 bytes, so the data ends at 60.
    g.tensor("w", {32, 2}, kQ4_0, 0).tensor("v", {3}, kF32, 48);
    // ListsTheGoodFiles picks the files by position, so this order has to hold.
    return {npy, st, g.done(60, 16)};  // the last tensor ends the file
}

TEST(ReadTensorFile, RefusesEveryTruncation) {
    for (const Bytes& good : GoodFiles()) {
        MemoryFile whole(good);
        const TensorFileReading full = ReadTensorFile(whole);
        // The whole file must be accepted first, or the refusals below would say nothing about the
        // truncation.
        ASSERT_TRUE(full.file) << full.error;
        // Every shorter length is tried, from the empty file to one missing a single byte. The
        // last is refused because each good file ends exactly where its last tensor does.
        for (std::size_t n = 0; n < good.size(); ++n) {
            const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
            MemoryFile file(cut);
            const TensorFileReading r = ReadTensorFile(file);
            EXPECT_FALSE(r.file) << TensorFileKindName(full.file->kind) << " cut to " << n;
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(ReadTensorFile, ListsTheGoodFiles) {
    const std::vector<Bytes> good = GoodFiles();
    MemoryFile npy(good[0]), st(good[1]), gguf(good[2]);
    const TensorFileReading n = ReadTensorFile(npy);
    ASSERT_TRUE(n.file);
    EXPECT_EQ(n.file->tensors[0].format, "binary32");
    // The ten bytes before the dict and the dict's text together pass 64, so padding to a multiple
    // of 64 puts the data at 128.
    EXPECT_EQ(n.file->tensors[0].offset, 128U);

    const TensorFileReading s = ReadTensorFile(st);
    ASSERT_TRUE(s.file);
    ASSERT_EQ(s.file->tensors.size(), 2U);
    EXPECT_EQ(s.file->tensors[0].name, "a");  // widest first, as the package lays them out
    EXPECT_EQ(s.file->tensors[1].format, "e2m1");
    // Four elements of 4 bits are packed two a byte, hence the 2 bytes checked next, and the first
    // of each pair sits in the low half of its byte.
    EXPECT_EQ(s.file->tensors[1].element_bits, 4);
    EXPECT_EQ(s.file->tensors[1].bytes, 2U);
    EXPECT_TRUE(s.file->tensors[1].low_nibble_first);
    ASSERT_EQ(s.file->metadata.size(), 1U);
    // String values are listed with their quotes, unlike the plain text given to the writer.
    EXPECT_EQ(s.file->metadata[0].value, "\"v\"");

    const TensorFileReading g = ReadTensorFile(gguf);
    ASSERT_TRUE(g.file) << g.error;
    EXPECT_EQ(g.file->alignment, 16U);
    const TensorInfo& w = g.file->tensors[0];
    EXPECT_EQ(w.shape, (std::vector<std::uint64_t>{2, 32}));  // the row last
    EXPECT_EQ(w.format, "q4_0");
    EXPECT_EQ(w.block_elements, 32U);
    // Each block of 32 takes 18 bytes: 16 for the 4-bit codes and 2 for the block's scale. Two
    // blocks make 36.
    EXPECT_EQ(w.bytes, 36U);
    // The file stores 0 for this tensor; the reader adds the start of the data section, so the
    // listed offset can be used directly on the file.
    EXPECT_EQ(w.offset, g.file->data_start);
    EXPECT_EQ(g.file->tensors[1].offset, g.file->data_start + 48);
    // Entry 0 is the alignment pair, as metadata keeps the file's order. An array's type states
    // its item type and count.
    EXPECT_EQ(g.file->metadata[1].type, "string[2]");
    EXPECT_EQ(g.file->metadata[1].value, "[\"x\", \"y\"]");
}

TEST(ReadTensorFile, SummarisesLongValuesWithinTheirBound) {
    Gguf g(0, 2);
    // The string ends in a two-byte UTF-8 character, and at 1002 bytes it must be shortened.
    g.str("long").u32(kString).str(std::string(1000, 'a') + "\xC3\xA9");
    g.str("many").u32(kArray).u32(kU32).u64(100000);
    for (int i = 0; i < 100000; ++i) g.u32(static_cast<std::uint64_t>(i));
    const Bytes file = g.done(0);
    MemoryFile memory(file);
    const TensorFileReading r = ReadTensorFile(memory);
    ASSERT_TRUE(r.file) << r.error;
    for (const MetadataEntry& m : r.file->metadata) {
        // The bound covers the whole summary, the dots included.
        EXPECT_LE(m.value.size(), kMetadataValueChars) << m.key;
        EXPECT_NE(m.value.find("..."), std::string::npos) << m.key;
    }
    // Shortening affects the value alone; the type still gives the full count.
    EXPECT_EQ(r.file->metadata[1].type, "uint32[100000]");
    EXPECT_EQ(r.file->metadata[1].value.substr(0, 10), "[0, 1, 2, ");
    // The last six characters show that the cut falls after a complete item and that the bracket
    // is still closed.
    EXPECT_EQ(r.file->metadata[1].value.substr(r.file->metadata[1].value.size() - 6), ", ...]");
}

// A file whose reads fail: the reason reaches the error.
class FailingFile final : public ByteFile {
public:
    explicit FailingFile(Bytes bytes) : bytes_(std::move(bytes)) {}
    // Claims 4096 bytes more than it holds, so a reader that checks its ranges against the size
    // still goes on to a read that fails.
    std::uint64_t size() const override { return bytes_.size() + 4096; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // A request that reaches past the held bytes fails as a whole and leaves the output as it
        // was; there are no partial reads.
        if (offset + out.size() > bytes_.size()) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    std::string error() const override { return "disk on fire"; }

private:
    Bytes bytes_;
};

TEST(ReadTensorFile, PassesOnTheFilesOwnReadError) {
    // Ten bytes are held: the 8-byte length and the two braces. A read beyond them returns false,
    // and the reader must add the file's own reason to its error.
    FailingFile file(Safetensors("{}"));
    const TensorFileReading r = ReadTensorFile(file);
    EXPECT_FALSE(r.file);
    EXPECT_NE(r.error.find("disk on fire"), std::string::npos) << r.error;
}

TEST(TensorFileKindOf, ReadsTheFirstBytes) {
    // Views the text as bytes without copying. A literal passed directly ends at its first zero
    // byte, which is why the safetensors samples below are built as strings with an explicit
    // length.
    const auto kind = [](std::string_view s) {
        return TensorFileKindOf(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    EXPECT_EQ(kind("\x93NUMPY\x01"), TensorFileKind::npy);
    EXPECT_EQ(kind("GGUF"), TensorFileKind::gguf);
    // Safetensors has no magic: the kind is recognised by an 8-byte length followed by an opening
    // brace.
    EXPECT_EQ(kind(std::string("\x02\0\0\0\0\0\0\0{}", 10)), TensorFileKind::safetensors);
    // Whitespace before the brace is counted in the length, here 3, and does not hide the kind.
    EXPECT_EQ(kind(std::string("\x03\0\0\0\0\0\0\0 \n{", 11)), TensorFileKind::safetensors);
    EXPECT_EQ(kind(std::string("\x02\0\0\0\0\0\0\0[]", 10)), std::nullopt);
    EXPECT_EQ(kind("PK\x03\x04"), std::nullopt);
    EXPECT_EQ(kind(""), std::nullopt);
    EXPECT_STREQ(TensorFileKindName(TensorFileKind::safetensors), "safetensors");
    // Read as a length, the first eight bytes are just a number; it is the zero after them, where
    // a brace should be, that rules out safetensors.
    const Bytes zip = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0};
    MemoryFile file(zip);
    EXPECT_NE(ReadTensorFile(file).error.find("not a tensor file"), std::string::npos);
}

TEST(PresetsStoredInBytes, AreThePresetsOfThatWholeWidth) {
    // Widths round up to whole bytes, so a 6-bit preset belongs to 1: (6 + 7) / 8 = 1. This loop
    // proves that no preset is listed under a wrong size, but empty lists would pass it, so the
    // checks below ask for names.
    for (std::uint64_t bytes = 0; bytes <= 17; ++bytes)
        for (const FloatFormat* f : PresetsStoredInBytes(bytes))
            EXPECT_EQ(static_cast<std::uint64_t>((f->width + 7) / 8), bytes);
    std::vector<std::string> one;
    for (const FloatFormat* f : PresetsStoredInBytes(1)) one.push_back(f->name);
    for (const char* name : {"e4m3fn", "e5m2", "e8m0fnu", "e2m1", "e3m2", "e2m3"})
        EXPECT_NE(std::find(one.begin(), one.end(), name), one.end()) << name;
    std::vector<std::string> two;
    for (const FloatFormat* f : PresetsStoredInBytes(2)) two.push_back(f->name);
    // Compared whole, so both the order and the absence of further presets matter here, while the
    // one-byte list may hold more than the names asked for.
    EXPECT_EQ(two, (std::vector<std::string>{"binary16", "bfloat16"}));
}

TEST(NpyHeader, ReadsBackAndRefusesOtherDescrs) {
    struct Case {
        const char* descr;
        std::vector<std::uint64_t> shape;
        bool fortran;
    };
    // The shapes cover no dimensions at all, an empty array, several dimensions, and a count that
    // fits in 64 bits while its size in bytes does not.
    const Case cases[] = {{"<f4", {3, 4}, false},   {">f8", {}, false},     {"|u1", {0}, true},
                          {"<V2", {1, 2, 3}, true}, {"<M8[s]", {5}, false}, {"<f2", {18446744073709551615U}, false}};
    for (const Case& c : cases) {
        const Bytes header = NpyHeader(c.descr, c.shape, c.fortran);
        ASSERT_EQ(header.size() % 64, 0U) << c.descr;
        EXPECT_EQ(header.back(), '\n');
        // The file is the header alone, with no data after it.
        MemoryFile file(header);
        const TensorFileReading r = ReadTensorFile(file);
        // 2^64 - 1 elements of 2 bytes overflow when the size is computed, so the header can be
        // written but must not be read back.
        if (c.shape.size() == 1 && c.shape[0] > 1000) {
            EXPECT_NE(r.error.find("overflows"), std::string::npos) << r.error;
            continue;
        }
        const bool empty = !c.shape.empty() && c.shape[0] == 0;
        // With no data, only the shape holding a 0 is complete. The others, the shape without
        // dimensions included, need at least one element and are read in the next loop.
        if (!empty) continue;
        ASSERT_TRUE(r.file) << r.error;
        EXPECT_EQ(r.file->tensors[0].dtype, c.descr);
    }
    for (const Case& c : cases) {
        Bytes file = NpyHeader(c.descr, c.shape, c.fortran);
        // Starting from 1 gives a shape without dimensions its single element.
        std::uint64_t count = 1;
        for (const std::uint64_t d : c.shape) count *= d;
        if (count > 1000) continue;
        // Eight bytes an element is enough for the widest type listed. Narrower ones get more than
        // they need, 96 bytes for the 48 of the 3 x 4 floats, and the reader accepts the surplus.
        file.resize(file.size() + count * 8);
        MemoryFile memory(file);
        const TensorFileReading r = ReadTensorFile(memory);
        ASSERT_TRUE(r.file) << c.descr << ": " << r.error;
        EXPECT_EQ(r.file->tensors[0].dtype, c.descr);
        EXPECT_EQ(r.file->tensors[0].shape, c.shape);
        EXPECT_EQ(r.file->tensors[0].fortran_order, c.fortran);
    }
    // An empty result is the refusal. These lack a byte order, a kind, a width or a complete unit,
    // or hold a quote or backslash that would break the quoted text in the dict.
    for (const char* descr : {"", "<", "<4", "<f", "<f4'", "<f4\\", "<M8[", "<M8[]"})
        EXPECT_TRUE(NpyHeader(descr, std::vector<std::uint64_t>{2}).empty()) << descr;
}

TEST(SafetensorsHeader, RefusesWhatThePackageCannotWrite) {
    const std::vector<std::uint64_t> three = {3};
    // Three elements of 4 bits are 12 bits, which end halfway through the second byte.
    const SafetensorsEntry odd_f4[] = {{"t", "F4", three}};
    EXPECT_NE(SafetensorsHeader(odd_f4).error.find("inside a byte"), std::string::npos);
    const SafetensorsEntry unknown[] = {{"t", "F128", three}};
    EXPECT_NE(SafetensorsHeader(unknown).error.find("unknown dtype"), std::string::npos);
    // The names alone clash; differing dtypes do not make them distinct.
    const SafetensorsEntry twice[] = {{"t", "U8", three}, {"t", "F32", three}};
    EXPECT_NE(SafetensorsHeader(twice).error.find("two tensors"), std::string::npos);
    // The format keeps this key for the metadata, so a tensor of that name could not be told from
    // it.
    const SafetensorsEntry reserved[] = {{"__metadata__", "U8", three}};
    EXPECT_FALSE(SafetensorsHeader(reserved).error.empty());
    // With no tensors the JSON is {} padded with six spaces to 8 bytes, and the length in front
    // counts the padding, so the whole header is 16 bytes.
    const SafetensorsLayout none = SafetensorsHeader({});
    EXPECT_EQ(none.header, std::string("\x08\0\0\0\0\0\0\0{}      ", 16));  // the package's own test_empty
}

}  // namespace
}  // namespace tavolix
