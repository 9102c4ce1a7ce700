// The buffer commands end to end, in-process: files written by the test,
// read back through tavolix-cli's own options.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "decimal_counter.hpp"
#include "support/cli_run.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/formats.hpp"

namespace tavolix {
namespace {

using testing::json_lines;
using testing::run_cli;

class BufferCommands : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("tavolix-buffer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        std::ofstream(path, std::ios::binary) << bytes;
        paths_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (const auto& p : paths_) std::filesystem::remove(p);
    }
    std::vector<std::filesystem::path> paths_;
};

// 1, NaN, -inf, 0.1 in binary32, little-endian, and two bytes more.
const std::string kFloats("\x00\x00\x80\x3f\x00\x00\xc0\x7f\x00\x00\x80\xff\xcd\xcc\xcc\x3d\x01\x02", 18);

TEST_F(BufferCommands, DumpGivesARowAnElementAndReportsTheTrailingPiece) {
    const std::string file = write("floats.bin", kFloats);
    const auto run = run_cli({"dump", "--json", "--format", "binary32", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = json_lines(run.out);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0]["hex"], "3F800000");
    EXPECT_EQ(rows[1]["class"], "quiet NaN");
    EXPECT_EQ(rows[2]["shortest"], "-INF");
    EXPECT_EQ(rows[3]["offset"], 12);
    EXPECT_EQ(rows[3]["shortest"], "0.1");
    EXPECT_EQ(rows[4]["trailing_offset"], 16);
    EXPECT_EQ(rows[4]["trailing_bytes"], 2);

    // The same bytes from standard input, a piece of them, in both orders.
    const auto piece =
        run_cli({"dump", "--json", "--format=binary32", "--offset", "4", "--stride", "8", "--byte-order", "both", "-"},
                kFloats);
    ASSERT_EQ(piece.status, 0) << piece.err;
    const auto piece_rows = json_lines(piece.out);
    ASSERT_EQ(piece_rows.size(), 2U);  // at 4 and 12; 20 lies beyond
    EXPECT_EQ(piece_rows[1]["hex"], "3DCCCCCD");
    EXPECT_EQ(piece_rows[1]["big_endian"]["hex"], "CDCCCC3D");

    const auto summary = run_cli({"dump", "--summary", "--json", "--format", "binary32", file});
    const auto s = nlohmann::json::parse(summary.out);
    EXPECT_EQ(s["count"], 4);
    EXPECT_EQ(s["nan_indices"], nlohmann::json::array({1}));
    EXPECT_EQ(s["infinity_indices"], nlohmann::json::array({2}));
    EXPECT_EQ(s["smallest"]["shortest"], "0.1");
    EXPECT_EQ(s["trailing_bytes"], 2);

    const auto kept = run_cli({"dump", "--json", "--format", "binary32", "--filter", "0..0.5", file});
    ASSERT_EQ(json_lines(kept.out).size(), 2U);  // 0.1, and the trailing piece
}

TEST_F(BufferCommands, DumpReadsADumpPastedAsTextAndSaysWhatItReadItAs) {
    const std::string xxd = "00000000: 0000 803f 0000 c07f cdcc cc3d 0102       ...?.......=..\n";
    const auto run = run_cli({"dump", "--json", "--format", "binary32"}, xxd);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = json_lines(run.out);
    ASSERT_EQ(rows.size(), 5U);  // three numbers, the trailing piece, what was read
    EXPECT_EQ(rows[2]["shortest"], "0.1");
    EXPECT_EQ(rows[3]["trailing_bytes"], 2);
    EXPECT_EQ(rows[4]["said"], "read as xxd output, 14 bytes");

    const auto faulty = run_cli({"dump", "--format", "e4m3fn"}, "38 40\nnot hex\n7f\n");
    EXPECT_EQ(faulty.status, 1);
    EXPECT_NE(faulty.out.find("read as plain hex, 3 bytes"), std::string::npos) << faulty.out;
    EXPECT_NE(faulty.err.find("line 2"), std::string::npos) << faulty.err;
}

TEST_F(BufferCommands, RefusalsSayWhatIsMissing) {
    const std::string file = write("raw.bin", kFloats);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"dump", file}, 2, "need --format"},
        {{"dump", "--format", "binary33", file}, 2, "--format"},
        {{"dump", "--format", "binary32", "--tensor", "w", file}, 1, "no npy, safetensors or GGUF"},
        {{"dump", "--format", "binary32", "/nonexistent/tavolix"}, 4, "cannot open"},
        {{"dump", "--format", "binary32", "--stride", "2", file}, 2, "stride"},
        {{"dump", "--to", "e4m3fn", file}, 2, "not an option of dump"},
        {{"quantize", file}, 2, "--to"},
        {{"tensors", file}, 1, "safetensors"},
        {{"pack", "1"}, 2, "--format"},
    };
    for (const Case& c : cases) {
        const auto run = run_cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.front() << " " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

// Every preset: random patterns' shortest texts packed back give the same
// patterns, and the dump of the packed bytes gives the same texts.
TEST_F(BufferCommands, PackThenDumpGivesTheNumbersBackInEveryFormat) {
    std::mt19937_64 random(20270101);
    for (const FloatFormat* format : Presets()) {
        std::string numbers;
        std::vector<std::string> expected;
        for (int i = 0; i < 40; ++i) {
            UInt128 bits{random(), random()};
            bits = bits & UInt128::low_mask(format->code_bits()) & ~UInt128::low_mask(format->padding_bits);
            if (!IsCodeOf(*format, bits) || !ValueOf(*format, bits) || IsNoncanonicalClass(ClassOf(*format, bits)))
                continue;
            expected.push_back(ShortestText(*format, bits));
            numbers += expected.back() + (i % 3 == 0 ? ", " : "\n");
        }
        const auto packed = run_cli({"pack", "--format", format->name}, numbers);
        ASSERT_EQ(packed.status, 0) << format->name << packed.err;
        const std::string file = write(std::string(format->name) + ".bin", packed.out);
        const auto dumped = run_cli({"dump", "--json", "--format", format->name, file});
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        const auto rows = json_lines(dumped.out);
        ASSERT_EQ(rows.size(), expected.size() + (format->width == 4 && expected.size() % 2 == 1 ? 1 : 0))
            << format->name;
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i]["shortest"], expected[i]) << format->name;
    }
}

TEST_F(BufferCommands, PackWritesTheShapesPeoplePaste) {
    EXPECT_EQ(run_cli({"pack", "--format", "e2m1", "--as", "hex", "1", "2", "3"}).out, "42 05\n");
    EXPECT_EQ(run_cli({"pack", "--format", "binary16", "--byte-order", "big", "--as", "c-array", "[1, -2]"}).out,
              "static const unsigned char values[4] = {\n    0x3c, 0x00, 0xc0, 0x00,\n};\n");
    EXPECT_EQ(run_cli({"pack", "--format", "binary32", "--as", "gas", "0.1"}).out,
              ".long 0x3DCCCCCD /* 0.1 */\n.byte 0xCD, 0xCC, 0xCC, 0x3D /* 0.1 */\n");
    EXPECT_EQ(run_cli({"pack", "--format", "int16", "--as", "hex", "--", "-1", "0x7fff"}).out, "ff ff ff 7f\n");
    const auto refused = run_cli({"pack", "--format", "uint8", "1", "256", "2"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, std::string("\x01\x02", 2));  // the others are packed
    EXPECT_NE(refused.err.find("\"256\""), std::string::npos);
}

// Packed into the tensor files and dumped back: the files' own names for
// the types, the sub-byte codes packed as safetensors packs them.
TEST_F(BufferCommands, PackWritesTensorFilesThatDumpReadsBack) {
    struct Case {
        const char* format;
        const char* as;
        const char* dtype;  // as `tensors` lists it
    };
    const Case cases[] = {
        {"binary32", "npy", "<f4"},         {"bfloat16", "npy", "<V2"},         {"int16", "npy", "<i2"},
        {"e2m1", "safetensors", "F4"},      {"e3m2", "safetensors", "F6_E3M2"}, {"e4m3fn", "safetensors", "F8_E4M3"},
        {"binary16", "safetensors", "F16"},
    };
    const std::vector<std::string> numbers{"1", "2", "3", "-4", "4", "0", "6", "-1"};
    for (const Case& c : cases) {
        std::vector<std::string> args{"pack", "--format", c.format, "--as", c.as, "--"};
        args.insert(args.end(), numbers.begin(), numbers.end());
        const auto packed = run_cli(args);
        ASSERT_EQ(packed.status, 0) << c.format << " " << packed.err;
        const std::string file = write(std::string(c.format) + "." + c.as, packed.out);
        const auto listed = nlohmann::json::parse(run_cli({"tensors", "--json", file}).out);
        ASSERT_EQ(listed["tensors"].size(), 1U) << c.format;
        EXPECT_EQ(listed["tensors"][0]["dtype"], c.dtype);
        EXPECT_EQ(listed["tensors"][0]["shape"], nlohmann::json::array({numbers.size()}));
        // A void type says nothing of its format: the dump is told it.
        const bool void_type = std::string(c.dtype).find('V') != std::string::npos;
        std::vector<std::string> dump{"dump", "--json", file};
        if (void_type) dump.insert(dump.end(), {"--format", c.format});
        const auto rows = json_lines(run_cli(dump).out);
        ASSERT_EQ(rows.size(), numbers.size()) << c.format;
        for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(rows[i]["shortest"], numbers[i]) << c.format;
    }
    EXPECT_EQ(run_cli({"pack", "--format", "x87", "--as", "safetensors", "1"}).status, 2);
    EXPECT_EQ(run_cli({"pack", "--format", "e2m1", "--as", "safetensors", "1"}).status, 1);  // half a byte
}

// Numbers into MX blocks: under both scale rules side by side, and as bytes
// that dump decodes back. 7.5 clips to 6 under OCP's rule (scale 1) and
// rounds to 8 under the rule that clips nothing (scale 2).
TEST_F(BufferCommands, PackEncodesBlocksUnderEitherScaleRule) {
    const auto both = run_cli({"pack", "--format", "mxfp4", "--json", "7.5", "1", "0.25"});
    ASSERT_EQ(both.status, 0) << both.err;
    const auto block = nlohmann::json::parse(both.out);
    const auto& ocp = block["rules"][0];
    const auto& ceil = block["rules"][1];
    EXPECT_EQ(ocp["scale_rule"], "ocp");
    EXPECT_EQ(ocp["scale"], "1");
    EXPECT_EQ(ocp["clipped"], 1);
    EXPECT_EQ(ocp["elements"].size(), 3U);
    EXPECT_EQ(ocp["elements"][0]["stored"], "6");
    EXPECT_EQ(ocp["elements"][0]["error"], "-1.5");
    EXPECT_EQ(ceil["scale"], "2");
    EXPECT_EQ(ceil["clipped"], 0);
    EXPECT_EQ(ceil["elements"][0]["stored"], "8");
    EXPECT_EQ(ceil["elements"][2]["error"], "-0.25");

    const auto bytes = run_cli({"pack", "--format", "mxfp4", "--scale-rule", "ceil", "7.5", "1", "0.25"});
    ASSERT_EQ(bytes.status, 0) << bytes.err;
    ASSERT_EQ(bytes.out.size(), 17U);  // one block: the scale byte and 16 bytes of codes
    const std::string file = write("block.bin", bytes.out);
    const auto rows = json_lines(run_cli({"dump", "--json", "--format", "mxfp4", "--count", "3", file}).out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0]["value"], "8");
    EXPECT_EQ(rows[1]["value"], "1");
    EXPECT_EQ(rows[2]["value"], "0");
    EXPECT_EQ(run_cli({"pack", "--format", "q4_0", "1"}).status, 2);
}

// A safetensors file: an 8-byte little-endian header length, the JSON
// header, the data.
std::string safetensors(const std::string& header, const std::string& data) {
    std::string file(8, '\0');
    for (int i = 0; i < 8; ++i)
        file[static_cast<std::size_t>(i)] = static_cast<char>((header.size() >> (8 * i)) & 0xFF);
    return file + header + data;
}

TEST_F(BufferCommands, TensorsListAFileAndDumpReadsOneByName) {
    const std::string file = write(
        "t.safetensors",
        safetensors(
            R"({"a":{"dtype":"F32","shape":[2],"data_offsets":[0,8]},"b":{"dtype":"F8_E4M3","shape":[2,1],"data_offsets":[8,10]},"__metadata__":{"k":"v"}})",
            std::string("\x00\x00\x80\x3f\xcd\xcc\xcc\x3d\x38\x7f", 10)));
    const auto listed = run_cli({"tensors", "--json", file});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const auto listing = nlohmann::json::parse(listed.out);
    EXPECT_EQ(listing["kind"], "safetensors");
    ASSERT_EQ(listing["tensors"].size(), 2U);
    EXPECT_EQ(listing["tensors"][1]["name"], "b");
    EXPECT_EQ(listing["tensors"][1]["format"], "e4m3fn");
    EXPECT_EQ(listing["tensors"][1]["shape"], nlohmann::json::array({2, 1}));

    const auto b = run_cli({"dump", "--json", "--tensor", "b", file});
    ASSERT_EQ(b.status, 0) << b.err;
    const auto rows = json_lines(b.out);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]["shortest"], "1");
    EXPECT_EQ(rows[1]["class"], "NaN");
    EXPECT_EQ(run_cli({"dump", file}).status, 2);  // two tensors: which?
    EXPECT_EQ(run_cli({"dump", "--tensor", "c", file}).status, 1);
}

// An .npy file as np.save writes one of ml_dtypes' types: version 1.0, the
// header padded with spaces and a newline to 64 bytes, the codes a byte each.
std::string npy(const std::string& descr, const std::string& data) {
    std::string dict =
        "{'descr': '" + descr + "', 'fortran_order': False, 'shape': (" + std::to_string(data.size()) + ",), }";
    dict.append((64 - (10 + dict.size() + 1) % 64) % 64, ' ');
    dict += '\n';
    return std::string("\x93NUMPY\x01\x00", 8) + static_cast<char>(dict.size()) + '\0' + dict + data;
}

TEST_F(BufferCommands, VoidBytesOfNarrowFormatsAreReadACodeAByte) {
    // float4_e2m1fn's codes 1.5, -0.5, 6 and a byte that holds no code.
    const std::string file = write("e2m1.npy", npy("<V1", std::string("\x03\x09\x07\x42", 4)));
    const auto run = run_cli({"dump", "--json", "--format", "e2m1", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = json_lines(run.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0]["shortest"], "1.5");
    EXPECT_EQ(rows[1]["shortest"], "-0.5");
    EXPECT_EQ(rows[2]["shortest"], "6");
    EXPECT_EQ(rows[2]["offset"], 2);
    EXPECT_FALSE(rows[2].contains("nibble"));
    EXPECT_EQ(rows[3]["class"], "not a code");

    // Quantising has no value for the byte that holds no code: it says which.
    const auto quantized = run_cli({"quantize", "--json", "--format", "e2m1", "--to", "e8m0fnu", file});
    EXPECT_EQ(quantized.status, 1);
    EXPECT_EQ(quantized.out, "");
    EXPECT_NE(quantized.err.find("element 3 (offset 3) holds 42, no code of e2m1"), std::string::npos) << quantized.err;
    const auto first = run_cli({"quantize", "--json", "--format", "e2m1", "--to", "e8m0fnu", "--count", "3", file});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(nlohmann::json::parse(first.out)["count"], 3);

    // Safetensors' 6-bit codes go four in three bytes, from the lowest bit up:
    // 0x030201 holds 0x01, 0x08, 0x30 and 0x00.
    const std::string f6 = write(
        "f6.safetensors", safetensors(R"({"a":{"dtype":"F6_E2M3","shape":[4],"data_offsets":[0,3]}})", "\x01\x02\x03"));
    const auto six = run_cli({"dump", "--json", f6});
    ASSERT_EQ(six.status, 0) << six.err;
    const auto six_rows = json_lines(six.out);
    ASSERT_EQ(six_rows.size(), 4U);
    EXPECT_EQ(six_rows[0]["hex"], "01");
    EXPECT_EQ(six_rows[1]["hex"], "08");
    EXPECT_EQ(six_rows[2]["hex"], "30");
    EXPECT_EQ(six_rows[3]["part"], 3);
    EXPECT_EQ(run_cli({"dump", "--format", "e4m3fn", f6}).status, 2);
}

}  // namespace
}  // namespace tavolix

namespace tavolix {
namespace {

// The counted digits equal to_chars' for steps of every size, across the
// lengths' boundaries and near the top of the range.
TEST(DecimalCounter, CountsAsToCharsWrites) {
    const std::uint64_t top = ~std::uint64_t{0};
    const std::uint64_t starts[] = {0, 7, 95, 995, 99'999'999'999, top - 25};
    for (const std::uint64_t start : starts) {
        cli::DecimalCounter counter;
        std::uint64_t n = start;
        for (int i = 0; i < 60 && n <= top - 12; ++i) {
            n += static_cast<std::uint64_t>(i % 13);  // steps of 0 to 12: some counted, some written anew
            EXPECT_EQ(counter.at(n), std::to_string(n));
        }
        EXPECT_EQ(counter.at(start / 2), std::to_string(start / 2));  // back down
    }
    cli::DecimalCounter counter;
    EXPECT_EQ(counter.at(top), std::to_string(top));
}

}  // namespace
}  // namespace tavolix
