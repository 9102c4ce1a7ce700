/*
 * Counts the elements a byte buffer holds and reads one of them by its index. Elements sit in
 * slots: one byte holds two 4-bit elements, three bytes hold four 6-bit ones, and any other slot
 * holds a single element of whole bytes. ElementAt asserts its index against ElementCount, which
 * asserts that ElementStreamRefusal accepts the options, so options from outside go through the
 * refusal first.
 */
#include "tavolix/buffer/element_stream.hpp"

#include "support/assert.hpp"

namespace tavolix {

const char* ElementStreamRefusal(const ElementStreamOptions& options) {
    const int bits = options.element_bits;
    if (bits != 4 && bits != 6 && (bits < 8 || bits % 8 != 0 || bits > 8 * kMaxElementBytes))
        return "an element takes 4 or 6 bits or whole bytes, at most 16 of them";
    const std::uint64_t size = bits == 4 ? 1 : bits == 6 ? 3 : static_cast<std::uint64_t>(bits / 8);
    // A stride of 0 is accepted and means slots packed end to end.
    if (options.stride != 0 && options.stride < size) return "the stride is shorter than an element";
    return nullptr;
}

namespace {

std::uint64_t size_of(const ElementStreamOptions& options) {
    return options.element_bits == 4   ? 1
           : options.element_bits == 6 ? 3
                                       : static_cast<std::uint64_t>(options.element_bits / 8);
}

}  // namespace

std::uint64_t ElementCount(std::uint64_t buffer_bytes, const ElementStreamOptions& options) {
    TAVOLIX_ASSERT(ElementStreamRefusal(options) == nullptr);
    const std::uint64_t size = size_of(options);
    const std::uint64_t stride = options.stride == 0 ? size : options.stride;
    std::uint64_t slots = 0;
    // The first test keeps the subtraction from wrapping below zero. With 10 bytes, offset 1, size
    // 2 and stride 4, (10 - 1 - 2) / 4 + 1 gives 2 slots, at 1 and 5; one at 9 would run past the
    // end.
    if (buffer_bytes >= options.offset && buffer_bytes - options.offset >= size)
        slots = (buffer_bytes - options.offset - size) / stride + 1;
    const std::uint64_t per_slot = options.element_bits == 4 ? 2 : options.element_bits == 6 ? 4 : 1;
    // Stops at the largest 64-bit value where the product would wrap.
    const std::uint64_t elements = slots > ~std::uint64_t{0} / per_slot ? ~std::uint64_t{0} : per_slot * slots;
    return options.count && *options.count < elements ? *options.count : elements;
}

Element ElementAt(std::span<const std::uint8_t> buffer, const ElementStreamOptions& options, std::uint64_t index) {
    TAVOLIX_ASSERT(index < ElementCount(buffer.size(), options));
    const std::uint64_t size = size_of(options);
    const std::uint64_t stride = options.stride == 0 ? size : options.stride;
    const bool nibbles = options.element_bits == 4;
    const bool sixes = options.element_bits == 6;
    const std::uint64_t slot = nibbles ? index / 2 : sixes ? index / 4 : index;
    Element element;
    element.index = index;
    element.offset = options.offset + slot * stride;
    const std::uint8_t* bytes = buffer.data() + element.offset;
    if (sixes) {
        element.nibble = static_cast<int>(index % 4);
        // The first byte is the lowest. Index 5 is in slot 1 at place 1, so it takes bits 6 to 11
        // of that group.
        const unsigned group = bytes[0] | (unsigned{bytes[1]} << 8U) | (unsigned{bytes[2]} << 16U);
        element.bits = UInt128{(group >> (6 * element.nibble)) & 0x3FU};
        return element;
    }
    if (nibbles) {
        element.nibble = static_cast<int>(index % 2);
        // Byte 0xA3 gives 3 then 0xA when the low nibble is first, otherwise 0xA then 3.
        const bool low = (element.nibble == 0) == options.low_nibble_first;
        element.bits = UInt128{low ? bytes[0] & 0x0FU : static_cast<unsigned>(bytes[0] >> 4U)};
        return element;
    }
    for (std::uint64_t i = 0; i < size; ++i) {
        // Bytes 12 34 read big-endian put the first at place 1, giving 0x1234; little-endian gives
        // 0x3412.
        const std::uint64_t place = options.big_endian ? size - 1 - i : i;
        element.bits = element.bits | (UInt128{bytes[i]} << static_cast<int>(8 * place));
    }
    return element;
}

}  // namespace tavolix
