// The bytes the many-numbers window shows: a file mapped into memory, so
// that a file of any size opens at once and costs no memory of its own, and
// the listing of its tensors when it is a tensor file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "buffer_engine.hpp"

namespace tavolix::window {

class BufferSource {
public:
    // The file mapped, or why not (`error` says so in words).
    static std::unique_ptr<BufferSource> Open(const QString& path, QString& error);
    // Bytes held in memory (a pasted dump's), named `name`.
    static std::unique_ptr<BufferSource> FromBytes(QByteArray bytes, const QString& name);
    ~BufferSource();
    BufferSource(const BufferSource&) = delete;
    BufferSource& operator=(const BufferSource&) = delete;

    const QString& name() const { return name_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // The tensors, for a tensor file; none for raw bytes.
    const std::optional<TensorFile>& tensors() const { return tensors_; }
    // Why a file that looks like a tensor file could not be listed; "" else.
    const QString& tensorError() const { return tensor_error_; }
    // The bytes of a tensor of tensors(), within the file (the reader checked so).
    std::span<const std::uint8_t> tensorBytes(const TensorInfo& tensor) const;

private:
    BufferSource() = default;
    void readTensors();

    QString name_;
    QFile file_;
    QByteArray held_;  // bytes not mapped
    std::span<const std::uint8_t> bytes_;
    std::optional<TensorFile> tensors_;
    QString tensor_error_;
};

}  // namespace tavolix::window
