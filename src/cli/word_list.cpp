/*
 * Joins words with commas, putting "or" before the last; an empty list gives empty text.
 */
#include "word_list.hpp"

namespace tavolix::cli {

std::string ListedWithOr(std::span<const std::string> words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

}  // namespace tavolix::cli
