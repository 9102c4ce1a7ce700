// The page's door into the engine: one buffer in, one text out.
//
// The page writes a request into the buffer that tavolix_request hands it --
// NUL-separated texts, the first naming what is asked -- and calls
// tavolix_answer, which leaves the answer's text in the module's memory:
//
//   run ARG...            tavolix-cli run over ARG...; the answer is what it
//                         writes to standard output (its JSON lines), and
//                         what it writes to standard error is kept beside it
//   bits FORMAT HEX       the pattern's bits and fields, as one JSON object
//   flip FORMAT HEX N     the pattern with bit N (0 = the top) flipped, as the
//                         text that reads back as it
//   inspect KEY=VALUE...  an inspection as one JSON object (inspect_request.hpp)
//   choices               what the inspector's choosers offer, as JSON
//   buffer_...            the view of many numbers: a file's bytes, put in
//                         the room tavolix_buffer_room hands out, shown a
//                         screenful of rows at a time (buffer_request.hpp)
//
// Every number is read, computed and written here, by the same sources as the
// desktop programs; the page only moves texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "buffer_request.hpp"
#include "byte_streams.hpp"
#include "inspect_request.hpp"
#include "pattern_bits.hpp"
#include "run.hpp"

namespace {

struct StringSink final : tavolix::cli::ByteSink {
    std::string text;
    void write(std::string_view bytes) override { text.append(bytes); }
};

// Standard input of the command line: the page gives every text as an argument.
struct EmptySource final : tavolix::cli::ByteSource {
    std::size_t read_some(char*, std::size_t) override { return 0; }
};

std::string request;
std::string answer;
std::string error;

std::vector<std::string> split_request(std::string_view bytes) {
    std::vector<std::string> texts;
    for (;;) {
        const std::size_t end = bytes.find('\0');
        texts.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return texts;
}

// The decimal point when none is given: the page always gives one.
constexpr char kDefaultPoint = '.';

int run_command_line(const std::vector<std::string>& args) {
    StringSink out;
    StringSink err;
    EmptySource in;
    const int status = tavolix::cli::Run(args, in, out, err, kDefaultPoint);
    answer = std::move(out.text);
    error = std::move(err.text);
    return status;
}

int answer_inspect(std::string_view fields) {
    tavolix::web::InspectAnswer inspection = tavolix::web::AnswerInspect(fields);
    answer = std::move(inspection.json);
    return inspection.status;
}

int answer_request(std::string_view bytes) {
    // The text typed comes last and may hold anything: the fields are read
    // from the request as it stands.
    constexpr std::string_view kInspect("inspect\0", 8);
    if (bytes.substr(0, kInspect.size()) == kInspect) return answer_inspect(bytes.substr(kInspect.size()));
    if (bytes == "inspect") return answer_inspect({});
    if (bytes == "choices") {
        answer = tavolix::web::ChoicesJson();
        return 0;
    }
    const std::string_view name = bytes.substr(0, bytes.find('\0'));
    if (tavolix::web::IsBufferRequest(name)) {
        // The fields after the name as they stand: a pasted dump may hold anything.
        tavolix::web::BufferAnswer buffer =
            tavolix::web::AnswerBuffer(name, bytes.size() > name.size() ? bytes.substr(name.size() + 1) : "");
        answer = std::move(buffer.json);
        return buffer.status;
    }
    std::vector<std::string> texts = split_request(bytes);
    const std::string what = texts.front();
    texts.erase(texts.begin());
    if (what == "run") return run_command_line(texts);
    if (what == "bits" && texts.size() == 2) return tavolix::web::PatternBitsJson(texts[0], texts[1], answer) ? 0 : 1;
    if (what == "flip" && texts.size() == 3) return tavolix::web::FlipBit(texts[0], texts[1], texts[2], answer) ? 0 : 1;
    answer = "unknown request";
    return 2;
}

}  // namespace

extern "C" {

// Room for a request of `size` bytes; valid until the next call.
__attribute__((export_name("tavolix_request"))) char* tavolix_request(std::uint32_t size) {
    request.assign(size, '\0');
    return request.data();
}

// Room for a file of `size` bytes in the module's memory, which the page
// fills and then lists with buffer_list; 0 where the size is refused, the
// reason then being the answer's text.
__attribute__((export_name("tavolix_buffer_room"))) std::uint8_t* tavolix_buffer_room(double size) {
    answer.clear();
    // A double, as JavaScript's numbers are: a file's size may pass 4 GiB.
    const std::uint64_t bytes = size > 0 && size < 18446744073709551616.0 ? static_cast<std::uint64_t>(size) : 0;
    return tavolix::web::BufferRoom(bytes, answer);
}

// Answers the request in the buffer; 0 when all was accepted, 1 when some
// input was rejected, 2 for a request that is not understood.
__attribute__((export_name("tavolix_answer"))) int tavolix_answer() {
    answer.clear();
    error.clear();
    return answer_request(request);
}

__attribute__((export_name("tavolix_answer_text"))) const char* tavolix_answer_text() { return answer.data(); }
__attribute__((export_name("tavolix_answer_size"))) std::uint32_t tavolix_answer_size() {
    return static_cast<std::uint32_t>(answer.size());
}

// Standard error of the last run: one line for each rejected input.
__attribute__((export_name("tavolix_error_text"))) const char* tavolix_error_text() { return error.data(); }
__attribute__((export_name("tavolix_error_size"))) std::uint32_t tavolix_error_size() {
    return static_cast<std::uint32_t>(error.size());
}

}  // extern "C"
