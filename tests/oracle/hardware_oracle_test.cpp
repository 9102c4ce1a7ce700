// The engine against the floating-point types the compiler has: the C and
// C++ libraries' readers and the conversions between the types, under each
// of the processor's rounding directions. (Hex-floats are left to MPFR: a C
// library was seen to round subnormal hex-floats wrongly upwards.)
#include <bit>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "oracle/mpfr_reference.hpp"
#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"
#include "x87/hardware.hpp"

#if TAVOLIX_ORACLE_HAVE_QUADMATH
#include <quadmath.h>
#endif

// The wider and narrower types, where the compiler has them on a
// little-endian processor (their bytes are copied in and out as patterns).
#if defined(__SIZEOF_FLOAT128__) && (defined(__x86_64__) || defined(__i386__))
#define TAVOLIX_HAVE_FLOAT128 1
__extension__ typedef __float128 Quad;
#else
#define TAVOLIX_HAVE_FLOAT128 0
#endif
#if defined(__FLT16_MANT_DIG__) && (defined(__x86_64__) || defined(__i386__))
#define TAVOLIX_HAVE_FLOAT16 1
#else
#define TAVOLIX_HAVE_FLOAT16 0
#endif

namespace {

using tavolix::FloatFormat;
using tavolix::Rounding;
using tavolix::UInt128;
namespace oracle = tavolix::oracle;

// The processor's rounding direction, with no trap on any exception (the
// references raise them all), for as long as the object lives.
class HardwareRounding {
public:
    explicit HardwareRounding(Rounding direction) : saved_(std::fegetround()) {
#if defined(__GLIBC__)
        traps_ = fegetexcept();
        fedisableexcept(FE_ALL_EXCEPT);
#endif
        EXPECT_EQ(std::fesetround(Mode(direction)), 0);
    }
    ~HardwareRounding() {
        std::fesetround(saved_);
        std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
        feenableexcept(traps_);
#endif
    }
    HardwareRounding(const HardwareRounding&) = delete;
    HardwareRounding& operator=(const HardwareRounding&) = delete;

    static int Mode(Rounding direction) {
        switch (direction) {
            case Rounding::nearest_even: return FE_TONEAREST;
            case Rounding::toward_zero: return FE_TOWARDZERO;
            case Rounding::up: return FE_UPWARD;
            case Rounding::down: return FE_DOWNWARD;
            case Rounding::nearest_away: break;
        }
        ADD_FAILURE() << "the processor has no nearest-away";
        return FE_TONEAREST;
    }

private:
    int saved_;
    int traps_ = 0;
};

constexpr Rounding kHardwareDirections[] = {Rounding::nearest_even, Rounding::toward_zero, Rounding::up,
                                            Rounding::down};

// The first `bytes` bytes of a value of type T, as a pattern, and back.
template <class T>
UInt128 BitsOf(T value, int bytes) {
    static_assert(std::endian::native == std::endian::little);
    unsigned char b[sizeof(T)] = {};
    std::memcpy(b, &value, sizeof(T));
    UInt128 bits;
    for (int i = bytes - 1; i >= 0; --i) bits = (bits << 8) | UInt128{b[i]};
    return bits;
}
template <class T>
T FromBits(UInt128 bits, int bytes) {
    static_assert(std::endian::native == std::endian::little);
    unsigned char b[sizeof(T)] = {};
    for (int i = 0; i < bytes; ++i, bits = bits >> 8) b[i] = static_cast<unsigned char>(bits.lo & 0xFF);
    T value;
    std::memcpy(&value, b, sizeof(T));
    return value;
}

// Overflow and underflow, which std::from_chars reports without a value:
// the engine must give an infinity or a zero of the text's sign.
bool OutOfRange(const FloatFormat& format, const std::string& reference, UInt128 got) {
    const bool negative = reference[0] == '-';
    const oracle::Decoded d = oracle::Decode(format, got);
    if (d.negative != negative) return false;
    return d.kind == oracle::Decoded::Kind::infinity || (d.kind == oracle::Decoded::Kind::number && d.units.is_zero());
}

template <class T>
void CompareFromChars(const FloatFormat& format, const char* type) {
    auto rng = oracle::EngineFor(std::string("from_chars ") + format.name);
    oracle::Tally tally(std::string(format.name) + " decimal texts against std::from_chars<" + type + ">");
    std::uint64_t out_of_range = 0;
    const std::uint64_t count = oracle::CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const oracle::Written w = oracle::RandomDecimal(rng, format);
        const auto number = tavolix::ParseDecimalNumber(w.text);
        ASSERT_TRUE(number.has_value()) << w.text;
        const UInt128 got = tavolix::DecimalToFormat(format, *number, Rounding::nearest_even);
        T value{};
        const char* end = w.reference.data() + w.reference.size();
        const auto result = std::from_chars(w.reference.data(), end, value);
        ASSERT_EQ(result.ptr, end) << w.reference;
        UInt128 want;  // none when out of range
        bool agreed = false;
        if (result.ec == std::errc::result_out_of_range) {
            agreed = OutOfRange(format, w.reference, got);
            ++out_of_range;
        } else {
            ASSERT_EQ(result.ec, std::errc{}) << w.reference;
            want = BitsOf(value, format.width / 8);
            agreed = got == want;
        }
        if (!tally.check(agreed, format, Rounding::nearest_even, want, got, [&] { return oracle::Shown(w); })) return;
    }
    if (count >= oracle::kCountForShares) {
        EXPECT_LT(out_of_range, count / 2);
    }
}

TEST(FromChars, Binary32) { CompareFromChars<float>(tavolix::kBinary32, "float"); }
TEST(FromChars, Binary64) { CompareFromChars<double>(tavolix::kBinary64, "double"); }

#if TAVOLIX_HAVE_X87
TEST(Strtold, X87InFourDirections) {
    const FloatFormat& format = tavolix::kX87;
    auto rng = oracle::EngineFor("strtold");
    oracle::Tally tally("x87 decimal texts against strtold");
    const std::uint64_t count = oracle::CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const oracle::Written w = oracle::RandomDecimal(rng, format);
        const auto number = tavolix::ParseDecimalNumber(w.text);
        ASSERT_TRUE(number.has_value()) << w.text;
        for (const Rounding direction : kHardwareDirections) {
            long double value = 0;
            {
                HardwareRounding mode(direction);
                char* end = nullptr;
                value = std::strtold(w.reference.c_str(), &end);
                ASSERT_EQ(*end, '\0') << w.reference;
            }
            const UInt128 want = BitsOf(value, 10);
            const UInt128 got = tavolix::DecimalToFormat(format, *number, direction);
            if (!tally.compare(format, direction, want, got, [&] { return oracle::Shown(w); })) return;
        }
    }
}
#endif

// Texts that C libraries were seen to read wrongly; the engine must not.
TEST(LibraryMistakes, EngineReadsThemCorrectly) {
    // 2^49 + 2^-64 + 10^-71, a hair above a midpoint: up, not down to 2^49.
    const char* above_midpoint =
        "562949953421312.00000000000000000005421010862427522170037264004349708557128906250000001";
    const auto number = tavolix::ParseDecimalNumber(above_midpoint);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(tavolix::DecimalToFormat(tavolix::kBinary128, *number, Rounding::nearest_even),
              (UInt128{0x4030000000000000u, 1}));
    // 2^-16495 written out, the exact midpoint between zero and the smallest
    // subnormal: to the even one, zero.
    oracle::Integer five;
    mpz_ui_pow_ui(five.get(), 5, 16495);
    std::string digits(mpz_sizeinbase(five.get(), 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, five.get());
    digits.resize(std::char_traits<char>::length(digits.c_str()));
    const auto tie = tavolix::ParseDecimalNumber(digits + "e-16495");
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->digits.size(), 11530u);
    EXPECT_EQ(tavolix::DecimalToFormat(tavolix::kBinary128, *tie, Rounding::nearest_even), UInt128{});
    EXPECT_EQ(tavolix::DecimalToFormat(tavolix::kBinary128, *tie, Rounding::nearest_away), UInt128{1});
    // A subnormal hex-float rounded upwards.
    const auto hex = tavolix::ParseHexFloat("0x84ec4996848044p-1079");
    ASSERT_TRUE(hex.has_value());
    EXPECT_EQ(tavolix::HexFloatToFormat(tavolix::kBinary64, *hex, Rounding::up), UInt128{0x000427624CB42403u});
}

#if TAVOLIX_ORACLE_HAVE_QUADMATH && TAVOLIX_HAVE_FLOAT128
// The quadmath library's reader rounds both of the first two texts above
// wrongly (to 2^49, and to the smallest subnormal): it is a reference for
// texts of at most 40 significant digits, and MPFR for the rest.
constexpr std::size_t kQuadmathDigits = 40;

std::size_t SignificantDigits(const std::string& reference) {
    const std::size_t first = reference.find_first_of("123456789");
    const std::size_t mark = reference.find('e');
    return first == std::string::npos || first > mark ? 0 : mark - first;
}

TEST(Strtoflt128, Binary128) {
    const FloatFormat& format = tavolix::kBinary128;
    auto rng = oracle::EngineFor("strtoflt128");
    oracle::Tally tally("binary128 decimal texts against strtoflt128");
    std::uint64_t longer = 0;
    const std::uint64_t count = oracle::CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const oracle::Written w = oracle::RandomDecimal(rng, format);
        if (SignificantDigits(w.reference) > kQuadmathDigits) {
            ++longer;
            continue;
        }
        const auto number = tavolix::ParseDecimalNumber(w.text);
        ASSERT_TRUE(number.has_value()) << w.text;
        Quad value = 0;
        {
            HardwareRounding mode(Rounding::nearest_even);
            char* end = nullptr;
            value = strtoflt128(w.reference.c_str(), &end);
            ASSERT_EQ(*end, '\0') << w.reference;
        }
        const UInt128 want = BitsOf(value, 16);
        const UInt128 got = tavolix::DecimalToFormat(format, *number, Rounding::nearest_even);
        if (!tally.compare(format, Rounding::nearest_even, want, got, [&] { return oracle::Shown(w); })) return;
    }
    std::printf("[ skipped  ] %llu texts of more than %zu digits\n", static_cast<unsigned long long>(longer),
                kQuadmathDigits);
    if (count >= oracle::kCountForShares) {
        EXPECT_LT(longer, count / 4);
    }
}
#endif

// Whether the pattern is one of the x87 encodings that are not the
// canonical form of a value or a special (pseudo-denormals included).
bool NonCanonicalX87(const FloatFormat& format, UInt128 bits) {
    if (!format.explicit_integer_bit) return false;
    const int biased = static_cast<int>(bits.field(format.significand_field_bits(), format.exponent_bits).lo);
    return bits.bit(format.fraction_bits) != (biased != 0);
}

// Casts from one type to another under each direction. `soft` marks casts
// that the compiler's run-time library does in software, which reads the
// x87 format without its non-canonical encodings.
template <class From, class To>
void CompareCasts(const FloatFormat& from, const FloatFormat& to, bool soft) {
    const std::string what = std::string(from.name) + " to " + to.name;
    auto rng = oracle::EngineFor("cast " + what);
    oracle::Tally tally(what + " casts");
    const std::uint64_t count = oracle::CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        UInt128 bits = oracle::RandomPattern(rng, from, to);
        if (soft && NonCanonicalX87(from, bits)) bits = bits ^ (UInt128{1} << from.fraction_bits);
        for (const Rounding direction : kHardwareDirections) {
            UInt128 want;
            {
                HardwareRounding mode(direction);
                volatile From x = FromBits<From>(bits, (from.width + 7) / 8);
                volatile To y = static_cast<To>(x);
                want = BitsOf(static_cast<To>(y), to.width / 8);
            }
            const UInt128 got = *tavolix::ConvertFormat(from, bits, to, direction);
            if (!tally.compare(to, direction, want, got, [&] { return what + " " + oracle::Hex(from, bits); })) return;
        }
    }
}

TEST(HardwareCasts, Binary64ToBinary32) { CompareCasts<double, float>(tavolix::kBinary64, tavolix::kBinary32, false); }
TEST(HardwareCasts, Binary32ToBinary64) { CompareCasts<float, double>(tavolix::kBinary32, tavolix::kBinary64, false); }

#if TAVOLIX_HAVE_X87
TEST(HardwareCasts, X87ToBinary64) { CompareCasts<long double, double>(tavolix::kX87, tavolix::kBinary64, false); }
TEST(HardwareCasts, X87ToBinary32) { CompareCasts<long double, float>(tavolix::kX87, tavolix::kBinary32, false); }
TEST(HardwareCasts, Binary64ToX87) { CompareCasts<double, long double>(tavolix::kBinary64, tavolix::kX87, false); }
TEST(HardwareCasts, Binary32ToX87) { CompareCasts<float, long double>(tavolix::kBinary32, tavolix::kX87, false); }
#endif

#if TAVOLIX_HAVE_FLOAT16
TEST(HardwareCasts, Binary32ToBinary16) { CompareCasts<float, _Float16>(tavolix::kBinary32, tavolix::kBinary16, true); }
TEST(HardwareCasts, Binary64ToBinary16) {
    CompareCasts<double, _Float16>(tavolix::kBinary64, tavolix::kBinary16, true);
}
TEST(HardwareCasts, Binary16ToBinary64) {
    CompareCasts<_Float16, double>(tavolix::kBinary16, tavolix::kBinary64, true);
}
#if TAVOLIX_HAVE_X87
TEST(HardwareCasts, X87ToBinary16) { CompareCasts<long double, _Float16>(tavolix::kX87, tavolix::kBinary16, true); }
#endif
#endif

#if TAVOLIX_HAVE_FLOAT128
TEST(HardwareCasts, Binary128ToBinary64) { CompareCasts<Quad, double>(tavolix::kBinary128, tavolix::kBinary64, true); }
TEST(HardwareCasts, Binary128ToBinary32) { CompareCasts<Quad, float>(tavolix::kBinary128, tavolix::kBinary32, true); }
TEST(HardwareCasts, Binary64ToBinary128) { CompareCasts<double, Quad>(tavolix::kBinary64, tavolix::kBinary128, true); }
#if TAVOLIX_HAVE_X87
TEST(HardwareCasts, Binary128ToX87) { CompareCasts<Quad, long double>(tavolix::kBinary128, tavolix::kX87, true); }
TEST(HardwareCasts, X87ToBinary128) { CompareCasts<long double, Quad>(tavolix::kX87, tavolix::kBinary128, true); }
#endif
#if TAVOLIX_HAVE_FLOAT16
TEST(HardwareCasts, Binary128ToBinary16) {
    CompareCasts<Quad, _Float16>(tavolix::kBinary128, tavolix::kBinary16, true);
}
#endif
#endif

}  // namespace
