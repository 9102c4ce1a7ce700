// `tavolix-cli dump` of binary32 values to their shortest texts against the
// least work of the same shape: a plain loop that writes each value's row
// with std::to_chars and copies into a 64 KB buffer, as OutputBuffer does,
// the same columns, the same byte count give or take the class words.
//
// Ours is the real code path: tavolix::cli::Run over the bytes as standard
// input (read in the pieces a buffer command reads), its output into a sink
// that only counts. Two corpora of 100 MB (25 * 2^20 values): every pattern
// equally likely (mostly nine-digit normals, some NaNs, infinities and
// subnormals), and weights as a model's tensor holds them (normally
// distributed, sigma 0.02). At the end, the ratios of the medians (ours /
// floor). Run with repetitions, interleaved, on a quiet machine:
//   bench_dump --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "byte_streams.hpp"
#include "run.hpp"

namespace {

using tavolix::cli::ByteSink;
using tavolix::cli::ByteSource;

// The bytes of a file as standard input.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::size_t read_some(char* buffer, std::size_t capacity) override {
        const std::size_t n = std::min(capacity, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// /dev/null that counts.
class CountingSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { count += bytes.size(); }
    std::uint64_t count = 0;
};

enum class Corpus { every_pattern, weights };

const std::vector<std::uint8_t>& corpus_bytes(Corpus corpus, std::size_t megabytes) {
    static std::map<std::pair<Corpus, std::size_t>, std::vector<std::uint8_t>> made;
    std::vector<std::uint8_t>& bytes = made[{corpus, megabytes}];
    if (!bytes.empty()) return bytes;
    const std::size_t values = megabytes * (std::size_t{1} << 20) / 4;
    bytes.resize(values * 4);
    std::mt19937_64 rng(2027);
    std::normal_distribution<float> weight(0.0F, 0.02F);
    for (std::size_t i = 0; i < values; ++i) {
        const std::uint32_t word = corpus == Corpus::every_pattern ? static_cast<std::uint32_t>(rng())
                                                                   : std::bit_cast<std::uint32_t>(weight(rng));
        std::memcpy(bytes.data() + 4 * i, &word, 4);
    }
    return bytes;
}

void run_dump(benchmark::State& state, Corpus corpus, bool json) {
    const auto& bytes = corpus_bytes(corpus, static_cast<std::size_t>(state.range(0)));
    std::vector<std::string> args = {"dump", "-", "--format", "binary32"};
    if (json) args.emplace_back("--json");
    std::uint64_t written = 0;
    for (auto _ : state) {
        MemorySource in(bytes);
        CountingSink out, err;
        const int status = tavolix::cli::Run(args, in, out, err, tavolix::DecimalSeparator('.'));
        if (status != 0 || err.count != 0) state.SkipWithError("dump failed");
        written = out.count;
    }
    state.counters["bytes_out"] = static_cast<double>(written);
}

// The floor's output buffer, emptied into nowhere when full.
class FloorOutput {
public:
    static constexpr std::size_t kCapacity = 64 * 1024;
    char* room(std::size_t n) {
        if (used_ + n > kCapacity) {
            benchmark::DoNotOptimize(buffer_.data());
            benchmark::ClobberMemory();
            flushed_ += used_;
            used_ = 0;
        }
        return buffer_.data() + used_;
    }
    void advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    std::uint64_t total() const { return flushed_ + used_; }

private:
    std::array<char, kCapacity> buffer_{};
    std::size_t used_ = 0;
    std::uint64_t flushed_ = 0;
};

// A whole number's digits, spaces before them to fill `width`.
char* right_aligned(char* at, std::uint64_t n, std::ptrdiff_t width) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (std::ptrdiff_t k = end - digits; k < width; ++k) *at++ = ' ';
    std::memcpy(at, digits, static_cast<std::size_t>(end - digits));
    return at + (end - digits);
}

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* hex8(char* at, std::uint32_t word) {
    char digits[8];
    const auto end = std::to_chars(digits, digits + 8, word, 16).ptr;
    const auto written = end - digits;
    for (auto k = written; k < 8; ++k) *at++ = '0';
    for (auto k = 0; k < written; ++k) *at++ = static_cast<char>(digits[k] >= 'a' ? digits[k] - 'a' + 'A' : digits[k]);
    return at;
}

// The same rows with std::to_chars: index and offset right-aligned, eight
// hex digits, a class word padded as ours are, the shortest text.
void run_floor(benchmark::State& state, Corpus corpus, bool json) {
    const auto& bytes = corpus_bytes(corpus, static_cast<std::size_t>(state.range(0)));
    const std::size_t values = bytes.size() / 4;
    std::uint64_t written = 0;
    for (auto _ : state) {
        FloorOutput out;
        char* at = out.room(80);
        at = put(at, json ? "" : "    index       offset  hex       class            shortest\n");
        out.advance(at);
        for (std::size_t i = 0; i < values; ++i) {
            float value = 0;
            std::memcpy(&value, bytes.data() + 4 * i, 4);
            const std::uint64_t offset = 4 * i;
            at = out.room(128);
            if (json) {
                at = put(at, "{\"index\":");
                at = std::to_chars(at, at + 24, i).ptr;
                at = put(at, ",\"offset\":");
                at = std::to_chars(at, at + 24, offset).ptr;
                at = put(at, ",\"hex\":\"");
                at = hex8(at, std::bit_cast<std::uint32_t>(value));
                at = put(at, "\",\"class\":\"normal\",\"shortest\":\"");
                at = std::to_chars(at, at + 32, value).ptr;
                at = put(at, "\"}\n");
            } else {
                at = right_aligned(at, i, 9);
                at = put(at, "  ");
                at = right_aligned(at, offset, 11);
                at = put(at, "  ");
                at = hex8(at, std::bit_cast<std::uint32_t>(value));
                at = put(at, "  normal           ");
                at = std::to_chars(at, at + 32, value).ptr;
                *at++ = '\n';
            }
            out.advance(at);
        }
        written = out.total();
    }
    state.counters["bytes_out"] = static_cast<double>(written);
}

// The medians of the repetitions, by run name, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratios() const {
        std::printf("\nmedian wall time, dump / to_chars floor (target: at most 1.5):\n");
        for (const auto& [name, ours] : medians_) {
            if (name.rfind("BM_Dump", 0) != 0) continue;
            const auto floor = medians_.find("BM_Floor" + name.substr(7));
            if (floor == medians_.end()) continue;
            std::printf("%-36s %9.1f ms %9.1f ms %6.2f\n", name.c_str(), ours, floor->second, ours / floor->second);
        }
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [corpus, corpus_name] :
         {std::pair{Corpus::every_pattern, "EveryPattern"}, std::pair{Corpus::weights, "Weights"}}) {
        for (const auto& [json, shape] : {std::pair{false, "Text"}, std::pair{true, "Json"}}) {
            const std::string tail = std::string("_") + shape + "_" + corpus_name;
            for (const bool floor : {false, true}) {
                benchmark::RegisterBenchmark(((floor ? "BM_Floor" : "BM_Dump") + tail).c_str(),
                                             [corpus, json, floor](benchmark::State& state) {
                                                 if (floor) {
                                                     run_floor(state, corpus, json);
                                                 } else {
                                                     run_dump(state, corpus, json);
                                                 }
                                             })
                    ->Arg(100)  // megabytes
                    ->Arg(1)    // the smoke test's
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
