// The quantisation report on any patterns: the first byte picks the source
// (binary32, binary16, bfloat16), the second the target preset, the third
// the direction and overflow policy; the rest are the patterns. The fast
// path's report must be the general path's, the classes must add up to the
// count, and the picture must be one SVG document.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "check.hpp"
#include "tavolix/buffer/quantize_report.hpp"

namespace {

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavolix;
    if (size < 3) return 0;
    const FloatFormat* sources[] = {&kBinary32, &kBinary16, &kBfloat16};
    const FloatFormat& source = *sources[data[0] % 3];
    const auto presets = Presets();
    const FloatFormat& target = *presets[data[1] % presets.size()];
    const ConversionPolicy policy{static_cast<Rounding>(data[2] % 5),
                                  (data[2] & 0x80) != 0 ? Overflow::saturate : Overflow::format};
    const std::span<const std::uint8_t> rest(data + 3, size - 3);

    QuantizeAccumulator fast(source, target, policy);
    QuantizeAccumulator general(source, target, policy);
    std::vector<UInt128> wide;
    if (source.width == 32) {
        std::vector<std::uint32_t> words(rest.size() / 4);
        std::memcpy(words.data(), rest.data(), words.size() * 4);
        fast.add(std::span<const std::uint32_t>(words));
        wide.assign(words.begin(), words.end());
    } else {
        std::vector<std::uint16_t> words(rest.size() / 2);
        std::memcpy(words.data(), rest.data(), words.size() * 2);
        fast.add(std::span<const std::uint16_t>(words));
        wide.assign(words.begin(), words.end());
    }
    general.add(wide);
    const QuantizeReport a = fast.report(), b = general.report();
    FUZZ_CHECK(a.count == wide.size() && b.count == wide.size());
    FUZZ_CHECK(a.nan_in + a.exact + a.rounded + a.flushed_to_zero + a.saturated + a.overflowed == a.count);
    FUZZ_CHECK(a.exact == b.exact && a.rounded == b.rounded && a.flushed_to_zero == b.flushed_to_zero);
    FUZZ_CHECK(a.saturated == b.saturated && a.overflowed == b.overflowed && a.subnormal == b.subnormal);
    FUZZ_CHECK(a.nan_in == b.nan_in && a.nan_out == b.nan_out && a.error_count == b.error_count);
    FUZZ_CHECK(Same(a.rmse, b.rmse) && Same(a.max_abs_error, b.max_abs_error));
    FUZZ_CHECK(Same(a.max_rel_error, b.max_rel_error) && Same(a.mean_ulp_error, b.mean_ulp_error));
    FUZZ_CHECK(Same(a.qsnr_db, b.qsnr_db) && Same(a.sum_squared_error, b.sum_squared_error));
    FUZZ_CHECK(a.worst.size() == b.worst.size());
    for (std::size_t i = 0; i < a.worst.size(); ++i) FUZZ_CHECK(a.worst[i].index == b.worst[i].index);
    FUZZ_CHECK(a.histogram.bins == b.histogram.bins);
    const std::string svg = QuantizeHistogramSvg(a);
    FUZZ_CHECK(svg.find("<svg") != std::string::npos && svg.size() > 100 && svg.ends_with("</svg>\n"));
    return 0;
}
