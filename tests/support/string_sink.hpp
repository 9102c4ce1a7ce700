// A byte sink that gathers what the command line writes into a string, for
// tests that run it in the process.
#pragma once

#include <string>
#include <string_view>

#include "byte_streams.hpp"

namespace tavolix::testing {

class StringSink final : public tavolix::cli::ByteSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    void write(std::string_view bytes) override { text_ += bytes; }

private:
    std::string& text_;
};

}  // namespace tavolix::testing
