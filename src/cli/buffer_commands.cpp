#include "buffer_commands.hpp"

#include <string>

#include "help_text.hpp"

namespace tavolix::cli {

int Complain(OutputBuffer& output, const std::string& message, int status) {
    output.select(Channel::err);
    output.put("tavolix-cli: " + message + "\n");
    output.select(Channel::out);
    return status;
}

int RunBufferCommand(const std::vector<std::string>& args, ByteSource& in, OutputBuffer& output) {
    const ParsedBufferOptions parsed = ParseBufferOptions(args);
    if (!parsed.ok) return Complain(output, parsed.error + " (try 'tavolix-cli --help')", 2);
    const BufferOptions& options = parsed.options;
    if (options.help) {
        output.put(HelpText());
        return 0;
    }
    switch (options.command) {
        case BufferCommand::dump: return RunDump(options, in, output);
        case BufferCommand::tensors: return RunTensors(options, output);
        case BufferCommand::quantize: return RunQuantize(options, in, output);
        case BufferCommand::pack: return RunPack(options, in, output);
    }
    return 2;
}

}  // namespace tavolix::cli
