// The buffer commands: `tensors`, `dump`, `quantize`, `pack`.
#pragma once

#include <string>
#include <vector>

#include "buffer_options.hpp"
#include "byte_streams.hpp"
#include "output_buffer.hpp"

namespace tavolix::cli {

// Runs the command the arguments name (BufferCommandOf): the exit status,
// as Run's.
int RunBufferCommand(const std::vector<std::string>& args, ByteSource& in, OutputBuffer& output);

int RunDump(const BufferOptions& options, ByteSource& in, OutputBuffer& output);
int RunTensors(const BufferOptions& options, OutputBuffer& output);
int RunQuantize(const BufferOptions& options, ByteSource& in, OutputBuffer& output);
int RunPack(const BufferOptions& options, ByteSource& in, OutputBuffer& output);

// A one-line complaint on standard error, "tavolix-cli: ..."; gives `status`.
int Complain(OutputBuffer& output, const std::string& message, int status);

}  // namespace tavolix::cli
