// Columns of text for a terminal, each as wide as its widest cell.
#pragma once

#include <string>
#include <vector>

namespace tavolix::cli {

// Columns a text takes on a terminal: UTF-8 continuation bytes take none
// ("\u2026" is one).
std::size_t TerminalColumns(const std::string& text);

// The rows as lines, the cells of a column aligned, two spaces between
// columns and none after the last. A row of one cell is a heading, which no
// column is widened for.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace tavolix::cli
