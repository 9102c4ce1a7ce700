// The main window's converter: reads a decimal number and prints its sixteen hex digits and its value as
// the window shows them: "0.1" gives "3FB999999999999A 0.1".
#include <cstdio>
#include <string>

#include <tavolix/legacy/legacy.hpp>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const tavolix::TDECReading reading = tavolix::ParseDEC(argv[1]);
    if (reading.invalid) return 1;
    const std::string line =
        tavolix::ImageHex(tavolix::EncodeIEEE(reading)) + " " + tavolix::FormatDEC(reading.value, '.') + "\n";
    return std::fputs(line.c_str(), stdout) < 0 ? 1 : 0;
}
