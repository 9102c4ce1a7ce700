// The metadata of a tensor file, an entry a row (key, type, value as the
// engine shows it): GGUF's key-value pairs, safetensors' __metadata__.
#pragma once

#include <span>

#include <QTreeWidget>

#include "buffer_engine.hpp"

namespace tavolix::window {

class BufferMetadataPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit BufferMetadataPanel(QWidget* parent = nullptr);

    void showEntries(std::span<const MetadataEntry> entries);
};

}  // namespace tavolix::window
