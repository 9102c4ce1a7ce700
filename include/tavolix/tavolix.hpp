// Tavolix: what a binary floating-point number is, exactly, in any format.
//
//   #include <tavolix/tavolix.hpp>
//
// gives the whole general interface: formats as data (ParseFormat, the
// presets), patterns and their fields, rounding and conversion in the five
// directions and two overflow policies, the decimal and hex-float readers
// (ReadDecimal), exact, shortest and hex-float texts, stored errors, and the
// inspection every view of a number lays out (ReadInspectorInput, Inspect,
// InspectionItems). The main window's own double converter, bit-exact to its
// past, is apart: <tavolix/legacy/legacy.hpp>.
#pragma once

#include "tavolix/support/text.hpp"
#include "tavolix/support/uint128.hpp"
#include "tavolix/support/utf8.hpp"

#include "tavolix/format/binary64.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/float_round.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/format/special_texts.hpp"

#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"

#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/dialects.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"

#include "tavolix/buffer/block_encode.hpp"
#include "tavolix/buffer/block_rows.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/buffer_rows.hpp"
#include "tavolix/buffer/buffer_texts.hpp"
#include "tavolix/buffer/byte_file.hpp"
#include "tavolix/buffer/byte_order.hpp"
#include "tavolix/buffer/dump_text.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/element_type.hpp"
#include "tavolix/buffer/packing.hpp"
#include "tavolix/buffer/quantize_blocks.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/buffer/tensor_file.hpp"
