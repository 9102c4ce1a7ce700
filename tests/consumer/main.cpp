// Reads a decimal number into a format named on the command line and prints
// the pattern and its shortest text: "e4m3fn 0.1" gives "1D 0.1".
#include <cstdio>
#include <string>

#include <tavolix/tavolix.hpp>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const tavolix::ParsedFormat parsed = tavolix::ParseFormat(argv[1]);
    if (!parsed.format) return 2;
    const tavolix::FloatFormat& format = *parsed.format;
    const auto bits = tavolix::ReadDecimal(format, argv[2], tavolix::Rounding::nearest_even);
    if (!bits) return 1;
    const std::string line = tavolix::PatternHex(format, *bits) + " " + tavolix::ShortestText(format, *bits) + "\n";
    return std::fputs(line.c_str(), stdout) < 0 ? 1 : 0;
}
