// What the comparisons with the references share: how many cases to run,
// the directions, a generator per test, and a tally per direction that
// reports the first mismatches and prints what agreed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "oracle/mpfr_reference.hpp"
#include "support/random_cases.hpp"
#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/formats.hpp"

// Instrumented builds run the same knob at a hundredth of the cases.
#ifndef TAVOLIX_ORACLE_CASE_DIVISOR
#define TAVOLIX_ORACLE_CASE_DIVISOR 1
#endif

namespace tavolix::oracle {

inline constexpr std::array<Rounding, 5> kDirections{Rounding::nearest_even, Rounding::nearest_away,
                                                     Rounding::toward_zero, Rounding::up, Rounding::down};

// Cases per format and direction: 10,000, or TAVOLIX_RANDOM_CASES.
inline std::uint64_t CaseCount() {
    return std::max<std::uint64_t>(1, tavolix::testing::random_case_count(10'000) / TAVOLIX_ORACLE_CASE_DIVISOR);
}

// A generator of its own for every test, the same on every run.
inline std::mt19937_64 EngineFor(const std::string& test) {
    std::uint64_t state = tavolix::testing::seeded_engine()();
    for (const char c : test) state = state * 1099511628211u + static_cast<unsigned char>(c);
    return std::mt19937_64{state};
}

// From this many cases on, the shares of the kinds of input drawn (ties,
// overflows, long texts) are checked too.
inline constexpr std::uint64_t kCountForShares = 1000;

// Mismatches past this many stop a test: the first ones say enough.
inline constexpr int kReportedMismatches = 20;

// Cases that agreed, per direction, printed when the test ends.
class Tally {
public:
    explicit Tally(std::string what) : what_(std::move(what)) {}
    ~Tally() {
        std::string line = "[ tally    ] " + what_ + ":";
        for (std::size_t d = 0; d < kDirections.size(); ++d) {
            if (agreed_[d] == 0) continue;
            line += " " + std::string(RoundingName(kDirections[d])) + " " + std::to_string(agreed_[d]);
        }
        std::printf("%s\n", line.c_str());
        ::testing::Test::RecordProperty("agreed", line);
    }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    // One case in one direction: counted when the engine's pattern `got`
    // agreed with the reference's `want`, reported with both when not.
    // False once enough mismatches were reported: the test stops there.
    // `input()` names the case; it is called for a mismatch only.
    template <class Input>
    bool check(bool agreed, const FloatFormat& format, Rounding direction, UInt128 want, UInt128 got, Input input) {
        if (agreed) {
            ++agreed_[static_cast<std::size_t>(direction)];
            return true;
        }
        ADD_FAILURE() << format.name << " " << RoundingName(direction) << ": " << input() << "\n  expected "
                      << Hex(format, want) << "\n  got      " << Hex(format, got);
        return ++mismatches_ < kReportedMismatches;
    }
    // The same where agreeing is having the same pattern.
    template <class Input>
    bool compare(const FloatFormat& format, Rounding direction, UInt128 want, UInt128 got, Input input) {
        return check(got == want, format, direction, want, got, input);
    }

private:
    std::string what_;
    std::array<std::uint64_t, 5> agreed_{};
    int mismatches_ = 0;
};

inline std::string FormatTestName(const ::testing::TestParamInfo<const FloatFormat*>& info) { return info.param->name; }

}  // namespace tavolix::oracle
