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

const char* const kHelpText =
    "Usage: tavolix-cli [OPTIONS] hex [TEXT...]\n"
    "       tavolix-cli [OPTIONS] dec [TEXT...]\n"
    "       tavolix-cli [OPTIONS] inspect [TEXT...]\n"
    "       tavolix-cli --format NAME [--csv|--json] table\n"
    "\n"
    "Converts between IEEE 754 doubles and text, exactly as the Tavolix window does.\n"
    "\n"
    "  hex   read sixteen hexadecimal digits (the double's bytes, most significant\n"
    "        first) and describe the double they encode\n"
    "  dec   read a decimal number (sign, ',' or '.' as separator, exponent after\n"
    "        'E' or 'e') and give its sixteen hex digits and an assembler data line\n"
    "  inspect  everything about a number in any binary format, given as\n"
    "        hex digits, a hex-float, a decimal or a C literal (0.1f, 0.1L):\n"
    "        fields and class, exact, shortest and hex-float texts, the error of\n"
    "        the stored value, neighbours, bytes, C literals and data lines\n"
    "  table  every code of a format of at most 8 bits: code, bits by field\n"
    "        (sign, exponent, fraction), exact value and class\n"
    "\n"
    "With no TEXT, one input is read per line from standard input.\n"
    "\n"
    "Options:\n"
    "  --json                one JSON object per input, one per line\n"
    "  --decimal-point C     separator of the decimal texts shown (default: the\n"
    "                        locale's decimal point, '.' if it is not one character)\n"
    "  --directive TEXT      directive of the assembler line (default \".db\")\n"
    "  --separator TEXT      separator between bytes (default \", \")\n"
    "  --prefix TEXT         prefix of each byte (default \"0x\")\n"
    "  --comment TEXT        comment sign before the value (default \";\")\n"
    "  --format NAME         inspect, table: binary16 (half), bfloat16, tf32,\n"
    "                        binary32 (single), binary64 (double, the default),\n"
    "                        x87 (extended), binary128 (quad); the 8-bit e4m3fn,\n"
    "                        e5m2, e4m3fnuz, e5m2fnuz, e4m3b11fnuz, e4m3, e3m4;\n"
    "                        the 6- and 4-bit e2m3, e3m2, e2m1; the scale e8m0fnu\n"
    "                        (also as float8_e4m3fn and the like); or any eXmY\n"
    "                        with a suffix fn, fnu or fnuz and settings after\n"
    "                        commas: bias=N, nan=ieee|allones|negzero|none,\n"
    "                        sign=yes|no, subnormals=yes|no, container=N\n"
    "                        (e4m3,bias=8,nan=negzero)\n"
    "  --rounding DIR        inspect: how a number the format cannot hold is\n"
    "                        rounded: nearest-even (default), nearest-away,\n"
    "                        toward-zero, up or down\n"
    "  --overflow POLICY     inspect: what a number beyond the largest finite one\n"
    "                        becomes: format (default: an infinity, or NaN where\n"
    "                        the format has none) or saturate (the largest\n"
    "                        finite value); the other is shown beside it\n"
    "  --all-formats         inspect: the number in every preset side by side,\n"
    "                        in groups: IEEE, 8-bit, 6- and 4-bit, scales\n"
    "  --csv                 table: comma-separated values\n"
    "  --exact               inspect: every text whole (long numbers are otherwise\n"
    "                        cut to their first 20 digits, marked with \u2026)\n"
    "  --hex, --dec          inspect: read every TEXT as the format's hex digits\n"
    "                        (an optional 0x first) or as a decimal number; by\n"
    "                        default the format's number of hex digits are a\n"
    "                        pattern (after 0x in formats of at most 8 bits,\n"
    "                        where 10 is ten), 0x with '.' or 'p' a hex-float, a number with\n"
    "                        a C suffix (f16, f, L, Q) a C literal of that type,\n"
    "                        and anything else a decimal number\n"
    "  --pattern-format NAME inspect: read hex digits as a pattern of that format,\n"
    "                        converted to --format (default: --format's own)\n"
    "  --dialect NAME        inspect: nasm (default), gas, masm, avr, c, or window\n"
    "                        (binary64's only: the main window's line)\n"
    "  --byte-order ORDER    inspect: order of byte lists, big or little; by default\n"
    "                        the target's memory order: little (x86, AVR), and big\n"
    "                        for the main window's line\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "  --                    end of options (for texts that start with \"--\")\n"
    "\n"
    "Exit status: 0 when every input was accepted, 1 when any was rejected,\n"
    "2 for a usage error, 3 when the output could not be written (a full disk).\n";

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
