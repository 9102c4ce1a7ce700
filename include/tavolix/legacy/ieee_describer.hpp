// The texts that describe a double (DescribeIEEE's), composed in place: a
// describer kept from one double to the next builds and drops no strings, as
// a batch of a million inputs wants. DescribeIEEE is made with it, so the
// texts have this one home.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/fixed_text.hpp"

namespace tavolix {

class TAVOLIX_API IEEEDescriber {
public:
    explicit IEEEDescriber(DecimalSeparator separator);

    // Describes the double with these bits, given with their sixteen hex
    // digits (a caller that has them spares working them out again); the
    // texts below stay valid until the next call.
    void describe(std::uint64_t bits, const char (&hex_digits)[16]);
    void describe(std::uint64_t bits);

    std::string_view hex_description() const { return hex_description_; }
    std::string_view decimal_description() const { return decimal_description_.view(); }
    std::string_view value_text() const { return value_text_; }
    // The value with ',' and '.' exchanged (SwapSeparators); empty when the
    // value is no number or has nothing to exchange.
    std::string_view exchanged_text() const { return exchanged_text_; }

private:
    // Room for the longest description: sign, space, a rendering of
    // kMaxFormatLength bytes, " * 2 ^ (", exponent and ")  [BIAS=1023]".
    static constexpr std::size_t kDescriptionCapacity = 64;

    DecimalSeparator separator_;
    std::string bias_text_;                          // ")  [BIAS=1023]"
    std::string hex_description_;                    // the same text each time but for its digits
    std::size_t fraction_at_ = 0, exponent_at_ = 0;  // where those digits go
    FixedText<kDescriptionCapacity> decimal_description_{};
    std::string value_text_;
    std::string exchanged_text_;
};

}  // namespace tavolix
