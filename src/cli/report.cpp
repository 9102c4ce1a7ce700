#include "report.hpp"

#include "echo.hpp"
#include "json.hpp"
#include "output.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/value_text.hpp"

namespace tavolix::cli {
namespace {

// Whether every part of the texts this program composes passes into a JSON
// string unchanged. The rest of them -- digits, '+', '-', 'E', spaces and
// ASCII words -- always does, and texts that pass joined one after the other
// pass too (a valid UTF-8 sequence is complete within its part). Then they
// need not be looked through byte by byte.
bool own_parts_pass(const Options& options) {
    const auto passes = [](std::string_view text) { return PassingPrefix(text) == text.size(); };
    const LinePieces& p = options.pieces;
    return passes(options.decimal_point.text()) && passes(kInfinityWord) && passes(p.directive) &&
           passes(p.separator) && passes(p.prefix) && passes(p.comment);
}

}  // namespace

HexDecReporter::HexDecReporter(const Options& options, Printer& printer)
    : options_(options),
      printer_(printer),
      line_(options.pieces),
      texts_(options.decimal_point),
      hex_line_(R"({"input": $, "accepted": true, "bytes": $, "hex_description": $, "decimal_description": $, )"
                R"("value_text": $, "swapped_text": $, "class": $})"),
      hex_line_without_exchange_(R"({"input": $, "accepted": true, "bytes": $, "hex_description": $, )"
                                 R"("decimal_description": $, "value_text": $, "swapped_text": null, "class": $})"),
      hex_rejected_line_(R"({"input": $, "accepted": false, "bytes": $})"),
      dec_line_(R"({"input": $, "accepted": true, "overflow": @, "negative": @, "value_text": $, "bytes": $, )"
                R"("line": $})"),
      dec_rejected_line_(R"({"input": $, "accepted": false})"),
      own_texts_pass_(own_parts_pass(options)) {}

bool HexDecReporter::hex(std::string_view text) {
    TIEEEBytes image{};
    if (!ParseIEEE(text, image)) {
        refuse_hex("not sixteen hexadecimal digits", EchoOf(text, echo_room_));
        return false;
    }
    const std::uint64_t bits = ImageBits(image);
    char digits[16];
    ImageHexDigits(bits, digits);
    const std::string_view hex(digits, sizeof digits);
    texts_.describe(bits, digits);
    printer_.begin_block();
    if (printer_.json()) {
        // Sixteen hex digits: named back whole.
        write_hex_json(text, hex, IEEEClassKey(IEEEClassOf(bits)));
    } else {
        write_hex_block();
    }
    return true;
}

// The input is sixteen hex digits; the class a word.
void HexDecReporter::write_hex_json(std::string_view input, std::string_view hex, std::string_view class_name) {
    const std::string_view exchanged = texts_.exchanged_text();
    if (exchanged.empty()) {
        printer_.line(hex_line_without_exchange_, own_texts_pass_, input, hex, texts_.hex_description(),
                      texts_.decimal_description(), texts_.value_text(), class_name);
    } else {
        printer_.line(hex_line_, own_texts_pass_, input, hex, texts_.hex_description(), texts_.decimal_description(),
                      texts_.value_text(), exchanged, class_name);
    }
}

void HexDecReporter::write_hex_block() {
    using Line = Printer::Labelled;
    const Line hex_line{"hex description:", texts_.hex_description()};
    const Line decimal_line{"decimal description:", texts_.decimal_description()};
    const Line value_line{"value:", texts_.value_text()};
    if (texts_.exchanged_text().empty()) {
        printer_.labelled(hex_line, decimal_line, value_line);
    } else {
        printer_.labelled(hex_line, decimal_line, value_line, Line{"exchanged:", texts_.exchanged_text()});
    }
}

void HexDecReporter::refuse_hex(std::string_view why, std::string_view echo) {
    if (printer_.json()) {
        // A text refused holds the bytes of no double: those of the fill the window shows.
        char digits[16];
        ImageHexDigits(ImageBits(kFailureFill), digits);
        printer_.begin_block();
        printer_.line(hex_rejected_line_, false, echo, std::string_view(digits, sizeof digits));
    }
    printer_.rejection(why, echo);
}

void HexDecReporter::refuse_dec(std::string_view why, std::string_view echo) {
    if (printer_.json()) {
        printer_.begin_block();
        printer_.line(dec_rejected_line_, false, echo);
    }
    printer_.rejection(why, echo);
}

bool HexDecReporter::dec(std::string_view text) {
    const TDECReading r = ParseDEC(text);
    if (r.invalid) {
        refuse_dec("not a decimal number", EchoOf(text, echo_room_));
        return false;
    }
    const std::uint64_t bits = ImageBits(EncodeIEEE(r));
    const std::string value_text = DECValueText(r, options_.decimal_point);
    // The line's comment is the value of the image: the value read, or
    // beyond the reader's range the infinity, which is shown as "INF".
    const std::string infinity = r.overflow ? FormatDEC(binary64::value_of(bits), options_.decimal_point) : "";
    const std::string_view line = line_.compose(bits, r.overflow ? infinity : value_text);
    char digits[16];
    ImageHexDigits(bits, digits);
    const std::string_view hex(digits, sizeof digits);
    printer_.begin_block();
    if (printer_.json()) {
        // The input is made of the reader's characters only: digits, ',', '.', 'E', 'e', '+', '-';
        // its echo adds U+2026, spaces, digits and a word.
        const auto boolean = [](bool value) { return value ? std::string_view("true") : std::string_view("false"); };
        printer_.line(dec_line_, own_texts_pass_, EchoOf(text, echo_room_), boolean(r.overflow), boolean(r.negative),
                      value_text, hex, line);
    } else {
        using Line = Printer::Labelled;
        printer_.labelled(Line{"value:", value_text}, Line{"hex:", hex}, Line{"line:", line});
    }
    return true;
}

}  // namespace tavolix::cli
