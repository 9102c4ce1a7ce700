/*
 * Checks that hex dumps and array texts turn back into bytes, with the right shape, word width and
 * faults. Some cases read files written by real tools, others use short texts held in tables, and
 * both go through ReadDumpText, which takes the whole text at once. DumpTextReader takes the same
 * text line by line: the caller feeds lines, may empty the byte buffer between them, and calls
 * finish() after the last. The remaining tests cover size limits, the order of bytes in xxd groups
 * and the sentence that says how a text was read.
 */
#include "tavolix/buffer/dump_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tavolix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps line ends and bytes such as 0x1A as they are on disk. A file that does not
// open gives an empty string, so callers must check the size or open it first.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes FileBytes(const std::string& path) {
    const std::string text = FileText(path);
    return {text.begin(), text.end()};
}

// Lists the kept faults for a failure message. The reader may count more faults than it keeps, so
// this can be shorter than fault_count suggests.
std::string FaultsSaid(const DumpReading& r) {
    std::string said;
    for (const DumpLineFault& f : r.faults)
        said += "line " + std::to_string(f.line) + ": " + f.reason + " [" + f.text + "]\n";
    return said;
}

// Tools that print multi-byte words print them in the machine's own order, so the expected bytes
// only come back if the reader assumes that same order.
constexpr BufferByteOrder kHostOrder =
    std::endian::native == std::endian::little ? BufferByteOrder::little : BufferByteOrder::big;

// The dumps the real tools wrote (make_dumps.sh), read back: every one must
// give exactly the bytes they were made of, with no fault, and the same when
// the text streams line by line and the caller takes the bytes as they come.
TEST(DumpTools, ReadBackExactly) {
    const char* dir_env = std::getenv("TAVOLIX_DUMPS_DIR");
    if (dir_env == nullptr) GTEST_SKIP() << "TAVOLIX_DUMPS_DIR not set (the dumps are made by ctest)";
    const std::string dir = dir_env;
    const Bytes fixture = FileBytes(dir + "/fixture.bin");
    ASSERT_EQ(fixture.size(), 425U);
    const Bytes doubles = FileBytes(dir + "/gdb_values.bin");
    ASSERT_EQ(doubles.size(), 64U);
    // The two-byte arrays need a whole number of elements, so the last of the 425 bytes is
    // dropped, which leaves 424 bytes or 212 elements.
    const Bytes even(fixture.begin(), fixture.end() - 1);
    struct Case {
        const char* file;
        DumpShape shape;
        unsigned word_bytes;
        // Refers to one of the three byte vectors above, which must outlive the table.
        const Bytes& expected;
    };
    const Case cases[] = {
        {"xxd.txt", DumpShape::xxd, 1, fixture},           {"xxd_g1.txt", DumpShape::xxd, 1, fixture},
        {"xxd_g4.txt", DumpShape::xxd, 1, fixture},        {"xxd_g8.txt", DumpShape::xxd, 1, fixture},
        {"xxd_c24_g4.txt", DumpShape::xxd, 1, fixture},    {"xxd_c7.txt", DumpShape::xxd, 1, fixture},
        {"xxd_e.txt", DumpShape::xxd, 4, fixture},         {"xxd_e_g8.txt", DumpShape::xxd, 8, fixture},
        {"xxd_a.txt", DumpShape::xxd, 1, fixture},         {"xxd_d.txt", DumpShape::xxd, 1, fixture},
        {"xxd_p.txt", DumpShape::plain_hex, 1, fixture},   {"xxd_i.txt", DumpShape::c_array, 1, fixture},
        {"hexdump_c.txt", DumpShape::hexdump, 1, fixture}, {"hexdump.txt", DumpShape::hexdump, 2, fixture},
        {"od_ax_x1z.txt", DumpShape::od, 1, fixture},      {"od_ad_x1.txt", DumpShape::od, 1, fixture},
        {"od_x1.txt", DumpShape::od, 1, fixture},          {"od_x.txt", DumpShape::od, 2, fixture},
        {"od_ax_x2.txt", DumpShape::od, 2, fixture},       {"od_ax_x4.txt", DumpShape::od, 4, fixture},
        {"od_ad_x8.txt", DumpShape::od, 8, fixture},       {"gdb_xg.txt", DumpShape::gdb, 8, doubles},
        {"gdb_xw.txt", DumpShape::gdb, 4, doubles},        {"gdb_xh.txt", DumpShape::gdb, 2, doubles},
        {"gdb_xb.txt", DumpShape::gdb, 1, doubles},        {"py_list.txt", DumpShape::python, 1, fixture},
        {"py_bytes.txt", DumpShape::python, 1, fixture},   {"py_bytearray.txt", DumpShape::python, 1, fixture},
        {"py_hex.txt", DumpShape::plain_hex, 1, fixture},  {"py_hex_spaced.txt", DumpShape::plain_hex, 1, fixture},
        {"np_u16.txt", DumpShape::python, 2, even},        {"np_i16.txt", DumpShape::python, 2, even},
        {"np_be_u16.txt", DumpShape::python, 2, even},     {"np_u8.txt", DumpShape::python, 1, fixture},
    };
    int read = 0;
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        // A missing file is passed over without a failure; the count after the loop keeps this
        // from hiding a missing set of dumps.
        if (!std::ifstream(path)) continue;  // the Python ones need numpy
        ++read;
        SCOPED_TRACE(c.file);
        const std::string text = FileText(path);
        DumpTextOptions options;
        options.word_order = kHostOrder;
        const DumpReading r = ReadDumpText(text, options);
        EXPECT_EQ(r.fault_count, 0U) << FaultsSaid(r);
        EXPECT_EQ(r.shape, c.shape) << DumpShapeSaid(r);
        EXPECT_EQ(r.word_bytes, c.word_bytes) << DumpShapeSaid(r);
        // GDB's words are a partial view of the doubles: the first bytes.
        const std::size_t n = std::min(r.bytes.size(), c.expected.size());
        // GDB dumps may hold fewer bytes than the file of doubles, but at least 16; every other
        // dump must give the full length. The comparison below covers only the shorter length, so
        // without this check a truncated reading would pass.
        EXPECT_TRUE(c.shape == DumpShape::gdb ? r.bytes.size() >= 16 : r.bytes.size() == c.expected.size())
            << r.bytes.size();
        EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.begin() + static_cast<std::ptrdiff_t>(n), c.expected.begin()));

        // The second reading takes the bytes away after each line. A `*` line must still repeat
        // the line before it, although the caller has already emptied the buffer that held it.
        DumpTextReader reader(options);
        Bytes streamed;
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            reader.feed_line(rest.substr(0, end));
            // The last line may have no newline. Then find() gives npos, substr() takes all that
            // is left, and the whole rest is removed so that the loop ends.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            streamed.insert(streamed.end(), reader.bytes().begin(), reader.bytes().end());
            // Emptying the buffer keeps the next round from appending the same bytes twice.
            // bytes_made() must go on counting them, as the check at the end shows.
            reader.bytes().clear();
        }
        reader.finish();
        // Lines held back until the shape is settled may give their bytes only at finish(), so the
        // buffer is collected once more.
        streamed.insert(streamed.end(), reader.bytes().begin(), reader.bytes().end());
        EXPECT_EQ(streamed, r.bytes);
        EXPECT_EQ(reader.bytes_made(), r.bytes.size());
    }
    // The table has 34 files, nine of them with names starting py_ or np_. The other 25 must be
    // there even where the Python ones are not.
    EXPECT_GE(read, 25);
}

// Takes ints so that the tables can mix characters and numbers without casts; each is reduced to
// its low eight bits.
Bytes B(std::initializer_list<int> bytes) {
    Bytes b;
    for (const int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// The order stands last with a default, so that only the big-endian cases have to name it.
struct TextCase {
    const char* text;
    DumpShape shape;
    unsigned word_bytes;
    Bytes bytes;
    BufferByteOrder order = BufferByteOrder::little;
};

// Hand-written texts in each shape, with the bytes they stand for.
TEST(DumpText, ReadsTheShapesPeoplePaste) {
    // Where no type gives the width, the literals do. In [0x0001, 2] the four hex digits make it
    // two bytes, though the value would fit in one. In [-129, 70000] the second value needs more
    // than two bytes, so both take four: -129 is 0xFFFFFF7F, stored as 7f ff ff ff, and 70000 is
    // 0x11170, stored as 70 11 01 00. In the last case offset 18 is hexadecimal, so the `*` fills
    // up to byte 24 with two more copies of the eight bytes, and the 9 makes 25.
    const TextCase cases[] = {
        // Plain hex: bytes in the order written, however separated.
        {"3f 80 00 00", DumpShape::plain_hex, 1, B({0x3f, 0x80, 0, 0})},
        {"0x3f,0x80, 0X0A\t0x5", DumpShape::plain_hex, 1, B({0x3f, 0x80, 0x0a, 0x05})},
        {"3F800000\n40000000", DumpShape::plain_hex, 1, B({0x3f, 0x80, 0, 0, 0x40, 0, 0, 0})},
        // C arrays: the type gives the width; order little by default.
        {"unsigned char a[] = { 0x3f, 0x80 };", DumpShape::c_array, 1, B({0x3f, 0x80})},
        {"uint16_t x[] = {0x3ff0, 1, 65535};", DumpShape::c_array, 2, B({0xf0, 0x3f, 1, 0, 0xff, 0xff})},
        {"static const int8_t v[4] = {-1, -128, 127, 0xff,};", DumpShape::c_array, 1, B({0xff, 0x80, 0x7f, 0xff})},
        {"uint64_t w[] = {\n  0x3ff0000000000000ull, // one\n  /* two */ 0x4000000000000000\n};", DumpShape::c_array, 8,
         B({0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {"short s[2] = { -2, 0x7fff }; /* a comment\n spanning lines */", DumpShape::c_array, 2,
         B({0xfe, 0xff, 0xff, 0x7f})},
        {"unsigned long long q[] = {1};", DumpShape::c_array, 8, B({1, 0, 0, 0, 0, 0, 0, 0})},
        {"char t[] = {'a', '\\n', '\\x41', 0101, 0};", DumpShape::c_array, 1, B({'a', '\n', 'A', 'A', 0})},
        {"unsigned char d[] = {\n  0x01, 0x02,\n  0x03\n};\nunsigned int d_len = 3;", DumpShape::c_array, 1,
         B({1, 2, 3})},
        {"{0x3ff0, 1}", DumpShape::c_array, 2, B({0xf0, 0x3f, 1, 0})},
        {"uint32_t be[] = {0x11223344};", DumpShape::c_array, 4, B({0x11, 0x22, 0x33, 0x44}), BufferByteOrder::big},
        // Python: lists of the widest literal's width, bytes and numpy.
        {"[0x3f, 128]", DumpShape::python, 1, B({0x3f, 0x80})},
        {"[0x0001, 2]", DumpShape::python, 2, B({1, 0, 2, 0})},
        {"[300, 1]", DumpShape::python, 2, B({0x2c, 0x01, 1, 0})},
        {"[-1, 2]", DumpShape::python, 1, B({0xff, 2})},
        {"[-129, 70000]", DumpShape::python, 4, B({0x7f, 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0})},
        {"data = bytes([0, 255, 0x10])", DumpShape::python, 1, B({0, 255, 16})},
        {"bytearray([\n 1,\n 2,\n])", DumpShape::python, 1, B({1, 2})},
        {"b'\\x00\\x3f?a\\n\\t\\\\\\'\\0\\101'", DumpShape::python, 1,
         B({0, 0x3f, '?', 'a', '\n', '\t', '\\', '\'', 0, 'A'})},
        {"x = b\"ab\" b'c'  # two literals", DumpShape::python, 1, B({'a', 'b', 'c'})},
        {"bytearray(b'\\xff\\xfe')", DumpShape::python, 1, B({0xff, 0xfe})},
        {"rb'\\x00'", DumpShape::python, 1, B({'\\', 'x', '0', '0'})},
        {"np.array([1, 256], dtype=np.uint16)", DumpShape::python, 2, B({1, 0, 0, 1})},
        {"np.array([1, 2], dtype=np.uint32)", DumpShape::python, 4, B({1, 0, 0, 0, 2, 0, 0, 0})},
        {"numpy.array([\n  -1,\n  2], dtype='>i2')", DumpShape::python, 2, B({0xff, 0xff, 0, 2}), BufferByteOrder::big},
        {"array([1, 2], dtype=int8)", DumpShape::python, 1, B({1, 2})},
        {"bytes.fromhex('3f80 0000')", DumpShape::python, 1, B({0x3f, 0x80, 0, 0})},
        // GDB: words in the chosen order; a symbol, templates and prompts.
        {"0x7fffffffe3a0:\t0x3ff0000000000000\t0x4000000000000000", DumpShape::gdb, 8,
         B({0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {"(gdb) x/4xh &v\n0x555555558010 <v<int>::data>:\t0x0001\t0x0203\n0x555555558014 "
         "<v<int>::data+4>:\t0xffff\t0x0000",
         DumpShape::gdb, 2, B({1, 0, 3, 2, 0xff, 0xff, 0, 0})},
        {"0x1000:\t0x11223344", DumpShape::gdb, 4, B({0x11, 0x22, 0x33, 0x44}), BufferByteOrder::big},
        // Offset dumps, with CR LF ends, indentation and blank lines.
        {"00000000: 3f80 0000  ?...\r\n\r\n", DumpShape::xxd, 1, B({0x3f, 0x80, 0, 0})},
        {"  00000000  41 42 43 |ABC|\n  00000003\n", DumpShape::hexdump, 1, B({'A', 'B', 'C'})},
        {"000000 01 02 03 04 05 06 07 08\n*\n000018 09\n000019", DumpShape::od, 1,
         B({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        DumpTextOptions options;
        // The order matters only for words wider than a byte; plain hex and xxd bytes come out as
        // written.
        options.word_order = c.order;
        const DumpReading r = ReadDumpText(c.text, options);
        EXPECT_EQ(r.fault_count, 0U) << FaultsSaid(r);
        EXPECT_EQ(r.shape, c.shape) << DumpShapeSaid(r);
        EXPECT_EQ(r.word_bytes, c.word_bytes) << DumpShapeSaid(r);
        EXPECT_EQ(r.bytes, c.bytes);
    }
}

// An empty list of lines means that the text must read without fault, and then reason_part is not
// looked at.
struct FaultCase {
    const char* text;
    std::vector<std::uint64_t> lines;  // the lines at fault
    Bytes bytes;                       // what the good lines give
    const char* reason_part;           // in the first fault's reason
};

// Lines that fit no shape, or not the text's, are faults of their own line
// number, with a reason; the lines around them still read.
TEST(DumpText, FaultsNameTheirLines) {
    // A bad value costs its whole line: in {1, 256,\n 3} the 1 is dropped with the 256, and only
    // the 3 is kept. A repeat that cannot be worked out is blamed on the `*` line, not on the
    // offset that closes it: after two bytes, offset 3 leaves a gap of one, which is no whole
    // copy. With sixteen bytes and offset 0000100, both hexadecimal (256) and octal (64) give
    // whole copies, so the reader reports the doubt instead of picking one.
    const FaultCase cases[] = {
        {"$ xxd file\n00000000: 0102  ..", {1}, B({1, 2}), "fits no dump shape"},
        {"00000000: 0102  ..\n00000002: 03zz  ..\n00000004: 0506  ..", {2}, B({1, 2, 5, 6}), "hex"},
        {"00000000: 0102  ..\n00000010: 0304  ..", {2}, B({1, 2}), "does not follow"},
        {"3f 80\n3f8\n00", {2}, B({0x3f, 0x80, 0}), "odd count"},
        {"00000000  01 02  |..|\n*\n", {2}, B({1, 2}), "no offset line after it"},
        {"00000000  01 02  |..|\n*\n00000003\n", {2}, B({1, 2}), "whole count"},
        {"*\n00 01", {1}, B({0, 1}), "fits no dump shape"},
        {"0x1000:\t0x01\t0x02\n0x1002:\t0x03\tCannot access memory at address 0x1003",
         {2},
         B({1, 2}),
         "not a hex value"},
        {"0x1000:\t0x01\n0x1001:\t0x0002", {2}, B({1}), "among values"},
        {"uint8_t a[] = {1, 256,\n 3};", {1}, B({3}), "does not fit"},
        {"uint8_t a[] = {1, -1};", {1}, B({}), "does not fit"},
        {"float f[] = {1.0f,\n 2.0f};", {1}, B({}), "floating-point"},
        {"unsigned char a[] = {1, 2};\nunsigned int a_len = 3;", {2}, B({1, 2}), "the length says 3"},
        {"[1, 2,\n x, 3]", {2}, B({1, 2}), "among the values"},
        {"bytes([1, 2, 256])", {1}, B({}), "does not fit"},
        {"np.array([1, 2], dtype=np.float32)", {1}, B({}), "floating-point"},
        {"np.array([1, 70000], dtype=np.uint16)", {1}, B({}), "does not fit"},
        {"[1, 2", {1}, B({1, 2}), "ended inside an array"},
        {"b'\\xff\xc3\xa9'", {1}, B({}), "beyond ASCII"},
        {"0000000 0000 0000 0000 0000 0000 0000 0000 0000\n*\n0000100\n", {2}, Bytes(16, 0), "more than one base"},
        {"0000000 0102 0304\n0000004 0506\n0000006", {}, B({2, 1, 4, 3, 6, 5}), ""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text);
        const DumpReading r = ReadDumpText(c.text);
        std::vector<std::uint64_t> lines;
        for (const DumpLineFault& f : r.faults) lines.push_back(f.line);
        // The whole list is compared, so an extra fault, a missing one or a wrong order fails as
        // well.
        EXPECT_EQ(lines, c.lines) << FaultsSaid(r);
        // Holds because these texts have few faults; past kDumpKeptFaults the count goes on while
        // the list stops, as the endless junk below shows.
        EXPECT_EQ(r.fault_count, r.faults.size());
        EXPECT_EQ(r.bytes, c.bytes);
        if (!r.faults.empty()) {
            EXPECT_NE(r.faults[0].reason.find(c.reason_part), std::string::npos) << FaultsSaid(r);
        }
    }
}

// Input meant to hurt: a `*` claiming gigabytes, a line of tens of
// megabytes, bytes that are not UTF-8, NUL, endless faults.
TEST(DumpText, HostileInputGetsBoundedAnswers) {
    {
        // Offset fffffff0 is a whole number of sixteen-byte lines, so only the size of the repeat
        // can be the reason to refuse it. The first line's sixteen bytes stay.
        const DumpReading r =
            ReadDumpText("00000000  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  |....|\n*\nfffffff0\n");
        ASSERT_EQ(r.fault_count, 1U) << FaultsSaid(r);
        EXPECT_EQ(r.faults[0].line, 2U);
        EXPECT_NE(r.faults[0].reason.find("more than the"), std::string::npos);
        EXPECT_EQ(r.bytes.size(), 16U);
    }
    {
        DumpTextOptions small;
        // The limit counts the bytes the `*` adds, not the whole dump. After four bytes, offset
        // 0x44 asks for 64 more, just allowed; 0x48 asks for 68 and is refused.
        small.longest_repeat = 64;
        EXPECT_EQ(ReadDumpText("000000 01 02 03 04\n*\n000044\n", small).fault_count, 0U);
        EXPECT_EQ(ReadDumpText("000000 01 02 03 04\n*\n000048\n", small).fault_count, 1U);
    }
    {
        // Thirty-two megabytes of hex on one line: read, in one piece.
        std::string line(32u << 20, 'a');
        const DumpReading r = ReadDumpText(line);
        EXPECT_EQ(r.fault_count, 0U);
        EXPECT_EQ(r.bytes.size(), 16u << 20);
        // One digit that is not hex at the very end makes the whole line a fault, so none of the
        // bytes before it may have been given out.
        line.back() = 'g';
        const DumpReading bad = ReadDumpText(line);
        ASSERT_EQ(bad.fault_count, 1U);
        // The quoted text is cut to a fixed length plus three characters, so that a huge bad line
        // does not make a huge report.
        EXPECT_EQ(bad.faults[0].text.size(), kDumpFaultTextBytes + 3);
        EXPECT_TRUE(bad.bytes.empty());
    }
    {
        // The length is passed because the text holds a NUL, at which a string made from the bare
        // literal would stop.
        const std::string junk("\xff\xfe\x00\x1b[31m\xc3\x28 caf\xc3\xa9\t", 17);
        const DumpReading r = ReadDumpText(junk + "\n3f\n");
        ASSERT_EQ(r.fault_count, 1U);
        // What is not printable ASCII is escaped byte by byte, even the valid UTF-8 pair C3 A9,
        // while 0x28 shows as its own character. A terminal printing the fault thus gets no
        // control codes.
        EXPECT_EQ(r.faults[0].text, "\\xFF\\xFE\\x00\\x1B[31m\\xC3( caf\\xC3\\xA9\\t");
        EXPECT_EQ(r.bytes, B({0x3f}));
    }
    {
        std::string text;
        for (int i = 0; i < 1000; ++i) text += "junk\n";
        const DumpReading r = ReadDumpText(text);
        EXPECT_EQ(r.fault_count, 1000U);
        EXPECT_EQ(r.faults.size(), kDumpKeptFaults);
        // Each line is a fault, so the last one kept has the same number as the limit: the first
        // faults are kept, not the latest.
        EXPECT_EQ(r.faults.back().line, kDumpKeptFaults);
    }
}

// xxd -e is told from -g4 by the character column; lines that read the same
// both ways (zeros) wait for the first that does not.
TEST(DumpText, XxdGroupOrderFromTheCharacters) {
    // The group 64636261 beside abcd fits only if its bytes are reversed, since a is 0x61. That
    // settles the order for the zeros of the first line too.
    const char* little = "00000000: 00000000 00000000  ........\n00000008: 64636261 00000000  abcd....\n";
    const DumpReading r = ReadDumpText(little);
    EXPECT_EQ(r.fault_count, 0U) << FaultsSaid(r);
    EXPECT_EQ(r.bytes, B({0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0}));
    EXPECT_EQ(DumpShapeSaid(r), "read as xxd output of 4-byte groups, little-endian, 16 bytes");
    // Here 61626364 stands beside abcd in the same order, so the groups are plain bytes in
    // sequence and the sentence names neither a width nor an order.
    const DumpReading text = ReadDumpText("00000000: 01020304 61626364  ....abcd\n");
    EXPECT_EQ(text.bytes, B({1, 2, 3, 4, 'a', 'b', 'c', 'd'}));
    EXPECT_EQ(DumpShapeSaid(text), "read as xxd output, 8 bytes");
}

TEST(DumpText, SaysHowItRead) {
    EXPECT_EQ(DumpShapeSaid(DumpShape::xxd, 1, BufferByteOrder::little, 4096), "read as xxd output, 4096 bytes");
    EXPECT_EQ(DumpShapeSaid(DumpShape::gdb, 8, BufferByteOrder::little, 64),
              "read as GDB output of 8-byte words, little-endian, 64 bytes");
    // The last number counts bytes and not elements, and one byte takes the singular.
    EXPECT_EQ(DumpShapeSaid(DumpShape::c_array, 2, BufferByteOrder::big, 1),
              "read as a C array of 2-byte elements, big-endian, 1 byte");
    EXPECT_EQ(DumpShapeSaid(ReadDumpText("\n\n")), "no dump found, 0 bytes");
    DumpTextReader reader;
    reader.feed_line("de ad");
    // The sentence must count all bytes made so far, four here, and not the two still in the
    // buffer.
    reader.bytes().clear();
    reader.feed_line("be ef");
    EXPECT_EQ(DumpShapeSaid(reader), "read as plain hex, 4 bytes");
    reader.finish();
    // A line fed after finish() is a fault, yet it still counts among the lines read.
    reader.feed_line("00");
    EXPECT_EQ(reader.fault_count(), 1U);
    EXPECT_EQ(reader.lines_read(), 3U);
}

}  // namespace
}  // namespace tavolix
