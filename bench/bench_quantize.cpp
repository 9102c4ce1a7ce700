// What quantising costs: a tensor of binary32 values into e4m3fn, to
// nearest, through QuantizeAccumulator, against the floor: a plain loop
// doing the same conversion with bit tricks (for this one pair and
// direction only) and binary64 sums of the squared errors and values, the
// largest error and the exact count. The ratio row runs both over the same
// values in one run, so that the machine's state weighs on both alike.
//
// The tensor streams as a reader gives it: one buffer of 2^20 values (a
// normal distribution spread over e4m3fn's binades, a few beyond its range)
// added again and again, up to the count asked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "tavolix/buffer/quantize_report.hpp"

namespace {

constexpr std::size_t kBufferValues = std::size_t{1} << 20;

const std::vector<std::uint32_t>& Buffer() {
    static const std::vector<std::uint32_t> words = [] {
        std::mt19937 random(42);
        std::normal_distribution<float> weights(0.0f, 40.0f);
        std::vector<std::uint32_t> out(kBufferValues);
        for (std::uint32_t& w : out) w = std::bit_cast<std::uint32_t>(weights(random));
        return out;
    }();
    return words;
}

// The floor's conversion: binary32 to e4m3fn, to nearest with ties to
// even, NaN beyond 464 (the midpoint above the largest, 448).
std::uint8_t ToE4M3FN(std::uint32_t bits) {
    const auto sign = static_cast<std::uint8_t>((bits >> 24) & 0x80u);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude > 0x43E80000u) return sign | 0x7Fu;  // beyond 464, infinities and NaNs
    if (magnitude < 0x3C800000u) {                     // below 2^-6: the subnormals' grid of 2^-9
        const float scaled = std::bit_cast<float>(magnitude) * 512.0f;
        return sign | static_cast<std::uint8_t>(std::nearbyint(scaled));
    }
    const std::uint32_t rounded = (magnitude + 0x7FFFFu + ((magnitude >> 20) & 1u)) >> 20;
    return sign | static_cast<std::uint8_t>(rounded - (120u << 3));
}

struct FloorSums {
    double squared_error = 0, squared_value = 0, max_error = 0;
    std::uint64_t exact = 0, nan = 0;
};

const double* E4M3FNValues() {
    static const auto table = [] {
        std::vector<double> t(256);
        for (int c = 0; c < 256; ++c) {
            const int e = (c >> 3) & 0xF, m = c & 7;
            const double magnitude = e == 0 ? std::ldexp(m, -9) : std::ldexp(8 + m, e - 10);
            t[static_cast<std::size_t>(c)] = (c & 0x80) ? -magnitude : magnitude;
        }
        return t;
    }();
    return table.data();
}

void FloorPass(std::span<const std::uint32_t> words, FloorSums& s) {
    const double* values = E4M3FNValues();
    for (const std::uint32_t w : words) {
        const std::uint8_t code = ToE4M3FN(w);
        if ((code & 0x7F) == 0x7F) {
            ++s.nan;
            continue;
        }
        const double x = static_cast<double>(std::bit_cast<float>(w));
        const double error = x - values[code];
        s.squared_error += error * error;
        s.squared_value += x * x;
        s.max_error = std::max(s.max_error, std::fabs(error));
        s.exact += error == 0.0 ? 1 : 0;
    }
}

template <typename Pass>
void Stream(std::size_t count, Pass pass) {
    const std::vector<std::uint32_t>& words = Buffer();
    for (std::size_t done = 0; done < count; done += kBufferValues)
        pass(std::span<const std::uint32_t>(words).first(std::min(kBufferValues, count - done)));
}

double FloorRun(std::size_t count) {
    FloorSums s;
    Stream(count, [&](std::span<const std::uint32_t> w) { FloorPass(w, s); });
    benchmark::DoNotOptimize(s);
    return s.squared_error;
}

double TavolixRun(std::size_t count) {
    tavolix::QuantizeAccumulator accumulator(tavolix::kBinary32, tavolix::kE4M3FN, {});
    Stream(count, [&](std::span<const std::uint32_t> w) { accumulator.add(w); });
    const tavolix::QuantizeReport r = accumulator.report();
    benchmark::DoNotOptimize(r.rmse);
    return r.sum_squared_error;
}

void BM_QuantizeFloor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FloorRun(count));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuantizeTavolix(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(TavolixRun(count));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both in one run, alternating: the counter `ratio` is ours over the floor's.
void BM_QuantizeRatio(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    double floor_seconds = 0, ours_seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FloorRun(count));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(TavolixRun(count));
        const auto t2 = std::chrono::steady_clock::now();
        floor_seconds += std::chrono::duration<double>(t1 - t0).count();
        ours_seconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["floor_ns_per_value"] = floor_seconds * 1e9 / static_cast<double>(state.iterations() * count);
    state.counters["ours_ns_per_value"] = ours_seconds * 1e9 / static_cast<double>(state.iterations() * count);
    state.counters["ratio"] = ours_seconds / floor_seconds;
}

BENCHMARK(BM_QuantizeFloor)->Arg(kBufferValues)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeTavolix)->Arg(kBufferValues)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeRatio)->Arg(kBufferValues)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
