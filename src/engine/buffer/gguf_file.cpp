#include "buffer/tensor_file_parts.hpp"

namespace tavolix {

TensorFileReading ReadGgufFile(ByteFile&) { return TensorFileError("gguf: not read yet"); }

}  // namespace tavolix
