#include "options.hpp"

#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/inspection_view.hpp"

#include "json.hpp"

namespace tavolix::cli {
namespace {

struct ValueOption {
    const char* name;
    std::string LinePieces::*piece;
};

constexpr ValueOption kPieceOptions[] = {
    {"--directive", &LinePieces::directive},
    {"--separator", &LinePieces::separator},
    {"--prefix", &LinePieces::prefix},
    {"--comment", &LinePieces::comment},
};

ParsedOptions failure(std::string message) {
    ParsedOptions parsed;
    parsed.error = std::move(message);
    return parsed;
}

// `table` lists a format's codes: it reads no text and takes no choice of
// inspect's.
ParsedOptions table_options(ParsedOptions parsed) {
    const Options& o = parsed.options;
    if (!o.format_given) return failure("table needs --format NAME, a format of at most 8 bits");
    if (!HasCodeTable(o.format)) return failure(NoCodeTableText(o.format));
    if (!o.texts.empty()) return failure("table reads no TEXT: it lists every code of --format");
    if (o.csv && o.json) return failure("choose one of --csv and --json");
    if (o.rounding != Rounding::nearest_even || o.overflow != Overflow::format || o.all_formats || o.pattern_format ||
        o.reading != Reading::any || o.dialect || o.byte_order) {
        return failure("table takes --format, --csv, --json and --exact only");
    }
    parsed.ok = true;
    return parsed;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, char default_point) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    o.decimal_point = default_point;
    bool have_command = false, options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            // Texts such as "-5" or "-" are inputs, never options.
            if (have_command) {
                o.texts.push_back(arg);
            } else if (arg == "hex" || arg == "dec" || arg == "inspect" || arg == "table") {
                o.command = arg == "hex"       ? Command::hex
                            : arg == "dec"     ? Command::dec
                            : arg == "inspect" ? Command::inspect
                                               : Command::table;
                have_command = true;
            } else {
                return failure("unknown command " + JsonString(arg) + " (expected hex, dec, inspect or table)");
            }
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "--help" || arg == "--version") {
            o.command = arg == "--help" ? Command::help : Command::version;
            parsed.ok = true;
            return parsed;
        }
        if (arg == "--json") {
            o.json = true;
            continue;
        }
        if (arg == "--all-formats") {
            o.all_formats = true;
            continue;
        }
        if (arg == "--csv") {
            o.csv = true;
            continue;
        }
        if (arg == "--exact") {
            o.exact = true;
            continue;
        }
        if (arg == "--hex" || arg == "--dec") {
            o.reading = arg == "--hex" ? Reading::hex : Reading::decimal;
            continue;
        }
        // Options with a value take it as --name=VALUE or as the next argument.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return failure("option " + name + " needs a value");
        }
        if (name == "--decimal-point") {
            if (value.size() != 1) return failure("--decimal-point takes exactly one character");
            o.decimal_point = value[0];
            continue;
        }
        if (name == "--dialect") {
            const auto dialect = DialectNamed(value);
            if (!dialect) {
                std::string names;
                for (const DialectChoice& d : Dialects()) names += (names.empty() ? "" : ", ") + std::string(d.name);
                return failure("--dialect takes one of " + names);
            }
            o.dialect = *dialect;
            continue;
        }
        if (name == "--format" || name == "--pattern-format") {
            const FormatParse format = ParseFormat(value);
            if (!format.format) return failure(name + ": " + format.error);
            if (name == "--format") {
                o.format = *format.format;
                o.format_given = true;
            } else {
                o.pattern_format = *format.format;
            }
            continue;
        }
        if (name == "--overflow") {
            const auto overflow = OverflowNamed(value);
            if (!overflow) return failure("--overflow takes format or saturate");
            o.overflow = *overflow;
            continue;
        }
        if (name == "--rounding") {
            const auto rounding = RoundingNamed(value);
            if (!rounding) return failure("--rounding takes nearest-even, nearest-away, toward-zero, up or down");
            o.rounding = *rounding;
            continue;
        }
        if (name == "--byte-order") {
            const auto order = ByteOrderNamed(value);
            if (!order) return failure("--byte-order takes little or big");
            o.byte_order = *order;
            continue;
        }
        bool known = false;
        for (const ValueOption& option : kPieceOptions) {
            if (name == option.name) {
                o.pieces.*option.piece = value;
                known = true;
            }
        }
        if (!known) return failure("unknown option " + JsonString(name));
    }
    if (!have_command) return failure("missing command (hex, dec, inspect or table)");
    if (o.command == Command::table) return table_options(std::move(parsed));
    if (o.csv) return failure("--csv is for table");
    const bool format_options = o.format_given || o.rounding != Rounding::nearest_even ||
                                o.overflow != Overflow::format || o.all_formats || o.pattern_format;
    if (o.command != Command::inspect && format_options) {
        return failure(
            "--format, --rounding, --overflow and --all-formats are for inspect; hex and dec are binary64's");
    }
    if (o.dialect == Dialect::window && !SameEncoding(o.format, kBinary64)) {
        return failure("the window dialect is binary64's; choose nasm, gas, masm, avr or c");
    }
    parsed.ok = true;
    return parsed;
}

}  // namespace tavolix::cli
