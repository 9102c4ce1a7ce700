// The decimal texts the benchmarks read: numbers as people type them.
#pragma once

#include <random>
#include <string>
#include <vector>

// Texts as people type them: short decimals, separators of both kinds,
// exponents, 15 to 17 significant digits.
inline std::vector<std::string> typed_corpus(std::size_t count) {
    std::mt19937_64 rng(44);
    const std::vector<std::string> fixed = {
        "0.1", "123456.789",        "-2,5E+3",           "1E-5",    "3.14159265358979",
        "1",   "0,333333333333333", "2.718281828459045", "-0.0001", "6.02214076E23"};
    std::vector<std::string> texts;
    while (texts.size() < count) {
        if (texts.size() % 2 == 0) {
            texts.push_back(fixed[texts.size() / 2 % fixed.size()]);
            continue;
        }
        std::string digits;
        const auto digit_count = 15 + rng() % 3;
        for (std::size_t i = 0; i < digit_count; ++i)
            digits += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
        const std::size_t point = 1 + rng() % 6;
        digits = digits.substr(0, point).append(".").append(digits, point);
        if (rng() % 3 == 0) digits.append("E-").append(std::to_string(rng() % 20));
        texts.push_back(digits);
    }
    return texts;
}
