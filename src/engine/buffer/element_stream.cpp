#include "tavolix/buffer/element_stream.hpp"

namespace tavolix {

const char* ElementStreamRefusal(const ElementStreamOptions& options) {
    const int bits = options.element_bits;
    if (bits != 4 && (bits < 8 || bits % 8 != 0 || bits > 8 * kMaxElementBytes))
        return "an element takes 4 bits or whole bytes, at most 16 of them";
    const std::uint64_t size = bits <= 4 ? 1 : static_cast<std::uint64_t>(bits / 8);
    if (options.stride != 0 && options.stride < size) return "the stride is shorter than an element";
    return nullptr;
}

}  // namespace tavolix
