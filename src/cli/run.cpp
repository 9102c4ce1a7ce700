#include "run.hpp"

#include <istream>
#include <ostream>

#include "inspect.hpp"
#include "options.hpp"
#include "report.hpp"

#ifndef TAVOLIX_VERSION
#define TAVOLIX_VERSION "unknown"
#endif

namespace tavolix::cli {
namespace {

void write(std::ostream& stream, const std::string& text) {
    if (!text.empty()) stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Converts one input; blocks of human output are set apart by a blank line.
class Converter {
public:
    explicit Converter(const Options& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    void convert(const std::string& text) {
        const Report report = options_.command == Command::hex   ? ReportHex(text, options_)
                              : options_.command == Command::dec ? ReportDec(text, options_)
                                                                 : ReportInspect(text, options_);
        if (!options_.json && !report.output.empty() && wrote_block_) write(out_, "\n");
        write(out_, report.output);
        wrote_block_ = wrote_block_ || !report.output.empty();
        write(err_, report.error);
        all_accepted_ = all_accepted_ && report.accepted;
    }

    int exit_status() const { return all_accepted_ ? 0 : 1; }

private:
    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    bool wrote_block_ = false;
    bool all_accepted_ = true;
};

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        char default_point) {
    const ParsedOptions parsed = ParseOptions(args, default_point);
    if (!parsed.ok) {
        write(err, "tavolix-cli: " + parsed.error + " (try 'tavolix-cli --help')\n");
        return 2;
    }
    const Options& options = parsed.options;
    if (options.command == Command::help) {
        write(out, kHelpText);
        return 0;
    }
    if (options.command == Command::version) {
        write(out, std::string("tavolix-cli ") + TAVOLIX_VERSION + "\n");
        return 0;
    }

    Converter converter(options, out, err);
    if (!options.texts.empty()) {
        for (const std::string& text : options.texts) converter.convert(text);
    } else {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            converter.convert(line);
        }
    }
    out.flush();
    return converter.exit_status();
}

}  // namespace tavolix::cli
