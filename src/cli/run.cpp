#include "run.hpp"

#include <cerrno>
#include <new>
#include <ostream>
#include <string_view>

#include "buffer_commands.hpp"
#include "buffer_options.hpp"
#include "code_table_report.hpp"
#include "echo.hpp"
#include "error_text.hpp"
#include "help_text.hpp"
#include "inspect.hpp"
#include "line_reader.hpp"
#include "options.hpp"
#include "output_buffer.hpp"
#include "printer.hpp"
#include "report.hpp"
#include "tavolix/support/text.hpp"

#ifndef TAVOLIX_VERSION
#define TAVOLIX_VERSION "unknown"
#endif

namespace tavolix::cli {
namespace {

// Converts one input after another and keeps the exit status.
class Converter {
public:
    Converter(const Options& options, Printer& printer)
        : options_(options), printer_(printer), hex_dec_(options, printer) {}

    void convert(std::string_view text) {
        const bool accepted = options_.command == Command::hex   ? hex_dec_.hex(text)
                              : options_.command == Command::dec ? hex_dec_.dec(text)
                                                                 : write(ReportInspect(text, options_));
        all_accepted_ = all_accepted_ && accepted;
    }

    void convert(const InputLine& line) {
        if (!line.cut) {
            convert(line.text);
            return;
        }
        // Refused as its command refuses what it cannot read, with an exit
        // status of its own: no number needs such a line, and it was not read.
        const std::string echo = ShortenedEcho(line.text, line.tail, line.length);
        const std::string why =
            "a line of more than " + DecimalText(static_cast<std::int64_t>(LineReader::kMaxLineBytes)) + " bytes";
        if (options_.command == Command::hex) {
            hex_dec_.refuse_hex(why, echo);
        } else if (options_.command == Command::dec) {
            hex_dec_.refuse_dec(why, echo);
        } else {
            write(RefuseInspect(why, echo, options_));
        }
        any_cut_ = true;
    }

    int exit_status() const { return any_cut_ ? 5 : all_accepted_ ? 0 : 1; }

private:
    bool write(const Report& report) {
        if (!report.output.empty()) {
            printer_.begin_block();
            printer_.text(report.output);
        }
        printer_.error_text(report.error);
        return report.accepted;
    }

    const Options& options_;
    Printer& printer_;
    HexDecReporter hex_dec_;
    bool all_accepted_ = true;
    bool any_cut_ = false;  // a line beyond LineReader::kMaxLineBytes
};

// Input is waited for only once everything written so far has gone out:
// whoever sends the next line may be waiting for the answer to the last.
class AnsweringSource final : public ByteSource {
public:
    AnsweringSource(ByteSource& in, OutputBuffer& output) : in_(in), output_(output) {}

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        output_.flush();
        // Answers that cannot be written are not worth the wait for more input.
        if (output_.out_error() != 0) return 0;
        return in_.read_some(buffer, capacity);
    }
    int error() const override { return in_.error(); }

private:
    ByteSource& in_;
    OutputBuffer& output_;
};

// Input that could not be read is a failure whatever the lines before it
// were: the rest of it, and so the rest of the answers, is missing.
int report_read_failure(int error, OutputBuffer& output) {
    output.select(Channel::err);
    output.put("tavolix-cli: cannot read the input: " + ErrorText(error) + "\n");
    return 4;
}

int run(const std::vector<std::string>& args, ByteSource& in, OutputBuffer& output, DecimalSeparator default_point) {
    if (BufferCommandOf(args)) return RunBufferCommand(args, in, output);
    const ParsedOptions parsed = ParseOptions(args, default_point);
    if (!parsed.ok) {
        output.select(Channel::err);
        output.put("tavolix-cli: " + parsed.error + " (try 'tavolix-cli --help')\n");
        return 2;
    }
    const Options& options = parsed.options;
    if (options.command == Command::help) {
        output.put(HelpText());
        return 0;
    }
    if (options.command == Command::version) {
        output.put(std::string("tavolix-cli ") + TAVOLIX_VERSION + "\n");
        return 0;
    }

    if (options.command == Command::table) {
        output.put(CodeTableReport(options));
        return 0;
    }

    Printer printer(output, options.json);
    Converter converter(options, printer);
    if (!options.texts.empty()) {
        for (const std::string& text : options.texts) {
            if (output.out_error() != 0) break;
            converter.convert(text);
        }
    } else {
        AnsweringSource source(in, output);
        LineReader lines(source);
        while (const auto line = lines.next()) converter.convert(*line);
        if (lines.error() != 0) return report_read_failure(lines.error(), output);
    }
    return converter.exit_status();
}

#if defined(__cpp_exceptions)
// Memory that ran out ends the run with what was answered before: the
// message is written from the output buffer's own room, which takes no more.
int report_memory_failure(OutputBuffer& output) {
    output.select(Channel::err);
    output.put(std::string_view("tavolix-cli: out of memory: the input needs more than this system gives\n"));
    return 6;
}
#endif

// Output that did not arrive is a failure whatever the inputs were. A reader
// that went away (`| head -1`) has all it wanted, so that end is quiet, as it
// is where the closed pipe's signal ends the program first.
int report_write_failure(int error, OutputBuffer& output) {
    if (error != EPIPE) {
        output.select(Channel::err);
        output.put("tavolix-cli: cannot write the output: " + ErrorText(error) + "\n");
        output.flush();
    }
    return 3;
}

}  // namespace

int Run(const std::vector<std::string>& args, ByteSource& in, ByteSink& out, ByteSink& err,
        DecimalSeparator default_point) {
    OutputBuffer output(out, err);
    int status = 0;
#if defined(__cpp_exceptions)
    try {
        status = run(args, in, output, default_point);
    } catch (const std::bad_alloc&) {
        status = report_memory_failure(output);
    }
#else
    status = run(args, in, output, default_point);  // the page's module: no exceptions to catch
#endif
    output.flush();
    if (const int error = output.out_error(); error != 0) return report_write_failure(error, output);
    return status;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        DecimalSeparator default_point) {
    StreamSource source(in);
    StreamSink out_sink(out), err_sink(err);
    const int status = Run(args, source, out_sink, err_sink, default_point);
    out.flush();
    return status;
}

}  // namespace tavolix::cli
