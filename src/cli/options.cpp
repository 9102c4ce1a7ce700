#include "options.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/inspection_view.hpp"

#include "decimal_point.hpp"
#include "json.hpp"
#include "word_list.hpp"

namespace tavolix::cli {
namespace {

// The commands as bits, for the set of commands that take an option.
enum CommandBit : unsigned { kHexBit = 1U << 0, kDecBit = 1U << 1, kInspectBit = 1U << 2, kTableBit = 1U << 3 };
constexpr unsigned kTextCommands = kHexBit | kDecBit | kInspectBit;  // those that read texts
constexpr unsigned kEveryCommand = kTextCommands | kTableBit;

struct CommandWord {
    const char* name;
    Command command;
    unsigned bit;
    // Why the command refuses an option that is not its own; none: the
    // option says why.
    const char* refusal;
};
constexpr CommandWord kCommands[] = {
    {"hex", Command::hex, kHexBit, nullptr},
    {"dec", Command::dec, kDecBit, nullptr},
    {"inspect", Command::inspect, kInspectBit, nullptr},
    // `table` lists a format's codes: it reads no text and takes no choice of inspect's.
    {"table", Command::table, kTableBit, "table takes --format, --csv, --json and --exact only"},
};

// A flag stands alone; an option with a value takes it as --name=VALUE or as
// the next argument; a whole request (--help, --version) is answered at once,
// whatever follows it.
enum class Kind { flag, value, whole_request };

// Sets an option from its value ("" for one that takes none): the refusal's
// words, or "" when the value is taken.
using Setter = std::string (*)(Options& o, const std::string& value);
// Whether the options hold a choice of the option's: a choice of the default
// is none.
using Chosen = bool (*)(const Options& o);

struct OptionRule {
    const char* name;
    Kind kind;
    unsigned commands;  // those that take the option
    Setter set;
    Chosen chosen;  // none where every command takes it
    // Why a command that does not take it refuses it; none where only a
    // command with a refusal of its own does.
    const char* elsewhere;
};

constexpr const char* kForInspect =
    "--format, --rounding, --overflow and --all-formats are for inspect; hex and dec are binary64's";
constexpr const char* kForTable = "--csv is for table";

// The setters that every value is good for.
template <Command command>
std::string set_command(Options& o, const std::string&) {
    o.command = command;
    return {};
}
template <bool Options::*flag>
std::string set_flag(Options& o, const std::string&) {
    o.*flag = true;
    return {};
}
template <Reading reading>
std::string set_reading(Options& o, const std::string&) {
    o.reading = reading;
    return {};
}
template <std::string LinePieces::*piece>
std::string set_piece(Options& o, const std::string& value) {
    o.pieces.*piece = value;
    return {};
}

std::string names_of_dialects() {
    std::string names;
    for (const DialectChoice& d : Dialects()) names += (names.empty() ? "" : ", ") + std::string(d.name);
    return names;
}

std::string names_of_roundings() {
    std::vector<std::string> names;
    for (const RoundingChoice& r : Roundings()) names.emplace_back(r.name);
    return ListedWithOr(names);
}

std::string names_of_commands() {
    std::vector<std::string> names;
    for (const CommandWord& c : kCommands) names.emplace_back(c.name);
    return ListedWithOr(names);
}

// A format read for `option`, or why it is none.
std::string read_format(const char* option, const std::string& value, FloatFormat& format) {
    const ParsedFormat parse = ParseFormat(value);
    if (!parse.format) return option + std::string(": ") + parse.error;
    format = *parse.format;
    return {};
}

// Every option. A command refuses the first one chosen that it does not
// take, in this order: --csv before the choices of inspect's.
constexpr OptionRule kOptions[] = {
    {"--help", Kind::whole_request, kEveryCommand, set_command<Command::help>, nullptr, nullptr},
    {"--version", Kind::whole_request, kEveryCommand, set_command<Command::version>, nullptr, nullptr},
    {"--json", Kind::flag, kEveryCommand, set_flag<&Options::json>, nullptr, nullptr},
    {"--exact", Kind::flag, kEveryCommand, set_flag<&Options::exact>, nullptr, nullptr},
    {"--csv", Kind::flag, kTableBit, set_flag<&Options::csv>, [](const Options& o) { return o.csv; }, kForTable},
    {"--decimal-point", Kind::value, kEveryCommand,
     [](Options& o, const std::string& value) {
         const auto point = DecimalPointOf(value);
         if (!point) return std::string(kDecimalPointRule);
         o.decimal_point = *point;
         return std::string();
     },
     nullptr, nullptr},
    {"--directive", Kind::value, kEveryCommand, set_piece<&LinePieces::directive>, nullptr, nullptr},
    {"--separator", Kind::value, kEveryCommand, set_piece<&LinePieces::separator>, nullptr, nullptr},
    {"--prefix", Kind::value, kEveryCommand, set_piece<&LinePieces::prefix>, nullptr, nullptr},
    {"--comment", Kind::value, kEveryCommand, set_piece<&LinePieces::comment>, nullptr, nullptr},
    {"--format", Kind::value, kInspectBit | kTableBit,
     [](Options& o, const std::string& value) {
         std::string refusal = read_format("--format", value, o.format);
         if (refusal.empty()) o.format_given = true;
         return refusal;
     },
     [](const Options& o) { return o.format_given; }, kForInspect},
    {"--pattern-format", Kind::value, kInspectBit,
     [](Options& o, const std::string& value) {
         FloatFormat format = kBinary64;
         std::string refusal = read_format("--pattern-format", value, format);
         if (refusal.empty()) o.pattern_format = format;
         return refusal;
     },
     [](const Options& o) { return o.pattern_format.has_value(); }, kForInspect},
    {"--rounding", Kind::value, kInspectBit,
     [](Options& o, const std::string& value) {
         const auto rounding = RoundingNamed(value);
         if (!rounding) return "--rounding takes " + names_of_roundings();
         o.rounding = *rounding;
         return std::string();
     },
     [](const Options& o) { return o.rounding != Rounding::nearest_even; }, kForInspect},
    {"--overflow", Kind::value, kInspectBit,
     [](Options& o, const std::string& value) {
         const auto overflow = OverflowNamed(value);
         if (!overflow) return std::string("--overflow takes format or saturate");
         o.overflow = *overflow;
         return std::string();
     },
     [](const Options& o) { return o.overflow != Overflow::format; }, kForInspect},
    {"--all-formats", Kind::flag, kInspectBit, set_flag<&Options::all_formats>,
     [](const Options& o) { return o.all_formats; }, kForInspect},
    {"--hex", Kind::flag, kTextCommands, set_reading<Reading::hex>,
     [](const Options& o) { return o.reading != Reading::any; }, nullptr},
    {"--dec", Kind::flag, kTextCommands, set_reading<Reading::decimal>,
     [](const Options& o) { return o.reading != Reading::any; }, nullptr},
    {"--dialect", Kind::value, kTextCommands,
     [](Options& o, const std::string& value) {
         const auto dialect = DialectNamed(value);
         if (!dialect) return "--dialect takes one of " + names_of_dialects();
         o.dialect = *dialect;
         return std::string();
     },
     [](const Options& o) { return o.dialect.has_value(); }, nullptr},
    {"--byte-order", Kind::value, kTextCommands,
     [](Options& o, const std::string& value) {
         const auto order = ByteOrderNamed(value);
         if (!order) return std::string("--byte-order takes little or big");
         o.byte_order = *order;
         return std::string();
     },
     [](const Options& o) { return o.byte_order.has_value(); }, nullptr},
};

const OptionRule* option_named(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

const CommandWord* command_named(std::string_view name) {
    for (const CommandWord& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

ParsedOptions failure(std::string message) {
    ParsedOptions parsed;
    parsed.error = std::move(message);
    return parsed;
}

// What `table` needs before the options it refuses are looked at.
std::string table_refusal(const Options& o) {
    if (!o.format_given) return "table needs --format NAME, a format of at most 8 bits";
    if (!HasCodeTable(o.format)) return NoCodeTableText(o.format);
    if (!o.texts.empty()) return "table reads no TEXT: it lists every code of --format";
    if (o.csv && o.json) return "choose one of --csv and --json";
    return {};
}

// Why the options as parsed do not go together, or "".
std::string command_refusal(const CommandWord& command, const Options& o) {
    if (command.command == Command::table) {
        if (std::string refusal = table_refusal(o); !refusal.empty()) return refusal;
    }
    for (const OptionRule& rule : kOptions) {
        if ((rule.commands & command.bit) == 0 && rule.chosen(o)) {
            return command.refusal != nullptr ? command.refusal : rule.elsewhere;
        }
    }
    if (o.dialect == Dialect::window && !SameEncoding(o.format, kBinary64)) {
        return "the window dialect is binary64's; choose nasm, gas, masm, avr or c";
    }
    return {};
}

}  // namespace

bool OptionTakesValue(std::string_view name) {
    const OptionRule* rule = option_named(name);
    return rule != nullptr && rule->kind == Kind::value;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args, DecimalSeparator default_point) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    o.decimal_point = default_point;
    const CommandWord* command = nullptr;
    bool options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            // Texts such as "-5" or "-" are inputs, never options.
            if (command != nullptr) {
                o.texts.push_back(arg);
            } else if ((command = command_named(arg)) != nullptr) {
                o.command = command->command;
            } else {
                return failure("unknown command " + JsonString(arg) + " (expected " + names_of_commands() + ")");
            }
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // An option that takes no value is the whole argument: "--json=1"
        // is read as --json with a value, which it does not take.
        const OptionRule* rule = option_named(arg);
        std::string value;
        if (rule == nullptr || rule->kind == Kind::value) {
            const std::size_t eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return failure("option " + name + " needs a value");
            }
            rule = option_named(name);
            if (rule == nullptr || rule->kind != Kind::value) return failure("unknown option " + JsonString(name));
        }
        if (std::string refusal = rule->set(o, value); !refusal.empty()) return failure(std::move(refusal));
        if (rule->kind == Kind::whole_request) {
            parsed.ok = true;
            return parsed;
        }
    }
    if (command == nullptr) return failure("missing command (" + names_of_commands() + ")");
    if (std::string refusal = command_refusal(*command, o); !refusal.empty()) return failure(std::move(refusal));
    parsed.ok = true;
    return parsed;
}

}  // namespace tavolix::cli
