// The shortest texts of binary64, binary32, binary16 and bfloat16 against
// std::to_chars on the same 4,096 random finite patterns of each (nonzero;
// binary16's and bfloat16's values as the floats that hold them):
// WriteShortestText (the format told apart on every call), the writer of
// ShortestWriterFor (chosen once, as a dump of a million values calls it),
// and ShortestText (the same text as a std::string). At the end, the ratios
// of the medians (ours / std::to_chars; below 1 is faster), one line a
// format. Run with repetitions, interleaved, on a quiet machine:
//   bench_shortest --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace {

using namespace tavolix;

constexpr std::size_t kInputs = 4096;  // a power of two: cheap wrap-around

// Random finite nonzero patterns, every bit uniform.
std::vector<UInt128> random_finite(const FloatFormat& format, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<UInt128> patterns;
    while (patterns.size() < kInputs) {
        const UInt128 bits = UInt128{rng()} & UInt128::low_mask(format.width);
        if (ValueOf(format, bits) && ClassOf(format, bits) != FloatClass::zero) patterns.push_back(bits);
    }
    return patterns;
}

// The value of a pattern as a double, which holds every value of the four.
double as_double(const FloatFormat& format, UInt128 bits) {
    const ExactBinary v = *ValueOf(format, bits);
    const double value = std::ldexp(static_cast<double>(v.significand.lo), v.exponent);
    return v.negative ? -value : value;
}

template <typename Work, typename Input>
void over(benchmark::State& state, const std::vector<Input>& inputs, Work work) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(work(inputs[i++ % kInputs]));
        benchmark::ClobberMemory();
    }
}

struct Corpus {
    const FloatFormat* format;
    std::vector<UInt128> patterns;
    std::vector<double> doubles;
    std::vector<float> floats;
};

// The medians of the repetitions, by run name, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratios() const {
        std::printf("\nmedian CPU time, ours / std::to_chars (below 1 is faster):\n");
        std::printf("%-10s %-22s %10s %10s %10s %8s %8s %8s\n", "format", "reference", "reference", "Write", "Writer",
                    "Write", "Writer", "String");
        for (const char* format : {"binary64", "binary32", "binary16", "bfloat16"}) {
            const std::string tail = std::string("_") + format;
            const auto at = [&](const std::string& name) {
                const auto found = medians_.find(name + tail);
                return found == medians_.end() ? 0.0 : found->second;
            };
            const double theirs = at("BM_ToChars");
            if (theirs == 0) continue;
            const double write = at("BM_WriteShortestText"), writer = at("BM_ShortestWriterFor");
            const double string = at("BM_ShortestText");
            const char* reference = std::string(format) == "binary64" ? "to_chars(double)" : "to_chars(float)";
            std::printf("%-10s %-22s %8.2f ns %7.2f ns %7.2f ns %8.2f %8.2f %8.2f\n", format, reference, theirs, write,
                        writer, write / theirs, writer / theirs, string / theirs);
        }
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    static std::vector<Corpus> corpora;
    std::uint64_t seed = 41;
    for (const FloatFormat* format : {&kBinary64, &kBinary32, &kBinary16, &kBfloat16}) {
        Corpus c{format, random_finite(*format, seed++), {}, {}};
        for (const UInt128 bits : c.patterns) {
            c.doubles.push_back(as_double(*format, bits));
            c.floats.push_back(static_cast<float>(c.doubles.back()));  // exact: a float holds the narrow values
        }
        corpora.push_back(std::move(c));
    }
    for (const Corpus& c : corpora) {
        const FloatFormat& format = *c.format;
        const std::string tail = std::string("_") + format.name;
        const bool is_double = SameEncoding(format, kBinary64);
        benchmark::RegisterBenchmark(("BM_ToChars" + tail).c_str(), [&c, is_double](benchmark::State& state) {
            char text[64];
            if (is_double) {
                over(state, c.doubles, [&](double v) { return std::to_chars(text, text + sizeof text, v).ptr; });
            } else {
                over(state, c.floats, [&](float v) { return std::to_chars(text, text + sizeof text, v).ptr; });
            }
        });
        benchmark::RegisterBenchmark(("BM_WriteShortestText" + tail).c_str(), [&c](benchmark::State& state) {
            char text[kShortestTextCapacity];
            over(state, c.patterns, [&](UInt128 bits) { return WriteShortestText(*c.format, bits, text); });
        });
        benchmark::RegisterBenchmark(("BM_ShortestWriterFor" + tail).c_str(), [&c](benchmark::State& state) {
            char text[kShortestTextCapacity];
            const ShortestTextWriter writer = ShortestWriterFor(*c.format);
            over(state, c.patterns, [&](UInt128 bits) { return writer(*c.format, bits, text); });
        });
        benchmark::RegisterBenchmark(("BM_ShortestText" + tail).c_str(), [&c](benchmark::State& state) {
            over(state, c.patterns, [&](UInt128 bits) { return ShortestText(*c.format, bits); });
        });
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
