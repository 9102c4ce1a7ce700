// The "Data lines" page of the inspector: the pattern as lines to paste into
// an assembler or C source, in a chosen dialect and byte order, with the
// engine's notes beside them.
#pragma once

#include <optional>

#include <QWidget>

#include "tavolix/inspection/inspection_view.hpp"

class QComboBox;
class QLabel;

namespace tavolix::window {

class CopyableBox;

class DataLinesPanel : public QWidget {
    Q_OBJECT
public:
    explicit DataLinesPanel(QWidget* parent = nullptr);
    // The main window's line is binary64's alone: offered only there.
    void setFormat(const FloatFormat& format);
    void showLines(const DataLinesView& view);
    Dialect dialect() const;
    // None: the dialect's own (its target's memory order).
    std::optional<ByteOrder> order() const;
    void setDialect(Dialect dialect);
    void setOrder(std::optional<ByteOrder> order);

signals:
    void choiceChanged();

private:
    QComboBox* dialect_;
    QComboBox* order_;
    CopyableBox* lines_;
    QLabel* notes_;
};

}  // namespace tavolix::window
