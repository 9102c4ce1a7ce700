/*
 * Prints what a tensor file holds: its kind, metadata and one entry per tensor, as JSON, CSV or an
 * aligned text table. The file is opened and read in full before anything is put to the output, so
 * a failure there gives a complaint and no partial listing. After that the options pick one of
 * three writers, each returning 0. They share the shape formatter, and the table alone pads its
 * cells.
 */
#include <string>

#include "tavolix/buffer/tensor_file.hpp"

#include "buffer_commands.hpp"
#include "file_bytes.hpp"
#include "json.hpp"

namespace tavolix::cli {
namespace {

// Dimensions 2 and 3 give "[2,3]" for JSON and "2 x 3" otherwise. With no dimensions JSON gets
// "[]", and the other forms the word "scalar" rather than an empty cell.
std::string shape_text(const std::vector<std::uint64_t>& shape, bool json) {
    std::string text = json ? "[" : "";
    for (std::size_t i = 0; i < shape.size(); ++i)
        text += (i == 0 ? "" : json ? "," : " x ") + std::to_string(shape[i]);
    if (json) return text + "]";
    return shape.empty() ? "scalar" : text;
}

// Width counts bytes, and a text already that long comes back whole, never cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

int RunTensors(const BufferOptions& options, OutputBuffer& output) {
    std::string error;
    const std::unique_ptr<OpenedFile> file = OpenedFile::Open(options.file, error);
    if (!file) return Complain(output, "cannot open " + JsonString(options.file) + ": " + error, 4);
    const TensorFileReading reading = ReadTensorFile(*file);
    if (!reading.file) return Complain(output, options.file + ": " + reading.error, 1);
    // A reference into `reading`, which must therefore outlive all the output below.
    const TensorFile& f = *reading.file;
    const std::string kind = TensorFileKindName(f.kind);
    // Tested before CSV, so JSON wins when both options are set.
    if (options.json) {
        output.put("{\"file\":" + JsonString(options.file) + ",\"kind\":\"" + kind + "\",\"version\":" +
                   std::to_string(f.version) + ",\"alignment\":" + std::to_string(f.alignment) + ",\"metadata\":[");
        for (std::size_t i = 0; i < f.metadata.size(); ++i) {
            const MetadataEntry& m = f.metadata[i];
            output.put(std::string(i == 0 ? "" : ",") + "{\"key\":" + JsonString(m.key) +
                       ",\"type\":" + JsonString(m.type) + ",\"value\":" + JsonString(m.value) + "}");
        }
        output.put("],\"tensors\":[");
        for (std::size_t i = 0; i < f.tensors.size(); ++i) {
            const TensorInfo& t = f.tensors[i];
            // An empty format becomes a bare null, not an empty string.
            output.put(std::string(i == 0 ? "" : ",") + "{\"name\":" + JsonString(t.name) +
                       ",\"dtype\":" + JsonString(t.dtype) +
                       ",\"format\":" + (t.format.empty() ? std::string("null") : JsonString(t.format)) +
                       ",\"shape\":" + shape_text(t.shape, true) + ",\"offset\":" + std::to_string(t.offset) +
                       ",\"bytes\":" + std::to_string(t.bytes) + "}");
        }
        output.put("]}\n");
        return 0;
    }
    if (options.csv) {
        output.put("name,dtype,format,shape,offset,bytes\n");
        // The " x " form keeps a shape free of commas, so it stays one CSV cell.
        for (const TensorInfo& t : f.tensors)
            output.put(JsonString(t.name) + "," + t.dtype + "," + t.format + "," + shape_text(t.shape, false) + "," +
                       std::to_string(t.offset) + "," + std::to_string(t.bytes) + "\n");
        return 0;
    }
    // Version 0 is left out of the heading.
    output.put(options.file + ": " + kind + (f.version != 0 ? " version " + std::to_string(f.version) : "") + ", " +
               std::to_string(f.tensors.size()) + " tensor" + (f.tensors.size() == 1 ? "" : "s") + "\n");
    for (const MetadataEntry& m : f.metadata) output.put("  " + m.key + " (" + m.type + "): " + m.value + "\n");
    // Start from the lengths of the column headings, which are the least each column needs.
    std::size_t name_width = 4, dtype_width = 5, format_width = 6, shape_width = 5;
    for (const TensorInfo& t : f.tensors) {
        // Measured with the quotes and escapes that the rows print, or longer names would break
        // the alignment.
        name_width = std::max(name_width, JsonString(t.name).size());
        dtype_width = std::max(dtype_width, t.dtype.size());
        format_width = std::max(format_width, t.format.empty() ? std::size_t{14} : t.format.size());
        shape_width = std::max(shape_width, shape_text(t.shape, false).size());
    }
    output.put(padded("name", name_width) + "  " + padded("dtype", dtype_width) + "  " +
               padded("format", format_width) + "  " + padded("shape", shape_width) + "  offset  bytes\n");
    for (const TensorInfo& t : f.tensors)
        output.put(padded(JsonString(t.name), name_width) + "  " + padded(t.dtype, dtype_width) + "  " +
                   padded(t.format.empty() ? "(not decoded)" : t.format, format_width) + "  " +
                   padded(shape_text(t.shape, false), shape_width) + "  " + std::to_string(t.offset) + "  " +
                   std::to_string(t.bytes) + "\n");
    return 0;
}

}  // namespace tavolix::cli
