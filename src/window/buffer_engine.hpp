// The engine's buffer headers, for the window's files. ElementStream has a
// member named emit, which is also Qt's keyword macro (defined empty): the
// macro is set aside while the header is read.
#pragma once

#pragma push_macro("emit")
#undef emit
#include "tavolix/buffer/block_rows.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/buffer_rows.hpp"
#include "tavolix/buffer/buffer_texts.hpp"
#include "tavolix/buffer/dump_text.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/element_type.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/buffer/tensor_file.hpp"
#pragma pop_macro("emit")
