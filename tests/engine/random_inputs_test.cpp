// The whole engine over random inputs. The test main traps floating-point
// overflow, invalid and divide-by-zero, so any path that raised one would end
// the process with SIGFPE.
#include <bit>
#include <string>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/progs_line.hpp"

namespace {

TEST(FloatingPointTraps, EngineRaisesNothingOnRandomInputs) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count(200'000);
    const std::string alphabet = "0123456789,.E+-E9";
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t bits = rng();
        const auto image = tavolix::ImageFromBits(bits);
        const auto d = tavolix::DescribeIEEE(image, ',');
        ASSERT_FALSE(d.value_text.empty());
        std::string text;
        for (std::uint64_t k = 0, len = 1 + rng() % 24; k < len; ++k) text += alphabet[rng() % alphabet.size()];
        const auto r = tavolix::ParseDEC(text);
        if (!r.invalid) {
            const auto line = tavolix::BuildPROGSLine(tavolix::EncodeIEEE(r), {}, '.');
            ASSERT_FALSE(line.empty());
        }
    }
    for (const char* text : {"1E999", "-1E999", "1E-999", "1.7E308", "1.8E308", "99999999999999999999E300"}) {
        const auto r = tavolix::ParseDEC(text);
        (void)tavolix::FormatDEC(r.value, '.');
    }
}

}  // namespace
