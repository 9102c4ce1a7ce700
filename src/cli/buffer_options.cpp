#include "buffer_options.hpp"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "options.hpp"
#include "word_list.hpp"

namespace tavolix::cli {
namespace {

struct CommandWord {
    const char* name;
    BufferCommand command;
    unsigned bit;
};
constexpr unsigned kTensors = 1U << 0, kDump = 1U << 1, kQuantize = 1U << 2, kPack = 1U << 3;
constexpr unsigned kReaders = kDump | kQuantize;  // those that read a buffer's elements
constexpr unsigned kAll = kTensors | kReaders | kPack;
constexpr CommandWord kCommands[] = {
    {"tensors", BufferCommand::tensors, kTensors},
    {"dump", BufferCommand::dump, kDump},
    {"quantize", BufferCommand::quantize, kQuantize},
    {"pack", BufferCommand::pack, kPack},
};

const CommandWord* command_named(std::string_view name) {
    for (const CommandWord& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// Sets an option from its value: the refusal's words, or "".
using Setter = std::string (*)(BufferOptions& o, const std::string& value);

struct OptionRule {
    const char* name;
    bool takes_value;
    unsigned commands;
    Setter set;
};

std::optional<std::uint64_t> count_of(const std::string& value) {
    std::uint64_t n = 0;
    const char* end = value.data() + value.size();
    int base = 10;
    const char* from = value.data();
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        from += 2;
    }
    const auto result = std::from_chars(from, end, n, base);
    if (result.ec != std::errc() || result.ptr != end || from == end) return std::nullopt;
    return n;
}

template <std::uint64_t BufferOptions::*field>
std::string set_count(BufferOptions& o, const std::string& value, const char* option) {
    const auto n = count_of(value);
    if (!n) return std::string(option) + " takes a whole number of bytes or elements (decimal, or hex after 0x)";
    o.*field = *n;
    return {};
}

template <bool BufferOptions::*flag>
std::string set_flag(BufferOptions& o, const std::string&) {
    o.*flag = true;
    return {};
}

template <std::optional<std::string> BufferOptions::*field>
std::string set_text(BufferOptions& o, const std::string& value) {
    o.*field = value;
    return {};
}

std::string names_of_roundings() {
    std::vector<std::string> names;
    for (const RoundingChoice& r : Roundings()) names.emplace_back(r.name);
    return ListedWithOr(names);
}

constexpr const char* kPackShapes[] = {"binary", "hex", "c-array", "nasm", "gas", "masm", "avr", "npy", "safetensors"};

constexpr OptionRule kOptions[] = {
    {"--help", false, kAll, set_flag<&BufferOptions::help>},
    {"--json", false, kAll, set_flag<&BufferOptions::json>},
    {"--csv", false, kTensors | kDump, set_flag<&BufferOptions::csv>},
    {"--exact", false, kDump, set_flag<&BufferOptions::exact>},
    {"--summary", false, kDump, set_flag<&BufferOptions::summary>},
    {"--format", true, kReaders | kPack, set_text<&BufferOptions::format>},
    {"--tensor", true, kReaders, set_text<&BufferOptions::tensor>},
    {"--scales", true, kReaders, set_text<&BufferOptions::scales>},
    {"--filter", true, kDump, set_text<&BufferOptions::filter>},
    {"--to", true, kQuantize, set_text<&BufferOptions::to>},
    {"--scale-rule", true, kQuantize | kPack, set_text<&BufferOptions::scale_rule>},
    {"--svg", true, kQuantize, set_text<&BufferOptions::svg>},
    {"--input", true, kReaders,
     [](BufferOptions& o, const std::string& value) {
         if (value == "binary")
             o.input = InputKind::binary;
         else if (value == "text")
             o.input = InputKind::text;
         else
             return std::string("--input takes binary or text");
         return std::string();
     }},
    {"--byte-order", true, kReaders | kPack,
     [](BufferOptions& o, const std::string& value) {
         if (value == "little")
             o.byte_order = ByteOrderChoice::little;
         else if (value == "big")
             o.byte_order = ByteOrderChoice::big;
         else if (value == "both")
             o.byte_order = ByteOrderChoice::both;
         else
             return std::string("--byte-order takes little, big or both");
         o.byte_order_given = true;
         return std::string();
     }},
    {"--nibble-order", true, kReaders | kPack,
     [](BufferOptions& o, const std::string& value) {
         if (value == "low-first")
             o.high_nibble_first = false;
         else if (value == "high-first")
             o.high_nibble_first = true;
         else
             return std::string("--nibble-order takes low-first or high-first");
         o.nibble_order_given = true;
         return std::string();
     }},
    {"--offset", true, kReaders,
     [](BufferOptions& o, const std::string& v) { return set_count<&BufferOptions::offset>(o, v, "--offset"); }},
    {"--stride", true, kReaders,
     [](BufferOptions& o, const std::string& v) { return set_count<&BufferOptions::stride>(o, v, "--stride"); }},
    {"--count", true, kReaders,
     [](BufferOptions& o, const std::string& v) {
         const auto n = count_of(v);
         if (!n) return std::string("--count takes a whole number of elements");
         o.count = *n;
         return std::string();
     }},
    {"--rounding", true, kQuantize | kPack,
     [](BufferOptions& o, const std::string& value) {
         const auto rounding = RoundingNamed(value);
         if (!rounding) return "--rounding takes " + names_of_roundings();
         o.rounding = *rounding;
         return std::string();
     }},
    {"--overflow", true, kQuantize | kPack,
     [](BufferOptions& o, const std::string& value) {
         const auto overflow = OverflowNamed(value);
         if (!overflow) return std::string("--overflow takes format or saturate");
         o.overflow = *overflow;
         o.overflow_given = true;
         return std::string();
     }},
    {"--as", true, kPack,
     [](BufferOptions& o, const std::string& value) {
         for (const char* shape : kPackShapes) {
             if (value == shape) {
                 o.as = value;
                 return std::string();
             }
         }
         std::vector<std::string> names(std::begin(kPackShapes), std::end(kPackShapes));
         return "--as takes " + ListedWithOr(names);
     }},
    {"--name", true, kPack,
     [](BufferOptions& o, const std::string& value) {
         if (value.empty()) return std::string("--name takes a tensor's name");
         o.name = value;
         return std::string();
     }},
};

const OptionRule* option_named(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

ParsedBufferOptions failure(std::string message) {
    ParsedBufferOptions parsed;
    parsed.error = std::move(message);
    return parsed;
}

// Why the options as parsed do not go together, or "".
std::string refusal_of(const BufferOptions& o) {
    if (o.json && o.csv) return "choose one of --csv and --json";
    if (o.command == BufferCommand::quantize && !o.to) return "quantize needs --to FORMAT, the format to quantise into";
    if (o.command == BufferCommand::pack && !o.format) return "pack needs --format NAME, the format to pack into";
    if (o.command == BufferCommand::tensors && o.file.empty()) return "tensors needs a FILE (npy, safetensors or GGUF)";
    if (o.command != BufferCommand::pack && o.texts.size() > 1) return "one FILE at most";
    return {};
}

}  // namespace

std::optional<BufferCommand> BufferCommandOf(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") return std::nullopt;
        if (arg.size() >= 2 && arg.compare(0, 2, "--") == 0) {
            if (arg.find('=') == std::string::npos) {
                const OptionRule* rule = option_named(arg);
                if ((rule != nullptr && rule->takes_value) || OptionTakesValue(arg)) ++i;
            }
            continue;
        }
        if (const CommandWord* c = command_named(arg)) return c->command;
        return std::nullopt;
    }
    return std::nullopt;
}

ParsedBufferOptions ParseBufferOptions(const std::vector<std::string>& args) {
    ParsedBufferOptions parsed;
    BufferOptions& o = parsed.options;
    const CommandWord* command = nullptr;
    std::vector<const OptionRule*> given;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (command == nullptr) {
                command = command_named(arg);
                if (command == nullptr) return failure("unknown command " + JsonString(arg));
                o.command = command->command;
            } else {
                o.texts.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionRule* rule = option_named(name);
        if (rule == nullptr) return failure("unknown option " + JsonString(name));
        std::string value;
        if (rule->takes_value) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return failure("option " + name + " needs a value");
            }
        } else if (eq != std::string::npos) {
            return failure("option " + name + " takes no value");
        }
        if (std::string refusal = rule->set(o, value); !refusal.empty()) return failure(std::move(refusal));
        if (o.help) {
            parsed.ok = true;
            return parsed;
        }
        given.push_back(rule);
    }
    if (command == nullptr) return failure("missing command");
    for (const OptionRule* rule : given) {
        if ((rule->commands & command->bit) == 0)
            return failure(std::string(rule->name) + " is not an option of " + command->name);
    }
    if (o.command != BufferCommand::pack && !o.texts.empty()) o.file = o.texts.front();
    if (std::string refusal = refusal_of(o); !refusal.empty()) return failure(std::move(refusal));
    parsed.ok = true;
    return parsed;
}

}  // namespace tavolix::cli
