// The page's view of many numbers: a whole buffer held in the module's
// memory (a file dropped, or the bytes of a dump pasted), shown a screenful
// of rows at a time. Everything shown -- the listing of a tensor file, the
// rows' texts, the summary, the quantisation report -- is made here by the
// engine's buffer room, under the keys of `tavolix-cli --json dump`; the
// page only lays it out. Work over the whole buffer (a filter, the summary,
// the report) goes a bounded number of elements a call, so that the page
// stays responsive over a file of any size it may hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavolix::web {

// The largest buffer the page may hold: a wasm32 module addresses 4 GiB, of
// which the view's own tables (a filter's bits, the answers) need room too.
inline constexpr std::uint64_t kLargestBuffer = std::uint64_t{1} << 30;

// Room in the module's memory for a file of `size` bytes, which the page
// copies in; the view held before is dropped. nullptr, with the reason in
// `refusal`, for a size beyond kLargestBuffer or one the memory cannot hold.
std::uint8_t* BufferRoom(std::uint64_t size, std::string& refusal);

struct BufferAnswer {
    int status = 0;  // 0 answered, 1 the input or a choice refused, 2 a request not understood
    std::string json;
};

// The requests, NUL-separated texts after the request's name:
//
//   buffer_list            the bytes put in the room, listed: {"kind"
//                          ("npy", "safetensors", "gguf" or "raw"), "bytes",
//                          "version", "alignment", "metadata": [{"key",
//                          "type", "value"}], "tensors": [{"name", "dtype",
//                          "format", "shape", "offset", "bytes"}]} as
//                          `tavolix-cli tensors --json` lists them, with
//                          "error" where a tensor file's header is wrong
//   buffer_paste ORDER TEXT  a dump pasted as text (ORDER: little or big,
//                          of the words it shows), read into the room:
//                          {"read_as", "said", "bytes", "faulty_lines",
//                          "faults": [{"line", "text", "reason"}]}
//   buffer_view KEY=VALUE...  the elements to show: tensor (its place in
//                          the listing; none: the whole buffer as raw
//                          bytes), format (an element type's name; none:
//                          the tensor's own), order (little, big, both;
//                          none: the file's), nibble (low-first,
//                          high-first), offset, stride, count, filter,
//                          exact (1: with every digit). {"type", "kind",
//                          "count", "keys", "nibbles", "both", "filter",
//                          "summary", "trailing"?, "block_title"?,
//                          "element_format"?} or {"error"}
//   buffer_scan N          N more elements of the view scanned, for the
//                          filter and the summary: {"done", "scanned",
//                          "total", "kept"}, and when done "summary" (float
//                          formats) as `tavolix-cli --json dump --summary`
//                          gives it
//   buffer_rows FIRST N    rows [FIRST, FIRST + N) of those the view keeps:
//                          {"first", "rows": [...]}, each as a line of
//                          `tavolix-cli --json dump`
//   buffer_quantize KEY=VALUE...  a report to make over the view's
//                          elements: target, rounding, overflow
//   buffer_quantize_step N  N more elements into it: {"done", "added",
//                          "total"}, and when done "report" as `tavolix-cli
//                          --json quantize` gives it, "figures" (its error
//                          figures as texts) and "svg", the histogram
BufferAnswer AnswerBuffer(std::string_view name, std::string_view fields);

// Whether `name` is one of the requests above.
bool IsBufferRequest(std::string_view name);

}  // namespace tavolix::web
