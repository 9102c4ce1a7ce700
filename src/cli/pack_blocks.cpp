// pack into MX and NVFP4 blocks: numbers a block at a time encoded under a
// scale rule, as bytes, or with --json each block under both rules side by
// side (scale, what clipped, each element's code, stored value and error).
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/block_encode.hpp"
#include "tavolix/buffer/block_rows.hpp"
#include "tavolix/buffer/packing.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/support/text.hpp"

#include "buffer_commands.hpp"
#include "echo.hpp"
#include "json.hpp"
#include "pack_blocks.hpp"

namespace tavolix::cli {
namespace {

// A number as a block takes it: read as the inspector reads a text into
// binary128, whose 113 bits hold far more than any block element tells apart.
std::optional<BlockNumber> block_number(std::string_view text) {
    auto input = ReadInspectorInput(kBinary128, text, InputReading::decimal);
    if (!input) input = ReadInspectorInput(kBinary128, text, InputReading::any);
    if (!input) return std::nullopt;
    const auto bits = RoundedInput(kBinary128, ConversionPolicy{}, *input);
    if (!bits) return std::nullopt;
    BlockNumber n;
    const FloatClass c = ClassOf(kBinary128, *bits);
    if (c == FloatClass::infinity) {
        n.kind = BlockNumberKind::infinity;
        n.value.negative = FieldsOf(kBinary128, *bits).negative;
    } else if (const auto value = ValueOf(kBinary128, *bits)) {
        n.value = *value;
    } else {
        n.kind = BlockNumberKind::nan;
    }
    return n;
}

// The first `given` elements: the rest pad the last block.
std::string encoding_json(const BlockEncoding& e, std::size_t given) {
    std::string elements;
    for (const EncodedElement& element : std::span(e.elements).first(std::min(given, e.elements.size())))
        elements += std::string(elements.empty() ? "" : ",") + "{\"hex\":\"" + HexText(UInt128{element.code}, 1) +
                    "\",\"stored\":" + JsonString(BlockNumberText(element.stored)) +
                    ",\"error\":" + (element.error_text.empty() ? "null" : JsonString(element.error_text)) +
                    ",\"clipped\":" + (element.clipped ? "true" : "false") + "}";
    return "{\"scale_rule\":\"" + std::string(ScaleRuleName(e.rule)) + "\",\"scale_hex\":\"" +
           HexText(UInt128{e.scale_code}, 2) + "\",\"scale\":" + JsonString(BlockNumberText(e.scale)) +
           ",\"clipped\":" + DecimalText(static_cast<std::uint64_t>(e.clipped)) + ",\"elements\":[" + elements + "]}";
}

}  // namespace

int PackBlocks(const BufferOptions& options, const BlockLayout& layout, const std::vector<std::string>& texts,
               OutputBuffer& output) {
    if (layout.family == BlockFamily::gguf)
        return Complain(output, std::string(layout.name) + ": GGUF's layouts are read, not written", 2);
    if (options.as != "binary" && options.as != "hex" && options.as != "c-array")
        return Complain(output, "blocks pack as binary, hex or c-array (or --json for both scale rules)", 2);
    ScaleRule rule = ScaleRule::ocp;
    if (options.scale_rule) {
        const auto named = ScaleRuleNamed(*options.scale_rule);
        if (!named) return Complain(output, "--scale-rule takes ocp or ceil", 2);
        rule = *named;
    }
    const ConversionPolicy policy{options.rounding, options.overflow_given ? options.overflow : Overflow::saturate};
    std::vector<BlockNumber> inputs;
    int status = 0;
    for (const std::string& text : texts) {
        const auto n = block_number(text);
        if (!n) {
            std::string room;
            Complain(output, "not a number: " + JsonString(EchoOf(text, room)), 1);
            status = 1;
            continue;
        }
        inputs.push_back(*n);
    }
    std::vector<std::uint8_t> bytes;
    const std::size_t size = static_cast<std::size_t>(layout.elements);
    for (std::size_t at = 0, block = 0; at < inputs.size(); at += size, ++block) {
        const std::span<const BlockNumber> group = std::span(inputs).subspan(at, std::min(size, inputs.size() - at));
        if (options.json) {
            const ScaleRuleComparison both = CompareScaleRules(layout, group, policy);
            output.put("{\"block\":" + DecimalText(block) + ",\"layout\":\"" + layout.name +
                       "\",\"elements\":" + DecimalText(group.size()) + ",\"rules\":[" +
                       encoding_json(both.ocp, group.size()) + "," + encoding_json(both.ceil, group.size()) + "]}\n");
            continue;
        }
        const BlockEncoding encoding = EncodeBlock(layout, group, rule, policy);
        bytes.insert(bytes.end(), encoding.bytes.begin(), encoding.bytes.end());
    }
    if (options.json) return status;
    if (options.as == "hex") {
        output.put(HexLinesText(bytes));
    } else if (options.as == "c-array") {
        output.put(CArrayText(bytes, "values"));
    } else {
        output.put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return status;
}

}  // namespace tavolix::cli
