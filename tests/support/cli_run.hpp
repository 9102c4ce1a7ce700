// Runs tavolix-cli in-process over string streams, for the command-line tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run.hpp"

namespace tavolix::testing {

struct CliOutcome {
    int status;
    std::string out, err;
};

inline CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input = "", char point = '.') {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::Run(args, in, out, err, point);
    return {status, out.str(), err.str()};
}

// Each output line parsed as JSON (throws, failing the test, on invalid JSON).
inline std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
    return objects;
}

}  // namespace tavolix::testing
