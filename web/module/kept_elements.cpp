#include "kept_elements.hpp"

#include <algorithm>
#include <bit>

namespace tavolix::web {

bool KeptElements::reset(std::uint64_t elements) {
    word_count_ = (elements + 63) / 64;
    run_count_ = (word_count_ + kWordsARun - 1) / kWordsARun;
    kept_ = 0;
    // calloc, not new: without exceptions a failed new ends the module,
    // where a view of a large file should only say that memory lacks.
    const std::size_t words = static_cast<std::size_t>(std::max<std::uint64_t>(word_count_, 1));
    const std::size_t runs = static_cast<std::size_t>(std::max<std::uint64_t>(run_count_, 1));
    words_.reset(static_cast<std::uint64_t*>(std::calloc(words, sizeof(std::uint64_t))));
    before_.reset(static_cast<std::uint64_t*>(std::calloc(runs, sizeof(std::uint64_t))));
    if (!words_ || !before_) {
        words_.reset();
        before_.reset();
        word_count_ = run_count_ = 0;
        return false;
    }
    return true;
}

void KeptElements::finish() {
    std::uint64_t count = 0;
    for (std::uint64_t r = 0; r < run_count_; ++r) {
        before_[r] = count;
        const std::uint64_t end = std::min(word_count_, (r + 1) * kWordsARun);
        for (std::uint64_t w = r * kWordsARun; w < end; ++w)
            count += static_cast<std::uint64_t>(std::popcount(words_[w]));
    }
    kept_ = count;
}

std::uint64_t KeptElements::kth(std::uint64_t k) const {
    // The last run with fewer kept before it than k + 1.
    const std::uint64_t* runs = before_.get();
    const std::uint64_t run = static_cast<std::uint64_t>(std::upper_bound(runs, runs + run_count_, k) - runs) - 1;
    std::uint64_t left = k - before_[run];
    for (std::uint64_t w = run * kWordsARun;; ++w) {
        std::uint64_t word = words_[w];
        const auto here = static_cast<std::uint64_t>(std::popcount(word));
        if (left >= here) {
            left -= here;
            continue;
        }
        for (; left > 0; --left) word &= word - 1;  // the lowest set bits passed over
        return w * 64 + static_cast<std::uint64_t>(std::countr_zero(word));
    }
}

}  // namespace tavolix::web
