#include "buffer/tensor_file_parts.hpp"

namespace tavolix {

std::vector<std::uint8_t> NpyHeader(std::string_view, std::span<const std::uint64_t>, bool) { return {}; }

SafetensorsLayout SafetensorsHeader(std::span<const SafetensorsEntry>,
                                    std::span<const std::pair<std::string, std::string>>) {
    SafetensorsLayout layout;
    layout.error = "not written yet";
    return layout;
}

}  // namespace tavolix
