// The kept elements of a filter, found by rank, against a plain list of them:
// random sets of every density over counts that end inside a word, at a
// word's end and inside a run of words.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kept_elements.hpp"

namespace {

TEST(KeptElements, TheKthKeptIsTheKthOfThePlainList) {
    std::mt19937_64 random(20240601);
    for (const std::uint64_t count : {0ULL, 1ULL, 63ULL, 64ULL, 65ULL, 511ULL, 512ULL, 513ULL, 5000ULL, 70001ULL}) {
        for (const double density : {0.0, 0.001, 0.3, 0.97, 1.0}) {
            tavolix::web::KeptElements kept;
            ASSERT_TRUE(kept.reset(count));
            std::vector<std::uint64_t> plain;
            std::bernoulli_distribution keep(density);
            for (std::uint64_t i = 0; i < count; ++i) {
                if (!keep(random)) continue;
                kept.keep(i);
                plain.push_back(i);
            }
            kept.finish();
            ASSERT_EQ(kept.kept(), plain.size()) << count << " " << density;
            for (std::size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(kept.kth(k), plain[k]) << count << " " << density;
        }
    }
}

}  // namespace
