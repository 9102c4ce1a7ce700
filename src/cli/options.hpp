// The command line of tavolix-cli.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/inspection/dialects.hpp"
#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/progs_line.hpp"

namespace tavolix::cli {

enum class Command { hex, dec, inspect, table, help, version };

// How `inspect` reads a text: by its look (the format's number of hex
// digits make a pattern, "0x" with '.' or 'p' a hex-float, else a decimal
// number), or forced to hex digits or to a decimal number.
enum class Reading { any, hex, decimal };

struct Options {
    Command command = Command::help;
    bool json = false;
    DecimalSeparator decimal_point;  // '.' unless chosen
    LinePieces pieces;
    Reading reading = Reading::any;
    std::optional<Dialect> dialect;       // none: the engine's default
    std::optional<ByteOrder> byte_order;  // none: the dialect's target's memory order
    FloatFormat format = kBinary64;
    bool format_given = false;
    std::optional<FloatFormat> pattern_format;  // of hex digits; none: `format`
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;
    bool all_formats = false;
    bool csv = false;                // table: comma-separated values
    bool exact = false;              // every text whole
    std::vector<std::string> texts;  // none: read standard input
};

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, when !ok
};

// `default_point` is the user's decimal point, used unless --decimal-point
// says otherwise.
ParsedOptions ParseOptions(const std::vector<std::string>& args, DecimalSeparator default_point);

// Whether the option ("--format") takes a value, which then may be the next
// argument.
bool OptionTakesValue(std::string_view name);

}  // namespace tavolix::cli
