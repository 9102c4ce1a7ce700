// The tensor-file readers against the packages that define the formats:
// make_tensor_files.py writes files with numpy and ml_dtypes, safetensors and
// gguf, and beside each the listing the package's own reader gives; each
// listing here must equal it line for line, and the header writers must
// write the packages' headers byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tavolix/buffer/tensor_file.hpp"
#include "tavolix/format/formats.hpp"

namespace tavolix {
namespace {

// An unset variable becomes an empty string, so both tests below need one check to decide whether
// to skip; a variable that is set but empty skips them too.
std::string FixtureDir() {
    const char* dir = std::getenv("TAVOLIX_TENSOR_FIXTURES");
    return dir ? dir : "";
}

// Stream buffer iterators copy the bytes unformatted, so whitespace bytes are kept. A path that
// cannot be opened gives an empty vector and no error here; the reader's refusal of the empty file
// then fails the test.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Binary mode keeps any carriage return in the line, so the comparison sees it. A newline at the
// end of the file adds no empty line, which matters because the number of lines is compared too.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

// A string as Python's json.dumps(ensure_ascii=False) writes it.
std::string Json(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : s) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
        // the test for c < 0x20 below and be escaped as a control character.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\b') {
            out += "\\b";
        } else if (c == '\f') {
            out += "\\f";
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            // Bytes of multi-byte UTF-8 characters pass through one by one and unchanged, which is
            // what ensure_ascii=False asks for.
            out += ch;
        }
    }
    return out + "\"";
}

std::string Num(std::uint64_t v) { return std::to_string(v); }
std::string Bool(bool b) { return b ? "true" : "false"; }

// Two lower-case digits a byte, the high half first: 0x3F gives 3f. Nothing checks the range, so
// offset + count must lie within the bytes.
std::string Hex(const std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint64_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint64_t i = 0; i < count; ++i) {
        out += kHex[bytes[offset + i] >> 4];
        out += kHex[bytes[offset + i] & 15];
    }
    return out;
}

// How many of a tensor's first bytes a listing line shows. The expected files hold the same
// digits, so this must match what the script writes.
constexpr std::uint64_t kHeadBytes = 8;

// The listing in make_tensor_files.py's lines.
std::vector<std::string> Listing(const TensorFile& file, const std::vector<std::uint8_t>& bytes,
                                 const std::string& extra) {
    std::vector<std::string> lines;
    // The keys are written by hand in alphabetical order, and the lines are compared as text, so a
    // new key has to go in its sorted place. The extra field starts with metadata_in_order or
    // np_save, both of which sort between kind and tensors.
    lines.push_back("{\"alignment\": " + Num(file.alignment) + ", \"data_start\": " + Num(file.data_start) +
                    ", \"kind\": " + Json(TensorFileKindName(file.kind)) + extra +
                    ", \"tensors\": " + Num(file.tensors.size()) + ", \"version\": " + Num(file.version) + "}");
    for (const TensorInfo& t : file.tensors) {
        std::string shape;
        for (std::size_t i = 0; i < t.shape.size(); ++i) shape += (i ? ", " : "") + Num(t.shape[i]);
        // A tensor of fewer than eight bytes shows all it has, and an empty one shows an empty
        // string. The offset counts from the start of the file, not from data_start.
        const std::string head = Hex(bytes, t.offset, std::min(t.bytes, kHeadBytes));
        std::string l = "{";
        // Byte order and Fortran order are listed for .npy files alone; the two conditions are
        // separate so that each key falls in its sorted place.
        if (file.kind == TensorFileKind::npy) l += "\"big_endian\": " + Bool(t.big_endian) + ", ";
        l += "\"bytes\": " + Num(t.bytes) + ", \"dtype\": " + Json(t.dtype) + ", ";
        if (file.kind == TensorFileKind::npy) l += "\"fortran_order\": " + Bool(t.fortran_order) + ", ";
        l += "\"head\": " + Json(head) + ", \"name\": " + Json(t.name) + ", \"offset\": " + Num(t.offset) +
             ", \"shape\": [" + shape + "]}";
        lines.push_back(l);
    }
    for (const MetadataEntry& m : file.metadata) {
        // Types whose values are compared as text. For others, such as floats and arrays, the line
        // has the key and type without the value; an array's type carries its length, as in
        // string[2], so it matches no name here.
        static const std::vector<std::string> kShown = {"uint8", "int8",   "uint16", "int16", "uint32",
                                                        "int32", "uint64", "int64",  "bool",  "string"};
        const bool shown = std::find(kShown.begin(), kShown.end(), m.type) != kShown.end();
        // A string's value already carries its own quotes, so Json quotes it a second time: the
        // value "v" appears as "\"v\"".
        lines.push_back("{\"key\": " + Json(m.key) + ", \"type\": " + Json(m.type) +
                        (shown ? ", \"value\": " + Json(m.value) : std::string()) + "}");
    }
    return lines;
}

// The raw text of a quoted value without escapes other than \" and \\.
std::string Unquoted(const std::string& quoted) {
    std::string out;
    // Starting at 1 and stopping before the last character drops the two quotes. Writing i + 1 <
    // size, not i < size - 1, keeps an empty string from wrapping the unsigned bound.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\') ++i;
        out += quoted[i];
    }
    return out;
}

// Accepts a float preset's name or one of the integer, bool and block names listed here; a reader
// that gives a tensor any other format name fails the test below.
bool IsElementName(const std::string& format) {
    static const std::vector<std::string> kOthers = {
        "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64", "bool",       "q4_0",      "q4_1",
        "q5_0", "q5_1",  "q8_0",  "q2_k",  "q3_k",  "q4_k",   "q5_k",   "q6_k",   "gguf_mxfp4", "gguf_nvfp4"};
    return PresetNamed(format) != nullptr || std::find(kOthers.begin(), kOthers.end(), format) != kOthers.end();
}

TEST(TensorFilePackages, ListEveryFileAsItsPackageReadsIt) {
    const std::string dir = FixtureDir();
    if (dir.empty()) GTEST_SKIP() << "TAVOLIX_TENSOR_FIXTURES is not set (the fixture script did not run)";
    const std::vector<std::string> names = ReadLines(dir + "/files.txt");
    // Without a lower bound, a missing or empty files.txt would let the loop run zero times and
    // the test pass.
    ASSERT_GE(names.size(), 25U);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadBytes(dir + "/" + name);
        const std::vector<std::string> expected = ReadLines(dir + "/" + name + ".expected");
        MemoryFile memory(bytes);
        const TensorFileReading reading = ReadTensorFile(memory);
        ASSERT_TRUE(reading.file) << reading.error;
        const TensorFile& file = *reading.file;
        // These flags tell how the package wrote the file, which the reader does not report. They
        // are copied from the expected first line, so that line's comparison cannot fail on them;
        // they serve to choose the header checks further down.
        std::string extra;
        if (file.kind == TensorFileKind::npy)
            extra = ", \"np_save\": " +
                    std::string(expected[0].find("\"np_save\": true") != std::string::npos ? "true" : "false");
        // One metadata key or none: the writer's sorted keys are the package's order.
        const std::string writer_flag = ", \"metadata_in_order\": true";
        if (file.kind == TensorFileKind::safetensors)
            extra = expected[0].find(writer_flag) != std::string::npos ? writer_flag : ", \"metadata_in_order\": false";
        const std::vector<std::string> lines = Listing(file, bytes, extra);
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
        for (const TensorInfo& t : file.tensors) {
            if (!t.format.empty()) {
                EXPECT_TRUE(IsElementName(t.format)) << t.format;
            }
        }

        // The writers, given the listing, write the package's header.
        if (file.kind == TensorFileKind::npy && expected[0].find("\"np_save\": true") != std::string::npos) {
            const TensorInfo& t = file.tensors[0];
            const std::vector<std::uint8_t> header = NpyHeader(t.dtype, t.shape, t.fortran_order);
            // Everything before the array's offset is header: magic, version, length, dict and
            // padding.
            EXPECT_EQ(header, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + t.offset));
        }
        if (file.kind == TensorFileKind::safetensors && extra == writer_flag) {
            std::vector<SafetensorsEntry> entries;
            for (const TensorInfo& t : file.tensors) entries.push_back({t.name, t.dtype, t.shape});
            std::vector<std::pair<std::string, std::string>> metadata;
            // The listing holds the value with quotes and escapes, while the writer takes the
            // plain text; passing it as listed would quote it twice.
            for (const MetadataEntry& m : file.metadata) metadata.emplace_back(m.key, Unquoted(m.value));
            const SafetensorsLayout layout = SafetensorsHeader(entries, metadata);
            ASSERT_EQ(layout.error, "");
            EXPECT_EQ(layout.header, std::string(bytes.begin(), bytes.begin() + file.data_start));
            // The places follow the order of the entries passed in, each an offset from the start
            // of the file and a byte count, so they can be compared index by index with what the
            // reader found.
            for (std::size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ(layout.places[i].first, file.tensors[i].offset);
                EXPECT_EQ(layout.places[i].second, file.tensors[i].bytes);
            }
        }
    }
}

// The element names where the packages name the type: ml_dtypes' names are
// the presets' aliases, and safetensors and GGUF carry them.
TEST(TensorFilePackages, NameTheElementsAsThePackagesDo) {
    const std::string dir = FixtureDir();
    if (dir.empty()) GTEST_SKIP() << "TAVOLIX_TENSOR_FIXTURES is not set (the fixture script did not run)";
    const std::vector<std::uint8_t> bytes = ReadBytes(dir + "/every.safetensors");
    MemoryFile memory(bytes);
    const TensorFileReading reading = ReadTensorFile(memory);
    ASSERT_TRUE(reading.file) << reading.error;
    int named = 0;
    for (const TensorInfo& t : reading.file->tensors) {
        // Drops the prefix up to the first underscore, so a later one stays: x_float4_e2m1fn gives
        // float4_e2m1fn. With no underscore, npos + 1 wraps to 0 and the whole name is kept.
        const std::string numpy_name = t.name.substr(t.name.find('_') + 1);
        const std::string alias = numpy_name == "float16"   ? "half"
                                  : numpy_name == "float32" ? "single"
                                  : numpy_name == "float64" ? "double"
                                                            : numpy_name;
        if (const FloatFormat* f = PresetNamed(alias)) {
            // The alias may differ from the preset's own name, and the tensor carries the latter,
            // so the comparison uses f->name.
            EXPECT_EQ(t.format, f->name) << t.name;
            EXPECT_EQ(t.element_bits, f->width) << t.name;
            ++named;
        } else if (numpy_name != "complex64") {
            EXPECT_EQ(t.format, numpy_name == "bool" ? "bool" : numpy_name) << t.name;
        }
    }
    // Pins how many tensors took the preset branch, so an alias that stops resolving, or a fixture
    // that loses a type, shows up here.
    EXPECT_EQ(named, 9);
}

}  // namespace
}  // namespace tavolix
