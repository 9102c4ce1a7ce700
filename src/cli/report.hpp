// One input converted and written out, as text for people or as JSON.
#pragma once

#include <string>
#include <string_view>

#include "json_line.hpp"
#include "options.hpp"
#include "printer.hpp"
#include "tavolix/legacy/ieee_describer.hpp"
#include "tavolix/legacy/progs_line_batch.hpp"

namespace tavolix::cli {

// One input's output as strings (what `inspect` gives).
struct Report {
    bool accepted = false;
    std::string output;  // for standard output, newline-terminated
    std::string error;   // for standard error when rejected, newline-terminated
};

// `hex` and `dec`, written straight to the printer input after input; what
// every input needs alike is prepared once.
class HexDecReporter {
public:
    HexDecReporter(const Options& options, Printer& printer);

    // Each converts one input, writes what it gives and tells whether it
    // was accepted.
    bool hex(std::string_view text);
    bool dec(std::string_view text);

    // Writes the refusal of an input named back as `echo` for `why`, as
    // the command refuses a text it cannot read.
    void refuse_hex(std::string_view why, std::string_view echo);
    void refuse_dec(std::string_view why, std::string_view echo);

private:
    // What an accepted hex input gives, described in texts_.
    void write_hex_json(std::string_view input, std::string_view hex, std::string_view class_name);
    void write_hex_block();

    const Options& options_;
    Printer& printer_;
    PROGSLineBatch line_;
    IEEEDescriber texts_;
    // The JSON lines, with holes for the values.
    JsonLine hex_line_, hex_line_without_exchange_, hex_rejected_line_, dec_line_, dec_rejected_line_;
    // Whether the texts this program composes -- digits and signs, its own
    // words, the decimal separator, the pieces of the data line -- pass into
    // JSON unchanged: when all their parts do, so do they.
    bool own_texts_pass_;
    std::string echo_room_;  // of an input too long to be named back whole
};

}  // namespace tavolix::cli
