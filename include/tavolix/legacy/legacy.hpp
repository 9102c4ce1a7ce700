// The main window's double converter, with the names it has always had:
// ParseDEC reads a decimal as the window does, EncodeIEEE gives its image,
// FormatDEC writes the 15-digit rendering, DescribeIEEE tells the fields of
// sixteen hex digits, BuildPROGSLine lays out the assembler line. Its results
// are fixed to the bit; for correctly rounded reading and exact texts in any
// format, see <tavolix/tavolix.hpp>.
#pragma once

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/ieee_class.hpp"
#include "tavolix/legacy/ieee_describer.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/legacy/progs_line_batch.hpp"
#include "tavolix/legacy/value_text.hpp"
#include "tavolix/legacy/window_texts.hpp"
