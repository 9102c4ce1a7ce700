// The engine against the standard library and against the same algorithms
// on the hardware 80-bit type. scripts/bench.sh turns the results into a
// table of ratios (BENCHMARKS.md).
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "typed_corpus.hpp"
#include "x87/models.hpp"

namespace {

constexpr std::size_t kInputs = 4096;  // a power of two: cheap wrap-around, fits in L1/L2

std::vector<double> random_finite_doubles() {
    std::mt19937_64 rng(42);
    std::vector<double> values;
    while (values.size() < kInputs) {
        const std::uint64_t bits = rng();
        if ((bits & 0x7FF0000000000000u) != 0x7FF0000000000000u) values.push_back(std::bit_cast<double>(bits));
    }
    return values;
}

std::vector<double> unit_interval_doubles() {
    std::mt19937_64 rng(43);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values(kInputs);
    for (double& v : values) v = unit(rng);
    return values;
}

// Bounded but long: exponents near +-999 and 25-digit significands.
std::vector<std::string> worst_corpus() {
    std::mt19937_64 rng(45);
    std::vector<std::string> texts;
    while (texts.size() < kInputs) {
        std::string digits;
        for (int i = 0; i < 25; ++i) digits += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
        digits.insert(1, ".");
        texts.push_back(digits + (rng() % 2 ? "E-999" : "E-990"));
        if (texts.size() % 4 == 0) texts.back() = "1E999";
    }
    return texts;
}

std::string dotted(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

template <typename Format>
void render(benchmark::State& state, const std::vector<double>& values, Format format) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(values[i++ % kInputs]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

std::string to_chars_15(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
    return {buffer, end};
}

std::string snprintf_15(double v) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return {buffer, static_cast<std::size_t>(n)};
}

std::string format_dec(double v) { return tavolix::FormatDEC(v, '.'); }

#if TAVOLIX_HAVE_X87
// The same digit generation on the hardware type, with a string of its
// fifteen digits standing in for the layout.
std::string format_x87(double v) {
    if (v == 0) return "0";
    const auto d = tavolix::models::x87_digits(v);
    char digits[16];
    std::uint64_t n = d.n;
    for (int i = 14; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    return {digits, 15};
}
#endif

const std::vector<double>& random_values() {
    static const auto values = random_finite_doubles();
    return values;
}
const std::vector<double>& unit_values() {
    static const auto values = unit_interval_doubles();
    return values;
}

void BM_Render_FormatDEC_Random(benchmark::State& s) { render(s, random_values(), format_dec); }
void BM_Render_ToChars15_Random(benchmark::State& s) { render(s, random_values(), to_chars_15); }
void BM_Render_Snprintf15_Random(benchmark::State& s) { render(s, random_values(), snprintf_15); }
void BM_Render_FormatDEC_Unit(benchmark::State& s) { render(s, unit_values(), format_dec); }
void BM_Render_ToChars15_Unit(benchmark::State& s) { render(s, unit_values(), to_chars_15); }
void BM_Render_Snprintf15_Unit(benchmark::State& s) { render(s, unit_values(), snprintf_15); }
BENCHMARK(BM_Render_FormatDEC_Random);
BENCHMARK(BM_Render_ToChars15_Random);
BENCHMARK(BM_Render_Snprintf15_Random);
BENCHMARK(BM_Render_FormatDEC_Unit);
BENCHMARK(BM_Render_ToChars15_Unit);
BENCHMARK(BM_Render_Snprintf15_Unit);
#if TAVOLIX_HAVE_X87
void BM_Render_X87_Random(benchmark::State& s) { render(s, random_values(), format_x87); }
BENCHMARK(BM_Render_X87_Random);
#endif

template <typename Read>
void read(benchmark::State& state, const std::vector<std::string>& texts, Read reader) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader(texts[i++ % kInputs]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

double parse_dec(const std::string& text) { return tavolix::ParseDEC(text).value; }

double from_chars(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

double strtod_(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

#if TAVOLIX_HAVE_X87
// The reader's grammar, then its arithmetic on the hardware type.
double parse_x87(const std::string& text) {
    const tavolix::TDECParts parts = tavolix::SplitDEC(text);
    std::string digits;
    std::size_t fraction = 0;
    bool point = false;
    for (const char c : parts.significand) {
        if (c == '.' || c == ',') {
            point = true;
        } else {
            digits += c;
            fraction += point ? 1 : 0;
        }
    }
    return tavolix::models::x87_read(digits, fraction, parts.exponent).value;
}
#endif

const std::vector<std::string>& typed() {
    static const auto texts = typed_corpus(kInputs);
    return texts;
}
const std::vector<std::string>& typed_dotted() {
    static const auto texts = [] {
        auto t = typed_corpus(kInputs);
        for (auto& s : t) s = dotted(s);
        return t;
    }();
    return texts;
}
const std::vector<std::string>& worst() {
    static const auto texts = worst_corpus();
    return texts;
}

void BM_Read_ParseDEC_Typed(benchmark::State& s) { read(s, typed(), parse_dec); }
void BM_Read_FromChars_Typed(benchmark::State& s) { read(s, typed_dotted(), from_chars); }
void BM_Read_Strtod_Typed(benchmark::State& s) { read(s, typed_dotted(), strtod_); }
void BM_Read_ParseDEC_Worst(benchmark::State& s) { read(s, worst(), parse_dec); }
void BM_Read_FromChars_Worst(benchmark::State& s) { read(s, worst(), from_chars); }
BENCHMARK(BM_Read_ParseDEC_Typed);
BENCHMARK(BM_Read_FromChars_Typed);
BENCHMARK(BM_Read_Strtod_Typed);
BENCHMARK(BM_Read_ParseDEC_Worst);
BENCHMARK(BM_Read_FromChars_Worst);
#if TAVOLIX_HAVE_X87
void BM_Read_X87_Typed(benchmark::State& s) { read(s, typed(), parse_x87); }
void BM_Read_X87_Worst(benchmark::State& s) { read(s, worst(), parse_x87); }
BENCHMARK(BM_Read_X87_Typed);
BENCHMARK(BM_Read_X87_Worst);
#endif

void BM_Encode_Random(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = random_values()[i++ % kInputs];
        benchmark::DoNotOptimize(tavolix::EncodeIEEE({v, v < 0, false, false}));
    }
}
BENCHMARK(BM_Encode_Random);

void BM_Describe_Random(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto image = tavolix::ImageFromBits(std::bit_cast<std::uint64_t>(random_values()[i++ % kInputs]));
        benchmark::DoNotOptimize(tavolix::DescribeIEEE(image, '.'));
    }
}
BENCHMARK(BM_Describe_Random);

}  // namespace

BENCHMARK_MAIN();
