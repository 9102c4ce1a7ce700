// Reading and inspecting numbers in every format, against the standard
// library (binary32 and binary64 to nearest) and against GNU MPFR doing the
// same correctly rounded conversions. scripts/bench.sh puts the ratios in
// BENCHMARKS.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "tavolix/exact/read_number.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "typed_corpus.hpp"

#if TAVOLIX_BENCH_HAVE_MPFR
#include "mpfr_reading.hpp"
#endif

namespace {

using namespace tavolix;

constexpr std::size_t kInputs = 4096;  // a power of two: cheap wrap-around

// The typed corpus with '.' for every separator, which every reader here takes.
const std::vector<std::string>& typed() {
    static const std::vector<std::string> texts = [] {
        auto t = typed_corpus(kInputs);
        for (auto& text : t) std::replace(text.begin(), text.end(), ',', '.');
        return t;
    }();
    return texts;
}

template <typename Read>
void read_all(benchmark::State& state, Read read) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(read(typed()[i++ % kInputs]));
}

template <typename T>
T from_chars_value(const std::string& text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void BM_FromChars_Binary64(benchmark::State& s) { read_all(s, from_chars_value<double>); }
void BM_FromChars_Binary32(benchmark::State& s) { read_all(s, from_chars_value<float>); }
BENCHMARK(BM_FromChars_Binary64);
BENCHMARK(BM_FromChars_Binary32);

void read_decimal(benchmark::State& state, const FloatFormat& format) {
    read_all(state, [&format](const std::string& text) { return ReadDecimal(format, text, Rounding::nearest_even); });
}

void inspect(benchmark::State& state, const FloatFormat& format) {
    read_all(state, [&format](const std::string& text) {
        return Inspect(format, Rounding::nearest_even, *ReadInspectorInput(format, text, InputReading::decimal)).hex;
    });
}

// What a face does for one typed text: read it, inspect it, and lay out the
// items and the data lines.
void inspect_view(benchmark::State& state, const FloatFormat& format) {
    read_all(state, [&format](const std::string& text) {
        const auto input = ReadInspectorInput(format, text, InputReading::decimal);
        const Inspection in = Inspect(format, Rounding::nearest_even, *input);
        return InspectionItems(in, *input, {}).size() + InspectionLines(in, {}).lines.size();
    });
}

// The side-by-side table of every format for one typed text, as the
// inspectors fill it on every keystroke.
void BM_AllFormatsRows(benchmark::State& state) {
    read_all(state, [](const std::string& text) {
        const auto input = ReadInspectorInput(kBinary64, text, InputReading::decimal);
        return AllFormatsRows(SummarizeAllFormats(Rounding::nearest_even, *input)).size();
    });
}
BENCHMARK(BM_AllFormatsRows);

// Every code of a narrow format, as the code tables list them.
void code_table(benchmark::State& state, const FloatFormat& format) {
    for (auto _ : state) benchmark::DoNotOptimize(CodeTableRows(format).size());
}

#if TAVOLIX_BENCH_HAVE_MPFR
// MPFR's correctly rounded reading of the same texts.
void mpfr_read(benchmark::State& state, const FloatFormat& format) {
    MpfrReading mpfr(format);
    read_all(state, [&mpfr](const std::string& text) { return mpfr.read(text); });
}
#endif

void register_per_format() {
    for (const FormatGroup& group : FormatGroups()) {
        for (const FloatFormat* format : group.formats) {
            const std::string name = format->name;
            if (format->code_bits() <= 16)
                benchmark::RegisterBenchmark(("BM_InspectView_" + name).c_str(), inspect_view, std::cref(*format));
            if (HasCodeTable(*format))
                benchmark::RegisterBenchmark(("BM_CodeTable_" + name).c_str(), code_table, std::cref(*format));
        }
    }
    for (const FloatFormat* format : ProcessorFormats()) {
        const std::string name = format->name;
        benchmark::RegisterBenchmark(("BM_Read_" + name).c_str(), read_decimal, std::cref(*format));
        benchmark::RegisterBenchmark(("BM_Inspect_" + name).c_str(), inspect, std::cref(*format));
#if TAVOLIX_BENCH_HAVE_MPFR
        benchmark::RegisterBenchmark(("BM_Mpfr_" + name).c_str(), mpfr_read, std::cref(*format));
#endif
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_per_format();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
