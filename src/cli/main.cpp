#include <iostream>
#include <string>
#include <vector>

#include "locale_point.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tavolix::cli::Run(args, std::cin, std::cout, std::cerr, tavolix::cli::UserDecimalPoint());
}
