#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/binary64.hpp"

#include "buffer_commands.hpp"
#include "buffer_input.hpp"
#include "json.hpp"

namespace tavolix::cli {
namespace {

// Patterns handed to the report a batch at a time.
constexpr std::size_t kBatch = 1 << 14;

// A binary64 figure as its shortest text; JSON has no infinity, so there it is null.
std::string figure(double value, bool json) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::string text = ShortestText(kBinary64, UInt128{bits});
    if (json && (text == "INF" || text == "-INF" || text == "NAN")) return "null";
    return text;
}

std::string value_text(const FloatFormat& format, UInt128 bits) { return ShortestText(format, bits); }

std::string report_json(const QuantizeReport& r) {
    std::string worst;
    for (const QuantizeWorst& w : r.worst)
        worst += std::string(worst.empty() ? "" : ",") + "{\"index\":" + std::to_string(w.index) +
                 ",\"value\":" + JsonString(value_text(r.source, w.value)) +
                 ",\"stored\":" + JsonString(ExactDecimalText(w.stored_value)) +
                 ",\"stored_hex\":" + JsonString(PatternHex(r.target, w.stored)) + "}";
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    return "{\"source\":" + JsonString(r.source.name) + ",\"target\":" + JsonString(r.target.name) +
           ",\"rounding\":\"" + RoundingName(r.policy.rounding) + "\",\"overflow\":\"" +
           OverflowName(r.policy.overflow) + "\",\"count\":" + n(r.count) + ",\"exact\":" + n(r.exact) +
           ",\"rounded\":" + n(r.rounded) + ",\"overflowed\":" + n(r.overflowed) + ",\"saturated\":" +
           n(r.saturated) + ",\"flushed_to_zero\":" + n(r.flushed_to_zero) + ",\"subnormal\":" + n(r.subnormal) +
           ",\"nan\":" + n(r.nan_in) + ",\"nan_out\":" + n(r.nan_out) + ",\"infinite_in\":" + n(r.infinite_in) +
           ",\"error_count\":" + n(r.error_count) + ",\"max_abs_error\":" + figure(r.max_abs_error, true) +
           ",\"max_rel_error\":" + figure(r.max_rel_error, true) + ",\"rmse\":" + figure(r.rmse, true) +
           ",\"qsnr_db\":" + figure(r.qsnr_db, true) + ",\"mean_ulp_error\":" + figure(r.mean_ulp_error, true) +
           ",\"worst\":[" + worst + "]}\n";
}

std::string report_text(const QuantizeReport& r) {
    const auto line = [](const char* label, const std::string& value) {
        std::string text = label;
        text.append(text.size() < 18 ? 18 - text.size() : 1, ' ');
        return text + value + "\n";
    };
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    std::string text = line("quantize:", std::string(r.source.name) + " into " + r.target.name + ", " +
                                             RoundingName(r.policy.rounding) + ", overflow " +
                                             OverflowName(r.policy.overflow));
    text += line("count:", n(r.count));
    text += line("exact:", n(r.exact));
    text += line("rounded:", n(r.rounded));
    text += line("overflowed:", n(r.overflowed));
    text += line("saturated:", n(r.saturated));
    text += line("flushed to zero:", n(r.flushed_to_zero));
    text += line("subnormal:", n(r.subnormal));
    text += line("NaN:", n(r.nan_in) + " in, " + n(r.nan_out) + " stored");
    text += line("max abs error:", figure(r.max_abs_error, false));
    text += line("max rel error:", figure(r.max_rel_error, false));
    text += line("RMSE:", figure(r.rmse, false));
    text += line("QSNR:", figure(r.qsnr_db, false) + " dB");
    text += line("mean ulp error:", figure(r.mean_ulp_error, false));
    for (const QuantizeWorst& w : r.worst)
        text += line("worst:", "index " + n(w.index) + ": " + value_text(r.source, w.value) + " stored as " +
                                   ExactDecimalText(w.stored_value) + " (" + PatternHex(r.target, w.stored) + ")");
    return text;
}

}  // namespace

int RunQuantize(const BufferOptions& options, ByteSource& in, OutputBuffer& output) {
    const ParsedFormat target = ParseFormat(*options.to);
    if (!target.format) return Complain(output, "--to: " + target.error, 2);
    if (options.scale_rule) return Complain(output, "--scale-rule is for MX and NVFP4 blocks", 2);
    OpenedInput opened = OpenBufferInput(options, in);
    if (!opened.input) return Complain(output, opened.error, opened.status);
    BufferInput& input = *opened.input;
    if (input.type.kind != ElementKind::floating)
        return Complain(output, "quantize reads the numbers of a float format, not " + ElementTypeName(input.type), 2);
    const FloatFormat& source = input.type.format;

    ElementStreamOptions stream_options;
    stream_options.element_bits = input.type.stored_bits();
    stream_options.big_endian =
        options.byte_order_given ? options.byte_order == ByteOrderChoice::big : input.big_endian;
    stream_options.low_nibble_first = options.nibble_order_given ? !options.high_nibble_first : input.low_nibble_first;
    stream_options.offset = options.offset;
    stream_options.stride = options.stride;
    stream_options.count = options.count;
    if (options.byte_order == ByteOrderChoice::both) return Complain(output, "quantize reads one byte order", 2);
    if (const char* refusal = ElementStreamRefusal(stream_options)) return Complain(output, refusal, 2);

    QuantizeAccumulator accumulator(source, *target.format, ConversionPolicy{options.rounding, options.overflow});
    std::vector<UInt128> batch;
    batch.reserve(kBatch);
    ElementStream stream(stream_options);
    const auto take = [&](const Element& e) {
        batch.push_back(e.bits);
        if (batch.size() == kBatch) {
            accumulator.add(batch);
            batch.clear();
        }
    };
    for (;;) {
        const std::span<const std::uint8_t> piece = input.bytes->next();
        if (piece.empty() || !stream.feed(piece, take)) break;
    }
    if (const std::string error = input.bytes->error(); !error.empty())
        return Complain(output, "cannot read " + input.described + ": " + error, 4);
    accumulator.add(batch);
    const QuantizeReport report = accumulator.report();
    output.put(options.json ? report_json(report) : report_text(report));
    int status = input.dump != nullptr ? ReportDumpReading(*input.dump, options.json, output) : 0;
    if (options.svg) {
        const std::string svg = QuantizeHistogramSvg(report);
        std::FILE* file = std::fopen(options.svg->c_str(), "wb");
        const bool written = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
        if (file != nullptr && std::fclose(file) != 0) return Complain(output, "cannot write " + *options.svg, 3);
        if (!written) return Complain(output, "cannot write " + JsonString(*options.svg), 3);
    }
    if (stream.trailing_bytes() != 0 && !stream.done())
        Complain(output, std::to_string(stream.trailing_bytes()) + " bytes at the end make no whole element", 0);
    return status;
}

}  // namespace tavolix::cli
