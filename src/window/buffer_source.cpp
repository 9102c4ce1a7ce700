/*
 * Puts a mapped file and a block of pasted bytes behind one span over memory that the object
 * itself keeps alive. Both factories set that span first and read the tensor listing from it last.
 * The spans handed out by bytes() and tensorBytes() point into that memory, so they must not be
 * used once the source is gone.
 */
#include "buffer_source.hpp"

#include <QFileInfo>

#include "inspector_text.hpp"

namespace tavolix::window {

std::unique_ptr<BufferSource> BufferSource::Open(const QString& path, QString& error) {
    std::unique_ptr<BufferSource> source(new BufferSource);
    source->name_ = QFileInfo(path).fileName();
    source->file_.setFileName(path);
    if (!source->file_.open(QIODevice::ReadOnly)) {
        error = source->file_.errorString();
        return nullptr;
    }
    if (QFileInfo(path).isDir()) {
        error = QCoreApplication::translate("tavolix::window::BufferWindow", "it is a folder");
        return nullptr;
    }
    const qint64 size = source->file_.size();
    // An empty file is not mapped: the span stays empty and the open still succeeds.
    if (size > 0) {
        // The pages are read as the rows show them; nothing is copied.
        uchar* mapped = source->file_.map(0, size);
        if (mapped == nullptr) {
            error = source->file_.errorString();
            return nullptr;
        }
        source->bytes_ = std::span<const std::uint8_t>(mapped, static_cast<std::size_t>(size));
    }
    source->readTensors();
    return source;
}

std::unique_ptr<BufferSource> BufferSource::FromBytes(QByteArray bytes, const QString& name) {
    std::unique_ptr<BufferSource> source(new BufferSource);
    source->name_ = name;
    // Moved into the object before the span is taken, so that the span points at the array that
    // lives on, not at the parameter.
    source->held_ = std::move(bytes);
    source->bytes_ = std::span(reinterpret_cast<const std::uint8_t*>(source->held_.constData()),
                               static_cast<std::size_t>(source->held_.size()));
    source->readTensors();
    return source;
}

BufferSource::~BufferSource() = default;  // QFile unmaps when it closes

// Only the header is read: a file of any size is listed at once.
void BufferSource::readTensors() {
    // Bytes of no known kind leave both tensors_ and tensor_error_ empty: raw bytes are no
    // failure.
    if (!TensorFileKindOf(bytes_.first(std::min(bytes_.size(), kTensorFileProbeBytes)))) return;
    MemoryFile file(bytes_);
    TensorFileReading reading = ReadTensorFile(file);
    if (reading.file) {
        tensors_ = std::move(reading.file);
    } else {
        tensor_error_ = QtText(reading.error);
    }
}

std::span<const std::uint8_t> BufferSource::tensorBytes(const TensorInfo& tensor) const {
    // Checked ahead of subspan(), whose behaviour is undefined past the end.
    if (!WithinFile(tensor.offset, tensor.bytes, bytes_.size())) return {};
    return bytes_.subspan(static_cast<std::size_t>(tensor.offset), static_cast<std::size_t>(tensor.bytes));
}

}  // namespace tavolix::window
