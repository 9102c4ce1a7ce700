// The command line's input handling: the first byte picks the command (hex,
// dec or inspect, with a dialect and byte order for inspect) and JSON or
// human output; the rest is standard input.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check.hpp"
#include "run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kDialects[] = {"window", "nasm", "gas", "masm", "avr", "c"};
    const bool hex = (data[0] & 1) != 0, json = (data[0] & 2) != 0, inspect = (data[0] & 4) != 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> args;
    if (json) args.emplace_back("--json");
    if (inspect) {
        args.insert(args.end(), {"--dialect", kDialects[(data[0] >> 3) % 6], "--byte-order",
                                 (data[0] & 0x80) != 0 ? "little" : "big"});
    }
    args.emplace_back(inspect ? "inspect" : hex ? "hex" : "dec");

    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = tavolix::cli::Run(args, in, out, err, '.');
    FUZZ_CHECK(status == 0 || status == 1);
    FUZZ_CHECK(tavolix::fuzz::valid_utf8(err.str()));
    FUZZ_CHECK(tavolix::fuzz::valid_utf8(out.str()));

    std::size_t inputs = 0;
    std::istringstream count_lines(input);
    for (std::string line; std::getline(count_lines, line);) ++inputs;
    if (json) {
        std::istringstream lines(out.str());
        std::size_t objects = 0;
        for (std::string line; std::getline(lines, line); ++objects) {
            const auto object = nlohmann::json::parse(line);  // throws, and so aborts, on invalid JSON
            FUZZ_CHECK(object.is_object() && object.contains("input") && object.contains("accepted"));
        }
        FUZZ_CHECK(objects == inputs);
    }
    FUZZ_CHECK((status == 0) == err.str().empty());
    return 0;
}
