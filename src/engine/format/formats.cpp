#include "tavolix/format/formats.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "support/decimal_digits.hpp"

namespace tavolix {
namespace {

// Every preset, once, group by group: the groups are spans of this list.
constexpr std::array<const FloatFormat*, 18> kPresets{
    &kBinary16, &kBfloat16, &kTF32,     &kBinary32, &kBinary64,    &kX87,  &kBinary128,  // IEEE-style
    &kE4M3FN,   &kE5M2,     &kE4M3FNUZ, &kE5M2FNUZ, &kE4M3B11FNUZ, &kE4M3, &kE3M4,       // 8-bit
    &kE2M3,     &kE3M2,     &kE2M1,                                                      // 6- and 4-bit
    &kE8M0FNU,                                                                           // scales
};
constexpr std::span<const FloatFormat* const> kAllPresets{kPresets};
constexpr auto kIeeeGroup = kAllPresets.subspan(0, 7);
constexpr auto kEightBitGroup = kAllPresets.subspan(7, 7);
constexpr auto kSixAndFourBitGroup = kAllPresets.subspan(14, 3);
constexpr auto kScaleGroup = kAllPresets.subspan(17, 1);
static_assert(kScaleGroup.size() == 1 && kScaleGroup.back() == &kE8M0FNU, "the groups cover the presets exactly");

// The processors' formats are the IEEE-style presets but TF32, which lives in
// tensor units only; the formats of machine learning are every other preset.
// Told by position and name: a constant expression may not compare the
// addresses of two presets (an instrumented build places them apart).
constexpr bool is_processor_format(std::size_t index) {
    return index < kIeeeGroup.size() && std::string_view(kPresets[index]->name) != kTF32.name;
}
template <bool processor>
constexpr auto presets_where() {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (std::size_t i = 0; i < kPresets.size(); ++i) n += is_processor_format(i) == processor ? 1 : 0;
        return n;
    }();
    std::array<const FloatFormat*, count> chosen{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        if (is_processor_format(i) == processor) chosen[next++] = kPresets[i];
    }
    return chosen;
}
constexpr auto kProcessorFormats = presets_where<true>();
constexpr auto kMachineLearningFormats = presets_where<false>();
static_assert(kProcessorFormats.size() == 6 &&
              kProcessorFormats.size() + kMachineLearningFormats.size() == kPresets.size());

constexpr std::array<FormatGroup, 4> kGroups{{
    {"ieee", "IEEE", kIeeeGroup},
    {"8-bit", "8-bit", kEightBitGroup},
    {"6-4-bit", "6- and 4-bit", kSixAndFourBitGroup},
    {"scales", "Scales", kScaleGroup},
}};

// Patterns are held in 128 bits; exponents beyond 15 bits would overflow the
// engine's int exponents in the exact texts, and no format has them.
constexpr int kMaxWidth = 128;
constexpr int kMaxExponentBits = 15;
// A biased exponent field's bias stays where the exponents of every value
// and of the texts' scaling fit an int with room to spare.
constexpr int kMaxBiasMagnitude = 1 << 16;
// Every value of a format lies within binary128's range, and its significand
// is no wider than binary128's: the exact texts and the 12,000 digits that
// decide every reading are bounded by that format's.
constexpr int kMaxFractionBits = 112;
constexpr int kLowestExponent = -16494;
constexpr int kHighestExponent = 16383;

struct SpecialsEntry {
    Specials specials;
    const char* setting;  // nan=...
};
constexpr std::array<SpecialsEntry, 4> kSpecialsSettings{{
    {Specials::ieee, "ieee"},
    {Specials::fn, "allones"},
    {Specials::fnuz, "negzero"},
    {Specials::finite, "none"},
}};

// Reads a whole decimal integer, an optional '-' first.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '+')
        return std::nullopt;
    return value;
}

// Reads leading decimal digits off `text`.
std::optional<int> leading_count(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && n < 4 && IsDigit(text[n])) ++n;
    if (n == 0 || (n < text.size() && IsDigit(text[n]))) return std::nullopt;
    const auto value = whole_number(text.substr(0, n));
    text.remove_prefix(n);
    return value;
}

std::string decimal(int value) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string_view next_setting(std::string_view& rest) {
    const std::size_t comma = rest.find(',');
    const std::string_view setting = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    return setting;
}

ParsedFormat refused(std::string error) { return {std::nullopt, std::move(error)}; }

// The name of a described format: its base and the settings that differ
// from what the base says, in one order, so that one format has one name.
std::string canonical_name(const FloatFormat& f, std::string_view base, const FloatFormat& from_base) {
    std::string name(base);
    if (f.exponent_bias != from_base.exponent_bias) name += ",bias=" + decimal(f.exponent_bias);
    if (f.specials != from_base.specials) {
        for (const auto& entry : kSpecialsSettings)
            if (entry.specials == f.specials) name += std::string(",nan=") + entry.setting;
    }
    if (f.has_sign != from_base.has_sign) name += f.has_sign ? ",sign=yes" : ",sign=no";
    if (f.has_subnormals != from_base.has_subnormals) name += f.has_subnormals ? ",subnormals=yes" : ",subnormals=no";
    if (f.padding_bits != from_base.padding_bits) name += ",container=" + decimal(f.width);
    return name;
}

void set_name(FloatFormat& f, const std::string& name) {
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(kFormatNameCapacity - 1));
    name.copy(f.name, n);
    f.name[n] = '\0';
    name.copy(f.alias, n);
    f.alias[n] = '\0';
}

}  // namespace

std::span<const FloatFormat* const> Presets() { return kPresets; }

std::span<const FloatFormat* const> ProcessorFormats() { return kProcessorFormats; }

std::span<const FloatFormat* const> MachineLearningFormats() { return kMachineLearningFormats; }

std::span<const FormatGroup> FormatGroups() { return kGroups; }

const FormatGroup* GroupOf(const FloatFormat& format) {
    for (const FormatGroup& group : kGroups) {
        for (const FloatFormat* f : group.formats) {
            if (SameEncoding(*f, format)) return &group;
        }
    }
    return nullptr;
}

const FloatFormat* PresetNamed(std::string_view name) {
    for (const FloatFormat* f : kPresets) {
        if (name == f->name || name == f->alias) return f;
    }
    return nullptr;
}

namespace {

// A name read in lower case, and as it was given: a refusal quotes a piece of
// it as given.
struct NameAsGiven {
    std::string_view lower, given;
    std::string operator()(std::string_view piece) const {
        return std::string(given.substr(static_cast<std::size_t>(piece.data() - lower.data()), piece.size()));
    }
};

ParsedFormat parse_settings(FloatFormat f, const FloatFormat& from_base, std::string_view base, std::string_view rest,
                            const NameAsGiven& as_given) {
    while (!rest.empty()) {
        const std::string_view setting = next_setting(rest);
        const std::size_t equals = setting.find('=');
        const std::string_view key = setting.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : setting.substr(equals + 1);
        if (key == "bias") {
            const auto bias = whole_number(value);
            if (!bias || *bias < -kMaxBiasMagnitude || *bias > kMaxBiasMagnitude)
                return refused("bias= takes a whole number from -65536 to 65536");
            f.exponent_bias = *bias;
        } else if (key == "nan") {
            bool known = false;
            for (const auto& entry : kSpecialsSettings) {
                if (value == entry.setting) {
                    f.specials = entry.specials;
                    known = true;
                }
            }
            if (!known) return refused("nan= takes ieee, allones, negzero or none");
        } else if (key == "sign" && (value == "yes" || value == "no")) {
            f.has_sign = value == "yes";
        } else if (key == "subnormals" && (value == "yes" || value == "no")) {
            f.has_subnormals = value == "yes";
        } else if (key == "container") {
            const auto width = whole_number(value);
            if (!width) return refused("container= takes a width in bits");
            f.width = *width;
        } else {
            return refused("unknown setting \"" + as_given(setting) +
                           "\" (bias=N, nan=ieee|allones|negzero|none, sign=yes|no, subnormals=yes|no, container=N)");
        }
    }

    // The code's bits: the x87 integer bit is stored, so it counts.
    const int code = (f.has_sign ? 1 : 0) + f.exponent_bits + f.significand_field_bits();
    if (f.width == 0 || f.width == from_base.width) f.width = code + (f.width == 0 ? 0 : from_base.padding_bits);
    if (code < 2 || code > kMaxWidth) return refused("a format has 2 to 128 bits");
    if (f.width < code || f.width > kMaxWidth)
        return refused("the container must hold the format's bits and at most 128");
    f.padding_bits = f.width - code;
    if (f.fraction_bits > kMaxFractionBits) return refused("a format has at most 112 fraction bits");
    if (f.min_exponent() - f.fraction_bits < kLowestExponent || f.max_exponent() > kHighestExponent)
        return refused("the bias puts values beyond binary128's range");
    if (f.fraction_bits == 0 && f.has_subnormals)
        return refused("a format without fraction bits has no subnormals (subnormals=no)");
    if (f.specials == Specials::fnuz && !f.has_sign) return refused("nan=negzero needs a sign bit");
    if (f.specials == Specials::fnuz && !f.has_subnormals) return refused("nan=negzero needs a zero (subnormals=yes)");
    if (f.specials == Specials::ieee && f.fraction_bits == 0 && f.exponent_bits < 2)
        return refused("an IEEE-style format without fraction bits needs 2 exponent bits");
    for (const auto list : {ProcessorFormats(), MachineLearningFormats()}) {
        for (const FloatFormat* preset : list) {
            if (SameEncoding(f, *preset)) return {*preset, {}};
        }
    }
    set_name(f, canonical_name(f, base, from_base));
    return {f, {}};
}

}  // namespace

ParsedFormat ParseFormat(std::string_view name) {
    // Names are read in either case ("E4M3FN", "BFloat16"); a refusal quotes
    // the name as it was given.
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const NameAsGiven as_given{lower, name};
    std::string_view rest = lower;
    const std::string_view base = next_setting(rest);

    if (const FloatFormat* preset = PresetNamed(base)) {
        if (rest.empty()) return {*preset, {}};
        return parse_settings(*preset, *preset, base, rest, as_given);
    }

    // eXmY and its suffixes.
    std::string_view text = base;
    if (text.size() < 4 || text.front() != 'e')
        return refused("unknown format \"" + std::string(name) + "\" (a preset's name, or eXmY as in e5m10)");
    text.remove_prefix(1);
    const auto e = leading_count(text);
    if (!e || text.empty() || text.front() != 'm')
        return refused("unknown format \"" + std::string(name) + "\" (a preset's name, or eXmY as in e5m10)");
    text.remove_prefix(1);
    const auto m = leading_count(text);
    if (!m) return refused("unknown format \"" + std::string(name) + "\" (a preset's name, or eXmY as in e5m10)");
    if (*e < 1 || *e > kMaxExponentBits) return refused("the exponent must have 1 to 15 bits");

    FloatFormat f{"", "", 0, *e, *m, false, (1 << (*e - 1)) - 1};
    std::optional<int> suffix_bias;
    if (!text.empty() && text.front() == 'b') {
        text.remove_prefix(1);
        suffix_bias = leading_count(text);
        if (!suffix_bias) return refused("a bias suffix is 'b' and digits, as in e4m3b11fnuz");
    }
    if (text == "fn") {
        f.specials = Specials::fn;
    } else if (text == "fnu") {
        f.specials = Specials::fn;
        f.has_sign = false;
    } else if (text == "fnuz") {
        f.specials = Specials::fnuz;
        f.exponent_bias = 1 << (*e - 1);
    } else if (!text.empty()) {
        return refused("unknown suffix \"" + as_given(text) + "\" (fn, fnu, fnuz)");
    }
    if (suffix_bias) f.exponent_bias = *suffix_bias;
    if (f.fraction_bits == 0) f.has_subnormals = false;
    return parse_settings(f, f, base, rest, as_given);
}

}  // namespace tavolix
