#include "help_text.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/formats.hpp"
#include "word_list.hpp"

namespace tavolix::cli {
namespace {

constexpr const char* kBeforeRounding =
    "Usage: tavolix-cli [OPTIONS] hex [TEXT...]\n"
    "       tavolix-cli [OPTIONS] dec [TEXT...]\n"
    "       tavolix-cli [OPTIONS] inspect [TEXT...]\n"
    "       tavolix-cli --format NAME [--csv|--json] table\n"
    "       tavolix-cli tensors FILE [--json|--csv]\n"
    "       tavolix-cli dump [FILE|-] [--tensor NAME] [--format F] [OPTIONS]\n"
    "       tavolix-cli quantize [FILE|-] [--tensor NAME] --to F [OPTIONS]\n"
    "       tavolix-cli pack --format F [--as SHAPE] [NUMBER...]\n"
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
    "  --decimal-point C     separator of the decimal texts shown: one character in\n"
    "                        UTF-8, ASCII punctuation but + and -, or a letter,\n"
    "                        punctuation or symbol beyond ASCII, but no digit,\n"
    "                        sign, dash, math symbol or ASCII letter (default: the\n"
    "                        locale's decimal point if it is one of those, else '.')\n"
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
    "                        (e4m3,bias=8,nan=negzero)\n";

constexpr const char* kAfterRounding =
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
    "\n"
    "Buffers and tensor files:\n"
    "  tensors  the tensors of an npy, safetensors or GGUF file: name, dtype,\n"
    "        Tavolix format, shape, offset and bytes, and the file's metadata\n"
    "  dump  every element of a buffer, a row each: index, offset, hex, class,\n"
    "        shortest (and exact); a block tensor's rows give block, scale and\n"
    "        the exact value. The input is a tensor file (by its first bytes), or\n"
    "        raw bytes of --format (binary32, e4m3fn, int8, q8_0, mxfp4, ...)\n"
    "  quantize  what converting a tensor into --to does under --rounding,\n"
    "        --overflow (and --scale-rule for MX blocks): counts, errors, SNR\n"
    "  pack  numbers (arguments, or lines of standard input; commas and\n"
    "        brackets are fine) into --format's bytes\n"
    "  --tensor NAME         the tensor of a file that holds several\n"
    "  --scales NAME         dump: the E8M0 scales tensor beside an MX blocks tensor\n"
    "  --input KIND          binary (raw bytes, even if they look like a file) or\n"
    "                        text (a dump pasted as text)\n"
    "  --byte-order ORDER    little (default), big, or both (dump: the big-endian\n"
    "                        reading beside); an npy file's own order by default\n"
    "  --offset N, --stride N, --count N\n"
    "                        bytes passed over first, bytes from one element to the\n"
    "                        next, elements wanted (decimal, or hex after 0x)\n"
    "  --nibble-order ORDER  4-bit codes: low-first (default) or high-first\n"
    "  --filter WHAT         dump: nan, inf, subnormal, zero, normal, finite, or a\n"
    "                        range A..B (an end may be left out)\n"
    "  --summary             dump: counts per class, smallest, largest, and where\n"
    "                        the NaNs and infinities are, instead of the rows\n"
    "  --to FORMAT           quantize: a format or an MX or NVFP4 block layout\n"
    "  --scale-rule RULE     quantize, pack into MX: ocp (floor(log2 amax) - emax,\n"
    "                        the default of pack) or ceil (nothing clips)\n"
    "  --svg FILE            quantize: the histogram of log2|x| as an SVG picture\n"
    "  --as SHAPE            pack: binary (default), hex, c-array, nasm, gas, masm,\n"
    "                        avr, npy or safetensors\n"
    "  --name NAME           pack --as safetensors: the tensor's name\n"
    "\n"
    "Exit status: 0 when every input was accepted, 1 when any was rejected,\n"
    "2 for a usage error, 3 when the output could not be written (a full disk),\n"
    "4 when the input could not be read to its end, 5 when a line was longer\n"
    "than 268435456 bytes, 6 when memory ran out.\n";

// Where an option's explanation starts, and how long a line may be: the
// help fits an 80-column terminal.
constexpr std::size_t kExplanationColumn = 24;
constexpr std::size_t kLineLength = 79;

// An option's lines: its name and argument, then its explanation, wrapped
// at the spaces, in the explanation's column.
std::string option_lines(std::string_view option, std::string_view explanation) {
    std::string lines = "  " + std::string(option);
    lines.append(lines.size() < kExplanationColumn ? kExplanationColumn - lines.size() : 1, ' ');
    std::size_t line_start = 0;
    bool line_empty = true;
    for (std::size_t at = 0; at < explanation.size();) {
        const std::size_t end = std::min(explanation.find(' ', at), explanation.size());
        const std::string_view word = explanation.substr(at, end - at);
        if (!line_empty && lines.size() - line_start + 1 + word.size() > kLineLength) {
            lines += '\n';
            line_start = lines.size();
            lines.append(kExplanationColumn, ' ');
            line_empty = true;
        }
        if (!line_empty) lines += ' ';
        lines += word;
        line_empty = false;
        at = end + 1;
    }
    return lines + '\n';
}

std::string rounding_lines() {
    std::vector<std::string> names;
    for (const RoundingChoice& r : Roundings()) {
        names.emplace_back(r.name);
        if (r.rounding == Rounding::nearest_even) names.back() += " (default)";
    }
    return option_lines("--rounding DIR",
                        "inspect: how a number the format cannot hold is rounded: " + ListedWithOr(names));
}

}  // namespace

const std::string& HelpText() {
    static const std::string text = kBeforeRounding + rounding_lines() + kAfterRounding;
    return text;
}

}  // namespace tavolix::cli
