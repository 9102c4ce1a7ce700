// Which elements of a view a filter keeps, found a piece at a time: one bit
// an element, and the count kept before every run of words, so that the
// k-th element kept is found at once for any row in view. An eighth of a
// byte an element, whatever the filter keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tavolix::web {

class KeptElements {
public:
    // Room for `elements` bits, all clear; false when memory lacks.
    bool reset(std::uint64_t elements);
    void keep(std::uint64_t element) { words_[element / 64] |= std::uint64_t{1} << (element % 64); }
    // After the last keep(): counts the kept, run by run.
    void finish();
    std::uint64_t kept() const { return kept_; }
    // The element of the k-th kept (k below kept()), after finish().
    std::uint64_t kth(std::uint64_t k) const;

private:
    // Words counted together: a rank of 4 bytes for 512 elements, and at
    // most 7 words' bits counted to find one.
    static constexpr std::uint64_t kWordsARun = 8;
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint64_t[], Free> words_;
    std::unique_ptr<std::uint64_t[], Free> before_;  // kept before run r
    std::uint64_t word_count_ = 0, run_count_ = 0, kept_ = 0;
};

}  // namespace tavolix::web
