// The command line of the buffer commands: `tensors`, `dump`, `quantize`
// and `pack`, which read files and buffers rather than one number a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tavolix/format/conversion_policy.hpp"

namespace tavolix::cli {

enum class BufferCommand { tensors, dump, quantize, pack };

// How the bytes of the input are taken: by their look (a tensor file by its
// magic, a dump pasted as text, else raw bytes), or forced.
enum class InputKind { any, binary, text };

enum class ByteOrderChoice { little, big, both };

struct BufferOptions {
    BufferCommand command = BufferCommand::dump;
    std::string file;  // "" or "-": standard input
    bool json = false;
    bool csv = false;
    bool exact = false;
    bool summary = false;
    bool help = false;
    InputKind input = InputKind::any;
    std::optional<std::string> format;  // an element type's name
    std::optional<std::string> tensor;
    std::optional<std::string> scales;  // a tensor of E8M0 scales beside a blocks tensor
    ByteOrderChoice byte_order = ByteOrderChoice::little;
    bool byte_order_given = false;
    std::uint64_t offset = 0;
    std::uint64_t stride = 0;
    std::optional<std::uint64_t> count;
    bool high_nibble_first = false;
    bool nibble_order_given = false;
    std::optional<std::string> filter;
    // quantize and pack
    std::optional<std::string> to;
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;
    bool overflow_given = false;
    std::optional<std::string> scale_rule;
    std::optional<std::string> svg;
    std::string as = "binary";
    std::string name = "values";     // pack: the tensor's name in a safetensors file
    std::vector<std::string> texts;  // pack: numbers given as arguments
};

struct ParsedBufferOptions {
    bool ok = false;
    BufferOptions options;
    std::string error;
};

// The buffer command the arguments name, if any: the first argument that is
// neither an option nor an option's value.
std::optional<BufferCommand> BufferCommandOf(const std::vector<std::string>& args);

ParsedBufferOptions ParseBufferOptions(const std::vector<std::string>& args);

}  // namespace tavolix::cli
