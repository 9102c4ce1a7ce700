#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tavolix/buffer/block_encode.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/quantize_blocks.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/support/text.hpp"

#include "buffer_commands.hpp"
#include "buffer_input.hpp"
#include "file_bytes.hpp"
#include "json.hpp"

namespace tavolix::cli {
namespace {

// Patterns handed to the report a batch at a time.
constexpr std::size_t kBatch = 1 << 14;

// A binary64 figure as its shortest text; JSON has no infinity, so there it is null.
std::string figure(double value, bool json) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string text = ShortestText(kBinary64, UInt128{bits});
    if (json && (text == "INF" || text == "-INF" || text == "NAN")) return "null";
    return text;
}

// A batch of patterns in the narrowest words that hold them.
struct PatternBatch {
    explicit PatternBatch(int width) : word_bits(width <= 8 ? 8 : width <= 16 ? 16 : width <= 32 ? 32 : 128) {
        w8.reserve(word_bits == 8 ? kBatch : 0);
        w16.reserve(word_bits == 16 ? kBatch : 0);
        w32.reserve(word_bits == 32 ? kBatch : 0);
        wide.reserve(word_bits == 128 ? kBatch : 0);
    }
    // Gives the patterns held.
    std::size_t push(UInt128 bits) {
        switch (word_bits) {
            case 8: w8.push_back(static_cast<std::uint8_t>(bits.lo)); return w8.size();
            case 16: w16.push_back(static_cast<std::uint16_t>(bits.lo)); return w16.size();
            case 32: w32.push_back(static_cast<std::uint32_t>(bits.lo)); return w32.size();
            default: wide.push_back(bits); return wide.size();
        }
    }
    void hand_to(QuantizeAccumulator& accumulator) const {
        switch (word_bits) {
            case 8: accumulator.add(std::span<const std::uint8_t>(w8)); return;
            case 16: accumulator.add(std::span<const std::uint16_t>(w16)); return;
            case 32: accumulator.add(std::span<const std::uint32_t>(w32)); return;
            default: accumulator.add(std::span<const UInt128>(wide)); return;
        }
    }
    void clear() {
        w8.clear();
        w16.clear();
        w32.clear();
        wide.clear();
    }

    int word_bits;
    std::vector<std::uint8_t> w8;
    std::vector<std::uint16_t> w16;
    std::vector<std::uint32_t> w32;
    std::vector<UInt128> wide;
};

std::string value_text(const FloatFormat& format, UInt128 bits) { return ShortestText(format, bits); }

// `extra`: keys put first (a block target's), each ending in a comma.
std::string report_json(const QuantizeReport& r, const std::string& extra = "") {
    std::string worst;
    for (const QuantizeWorst& w : r.worst)
        worst += std::string(worst.empty() ? "" : ",") + "{\"index\":" + std::to_string(w.index) +
                 ",\"value\":" + JsonString(value_text(r.source, w.value)) +
                 ",\"stored\":" + JsonString(ExactDecimalText(w.stored_value)) +
                 ",\"stored_hex\":" + JsonString(PatternHex(r.target, w.stored)) + "}";
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    return "{" + extra + "\"source\":" + JsonString(r.source.name) + ",\"target\":" + JsonString(r.target.name) +
           ",\"rounding\":\"" + RoundingName(r.policy.rounding) + "\",\"overflow\":\"" +
           OverflowName(r.policy.overflow) + "\",\"count\":" + n(r.count) + ",\"exact\":" + n(r.exact) +
           ",\"rounded\":" + n(r.rounded) + ",\"overflowed\":" + n(r.overflowed) + ",\"saturated\":" + n(r.saturated) +
           ",\"flushed_to_zero\":" + n(r.flushed_to_zero) + ",\"subnormal\":" + n(r.subnormal) +
           ",\"nan\":" + n(r.nan_in) + ",\"nan_out\":" + n(r.nan_out) + ",\"infinite_in\":" + n(r.infinite_in) +
           ",\"error_count\":" + n(r.error_count) + ",\"max_abs_error\":" + figure(r.max_abs_error, true) +
           ",\"max_rel_error\":" + figure(r.max_rel_error, true) + ",\"rmse\":" + figure(r.rmse, true) +
           ",\"qsnr_db\":" + figure(r.qsnr_db, true) + ",\"mean_ulp_error\":" + figure(r.mean_ulp_error, true) +
           ",\"worst\":[" + worst + "]}";
}

std::string report_text(const QuantizeReport& r, const std::string& heading = "") {
    const auto line = [](const char* label, const std::string& value) {
        std::string text = label;
        text.append(text.size() < 18 ? 18 - text.size() : 1, ' ');
        return text + value + "\n";
    };
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    std::string text =
        line("quantize:", std::string(r.source.name) + " into " + (heading.empty() ? r.target.name : heading) + ", " +
                              RoundingName(r.policy.rounding) + ", overflow " + OverflowName(r.policy.overflow));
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
    const BlockLayout* layout = BlockLayoutNamed(*options.to);
    const ParsedFormat target = layout != nullptr ? ParsedFormat{kBinary64, {}} : ParseFormat(*options.to);
    if (!target.format) return Complain(output, "--to: " + target.error + ", or an MX or NVFP4 block layout", 2);
    if (layout != nullptr && !IsQuantizeBlockTarget(*layout))
        return Complain(output,
                        std::string("--to: ") + layout->name + " is not a target here (" +
                            (layout->family == BlockFamily::gguf ? "GGUF's layouts are read, not written"
                                                                 : "its integer elements have no format") +
                            ")",
                        2);
    if (options.scale_rule && layout == nullptr) return Complain(output, "--scale-rule is for MX and NVFP4 blocks", 2);
    std::vector<ScaleRule> rules{ScaleRule::ocp, ScaleRule::ceil};
    if (options.scale_rule) {
        const auto rule = ScaleRuleNamed(*options.scale_rule);
        if (!rule) return Complain(output, "--scale-rule takes ocp or ceil", 2);
        rules = {*rule};
    }
    OpenedInput opened = OpenBufferInput(options, in);
    if (!opened.input) return Complain(output, opened.error, opened.status);
    BufferInput& input = *opened.input;
    if (input.type.kind != ElementKind::floating)
        return Complain(output, "quantize reads the numbers of a float format, not " + ElementTypeName(input.type), 2);
    const FloatFormat& source = input.type.format;

    const ElementStreamOptions stream_options = StreamOptionsOf(options, input);
    if (options.byte_order == ByteOrderChoice::both) return Complain(output, "quantize reads one byte order", 2);
    if (const char* refusal = ElementStreamRefusal(stream_options)) return Complain(output, refusal, 2);

    // Block elements saturate unless asked otherwise, as OCP's conversion does.
    const ConversionPolicy policy{options.rounding,
                                  layout != nullptr && !options.overflow_given ? Overflow::saturate : options.overflow};
    std::optional<QuantizeAccumulator> accumulator;
    std::vector<BlockQuantizer> blocks;
    if (layout != nullptr) {
        for (const ScaleRule rule : rules) blocks.emplace_back(source, *layout, rule, policy);
    } else {
        accumulator.emplace(source, *target.format, policy);
    }
    // The accumulator takes the patterns in words of the source's width,
    // which is what its fast paths read (binary32 as 32-bit words, sources
    // of up to 16 bits as 16- or 8-bit ones; as UInt128 every element would
    // take the general path); block targets take them whole, and so do
    // sources stored wider than their codes (a 6-bit code in a byte), whose
    // bytes need not hold a code at all.
    const bool fits_words = input.type.stored_bits() == source.width;
    PatternBatch batch(accumulator && fits_words ? source.width : 128);
    const auto hand_over = [&] {
        if (accumulator) batch.hand_to(*accumulator);
        for (BlockQuantizer& b : blocks) b.add(batch.wide);
        batch.clear();
    };
    ElementStream stream(stream_options);
    // Bytes that hold no code of the source (a 6-bit code's byte with its top
    // bits set, TF32's padding) have no value to quantise, and leaving them
    // out would move the elements after them in the report's indices and
    // blocks: the first is said instead of a report.
    std::optional<Element> not_a_code;
    const auto take = [&](const Element& e) {
        if (not_a_code) return;
        if (!IsCodeOf(source, e.bits)) {
            not_a_code = e;
            return;
        }
        if (batch.push(e.bits) == kBatch) hand_over();
    };
    for (;;) {
        const std::span<const std::uint8_t> piece = input.bytes->next();
        if (piece.empty() || !stream.feed(piece, take) || not_a_code) break;
    }
    if (const std::string error = input.bytes->error(); !error.empty())
        return Complain(output, "cannot read " + input.described + ": " + error, 4);
    if (not_a_code)
        return Complain(output,
                        "element " + std::to_string(not_a_code->index) + " (offset " +
                            std::to_string(not_a_code->offset) + ") holds " +
                            HexText(not_a_code->bits, source.hex_digits()) + ", no code of " + source.name +
                            ": quantize reads numbers (dump shows it as not a code)",
                        1);
    hand_over();
    QuantizeReport report;
    if (accumulator) {
        report = accumulator->report();
        output.put(options.json ? report_json(report) + "\n" : report_text(report));
    } else {
        std::string json;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            BlockQuantizer& b = blocks[i];
            b.finish();
            const QuantizeReport r = b.report();
            if (i == 0) report = r;
            const std::string rule = ScaleRuleName(rules[i]);
            if (options.json) {
                json += std::string(i == 0 ? "" : ",") +
                        report_json(r, "\"block\":" + JsonString(layout->name) + ",\"scale_rule\":\"" + rule +
                                           "\",\"blocks\":" + std::to_string(b.blocks()) +
                                           ",\"clipped\":" + std::to_string(b.clipped()) + ",");
            } else {
                output.put(std::string(i == 0 ? "" : "\n") +
                           report_text(r, std::string(layout->name) + " blocks (" + r.target.name +
                                              " elements), scale rule " + rule) +
                           "blocks:           " + std::to_string(b.blocks()) + ", " + std::to_string(b.clipped()) +
                           " elements clipped\n");
            }
        }
        if (options.json) output.put(blocks.size() == 1 ? json + "\n" : "{\"scale_rules\":[" + json + "]}\n");
    }
    int status = input.dump != nullptr ? ReportDumpReading(*input.dump, options.json, output) : 0;
    if (options.svg) {
        std::string error;
        if (!WriteWholeFile(*options.svg, QuantizeHistogramSvg(report), error))
            return Complain(output, "cannot write " + JsonString(*options.svg) + ": " + error, 3);
    }
    if (stream.trailing_bytes() != 0 && !stream.done())
        Complain(output, std::to_string(stream.trailing_bytes()) + " bytes at the end make no whole element", 0);
    return status;
}

}  // namespace tavolix::cli
