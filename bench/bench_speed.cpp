// Tavolix against the fastest references for each format, on the typed
// corpus and on random work: texts of 1 to 40 digits with exponents across
// the format's whole range, and random patterns. Reading to nearest: GNU
// MPFR (mpfr_strtofr and mpfr_subnormalize) for every format, strtold for
// x87, strtoflt128 for binary128, std::from_chars for binary32 and
// binary64. Shortest texts: std::to_chars of long double (x87) and of float
// (binary16 and bfloat16 values, which a float holds), quadmath_snprintf
// "%.36Qg" (binary128, a fixed 36 digits). Every digit: snprintf "%.767g"
// (binary64) and mpfr_get_str (binary128 subnormals). scripts/bench.sh puts
// the ratios in BENCHMARKS.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "typed_corpus.hpp"

#if TAVOLIX_BENCH_HAVE_MPFR
#include "mpfr_reading.hpp"
#endif
#if TAVOLIX_BENCH_HAVE_QUADMATH
#include <quadmath.h>
#endif

namespace {

using namespace tavolix;

constexpr std::size_t kInputs = 4096;  // a power of two: cheap wrap-around
constexpr int kMostDigits = 40;

// d.ddd...e±X: 1 to 40 significant digits, the exponent uniform over every
// decimal exponent the format's values have (subnormals included).
std::vector<std::string> random_texts(const FloatFormat& format, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    constexpr double kLog10Of2 = 0.30102999566398120;
    const int lowest = static_cast<int>((format.min_exponent() - format.fraction_bits) * kLog10Of2) - 1;
    const int highest = static_cast<int>(format.max_exponent() * kLog10Of2);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kInputs; ++i) {
        const int n = 1 + static_cast<int>(rng() % kMostDigits);
        std::string text(1, static_cast<char>('1' + rng() % 9));
        if (n > 1) text += '.';
        for (int d = 1; d < n; ++d) text += static_cast<char>('0' + rng() % 10);
        const int exponent = lowest + static_cast<int>(rng() % static_cast<std::uint64_t>(highest - lowest + 1));
        texts.push_back(text + "e" + std::to_string(exponent));
    }
    return texts;
}

const std::vector<std::string>& typed() {
    static const std::vector<std::string> texts = [] {
        auto t = typed_corpus(kInputs);
        for (auto& text : t) std::replace(text.begin(), text.end(), ',', '.');
        return t;
    }();
    return texts;
}

// Random finite patterns of a format.
std::vector<UInt128> random_patterns(const FloatFormat& format, std::uint64_t seed, bool subnormal_only = false) {
    std::mt19937_64 rng(seed);
    std::vector<UInt128> patterns;
    while (patterns.size() < kInputs) {
        UInt128 bits = UInt128{rng(), rng()} & UInt128::low_mask(format.code_bits());
        bits = bits << format.padding_bits;
        if (format.explicit_integer_bit) {  // a canonical x87 pattern: the integer bit says normal or not
            FloatFields f = FieldsOf(format, bits);
            f.integer_bit = f.biased_exponent != 0;
            bits = ComposeBits(format, f);
        }
        if (subnormal_only) bits = bits & UInt128::low_mask(format.fraction_bits);
        if (ValueOf(format, bits) && ClassOf(format, bits) != FloatClass::zero) patterns.push_back(bits);
    }
    return patterns;
}

template <typename Work, typename Input>
void over(benchmark::State& state, const std::vector<Input>& inputs, Work work) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(work(inputs[i++ % kInputs]));
}

// ---- Reading ------------------------------------------------------------------

void read_ours(benchmark::State& state, const FloatFormat& format, const std::vector<std::string>& texts) {
    over(state, texts,
         [&format](const std::string& text) { return ReadDecimal(format, text, Rounding::nearest_even); });
}

#if TAVOLIX_BENCH_HAVE_MPFR
void read_mpfr(benchmark::State& state, const FloatFormat& format, const std::vector<std::string>& texts) {
    MpfrReading mpfr(format);
    over(state, texts, [&mpfr](const std::string& text) { return mpfr.read(text); });
}
#endif

template <typename T>
void read_from_chars(benchmark::State& state, const std::vector<std::string>& texts) {
    over(state, texts, [](const std::string& text) {
        T value{};
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    });
}

void read_strtold(benchmark::State& state, const std::vector<std::string>& texts) {
    over(state, texts, [](const std::string& text) { return std::strtold(text.c_str(), nullptr); });
}

#if TAVOLIX_BENCH_HAVE_QUADMATH
void read_strtoflt128(benchmark::State& state, const std::vector<std::string>& texts) {
    over(state, texts, [](const std::string& text) { return strtoflt128(text.c_str(), nullptr); });
}
#endif

// ---- Texts of patterns ------------------------------------------------------------

void shortest_ours(benchmark::State& state, const FloatFormat& format, const std::vector<UInt128>& patterns) {
    over(state, patterns, [&format](UInt128 bits) { return ShortestText(format, bits); });
}

void exact_ours(benchmark::State& state, const FloatFormat& format, const std::vector<UInt128>& patterns) {
    over(state, patterns, [&format](UInt128 bits) { return ExactDecimalText(format, bits); });
}

// The value of a pattern of a format that a float holds exactly.
float as_float(const FloatFormat& format, UInt128 bits) {
    const ExactBinary v = *ValueOf(format, bits);
    float value = static_cast<float>(static_cast<std::uint32_t>(v.significand.lo));
    value = std::ldexp(value, v.exponent);
    return v.negative ? -value : value;
}

// ---- Registration --------------------------------------------------------------------

struct Corpus {
    const FloatFormat* format;  // of the random texts; none for the typed ones
    const char* name;
    std::vector<std::string> texts;
};

void register_reading(const FloatFormat& format, const Corpus& corpus) {
    const std::string tail = std::string(format.name) + "_" + corpus.name;
    benchmark::RegisterBenchmark(("BM_Read_" + tail).c_str(), read_ours, std::cref(format), std::cref(corpus.texts));
#if TAVOLIX_BENCH_HAVE_MPFR
    benchmark::RegisterBenchmark(("BM_Mpfr_" + tail).c_str(), read_mpfr, std::cref(format), std::cref(corpus.texts));
#endif
}

template <typename Read>
void register_reference(const char* name, const std::vector<Corpus>& corpora, const FloatFormat& format, Read read) {
    for (const Corpus& corpus : corpora) {
        if (corpus.format != nullptr && corpus.format != &format) continue;
        benchmark::RegisterBenchmark((std::string(name) + "_" + corpus.name).c_str(), read, std::cref(corpus.texts));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<const FloatFormat*> formats{&kBinary16,  &kBfloat16, &kBinary32, &kBinary64, &kX87,
                                                  &kBinary128, &kE4M3FN,   &kE5M2,     &kE2M1,     &kE8M0FNU};
    static std::vector<Corpus> corpora;  // held for the benchmarks' whole run
    corpora.push_back({nullptr, "typed", typed()});
    for (const FloatFormat* format : formats) corpora.push_back({format, "random", random_texts(*format, 19)});
    for (const Corpus& corpus : corpora) {
        for (const FloatFormat* format : formats) {
            if (corpus.format == nullptr || corpus.format == format) register_reading(*format, corpus);
        }
    }
    register_reference("BM_FromChars_binary64", corpora, kBinary64, read_from_chars<double>);
    register_reference("BM_FromChars_binary32", corpora, kBinary32, read_from_chars<float>);
    register_reference("BM_Strtold_x87", corpora, kX87, read_strtold);
#if TAVOLIX_BENCH_HAVE_QUADMATH
    register_reference("BM_Strtoflt128_binary128", corpora, kBinary128, read_strtoflt128);
#endif

    static const std::vector<UInt128> x87 = random_patterns(kX87, 23);
    static const std::vector<UInt128> quad = random_patterns(kBinary128, 29);
    static const std::vector<UInt128> half = random_patterns(kBinary16, 31);
    static const std::vector<UInt128> brain = random_patterns(kBfloat16, 37);
    static const std::vector<UInt128> doubles = random_patterns(kBinary64, 41);
    static const std::vector<UInt128> quad_subnormals = random_patterns(kBinary128, 43, true);
    benchmark::RegisterBenchmark("BM_Shortest_x87", shortest_ours, std::cref(kX87), std::cref(x87));
    benchmark::RegisterBenchmark("BM_Shortest_binary128", shortest_ours, std::cref(kBinary128), std::cref(quad));
    benchmark::RegisterBenchmark("BM_Shortest_binary16", shortest_ours, std::cref(kBinary16), std::cref(half));
    benchmark::RegisterBenchmark("BM_Shortest_bfloat16", shortest_ours, std::cref(kBfloat16), std::cref(brain));
    benchmark::RegisterBenchmark("BM_Exact_binary64", exact_ours, std::cref(kBinary64), std::cref(doubles));
    benchmark::RegisterBenchmark("BM_Exact_binary128_subnormal", exact_ours, std::cref(kBinary128),
                                 std::cref(quad_subnormals));
#if defined(__x86_64__) || defined(__i386__)
    benchmark::RegisterBenchmark("BM_ToChars_long_double_x87", [](benchmark::State& state) {
        over(state, x87, [](UInt128 bits) {
            long double value = 0;
            const std::uint64_t words[2] = {bits.lo, bits.hi};
            std::memcpy(&value, words, 10);
            char buffer[64];
            return std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer;
        });
    });
#endif
    // The binary16 and bfloat16 values as floats, which hold them exactly.
    static std::vector<float> half_floats, brain_floats;
    for (const UInt128 bits : half) half_floats.push_back(as_float(kBinary16, bits));
    for (const UInt128 bits : brain) brain_floats.push_back(as_float(kBfloat16, bits));
    for (const auto& [name, values] : {std::pair{"BM_ToChars_float_binary16", &half_floats},
                                       std::pair{"BM_ToChars_float_bfloat16", &brain_floats}}) {
        benchmark::RegisterBenchmark(name, [values = values](benchmark::State& state) {
            over(state, *values, [](float value) {
                char buffer[32];
                return std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer;
            });
        });
    }
    benchmark::RegisterBenchmark("BM_Snprintf767_binary64", [](benchmark::State& state) {
        over(state, doubles, [](UInt128 bits) {
            static char buffer[1100];
            return std::snprintf(buffer, sizeof buffer, "%.767g", std::bit_cast<double>(bits.lo));
        });
    });
#if TAVOLIX_BENCH_HAVE_QUADMATH
    benchmark::RegisterBenchmark("BM_QuadmathSnprintf36_binary128", [](benchmark::State& state) {
        over(state, quad, [](UInt128 bits) {
            __float128 value;
            const std::uint64_t words[2] = {bits.lo, bits.hi};
            std::memcpy(&value, words, sizeof value);
            char buffer[64];
            return quadmath_snprintf(buffer, sizeof buffer, "%.36Qg", value);
        });
    });
#endif
#if TAVOLIX_BENCH_HAVE_MPFR
    benchmark::RegisterBenchmark("BM_MpfrGetStr_binary128_subnormal", [](benchmark::State& state) {
        mpfr_t x;
        mpfr_init2(x, kBinary128.precision());
        // Every digit: a binary128 subnormal's exact value has at most this many.
        constexpr std::size_t kDigits = 11500;
        std::vector<char> buffer(kDigits + 8);
        mpfr_exp_t exponent = 0;
        over(state, quad_subnormals, [&](UInt128 bits) {
            const ExactBinary v = *ValueOf(kBinary128, bits);
            mpfr_set_ui_2exp(x, 0, 0, MPFR_RNDN);
            mpfr_set_uj(x, v.significand.hi, MPFR_RNDN);
            mpfr_mul_2ui(x, x, 64, MPFR_RNDN);
            mpfr_t low;
            mpfr_init2(low, 64);
            mpfr_set_uj(low, v.significand.lo, MPFR_RNDN);
            mpfr_add(x, x, low, MPFR_RNDN);
            mpfr_clear(low);
            mpfr_mul_2si(x, x, v.exponent, MPFR_RNDN);
            return mpfr_get_str(buffer.data(), &exponent, 10, kDigits, x, MPFR_RNDN);
        });
        mpfr_clear(x);
    });
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
