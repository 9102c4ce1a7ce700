// The "All formats" page of the inspector: the number typed in every
// format, side by side, with each pattern's error against it.
#pragma once

#include <QWidget>

#include "tavolix/inspection_view.hpp"

class QTableWidget;
class QToolButton;

namespace tavolix::window {

class AllFormatsTable : public QWidget {
    Q_OBJECT
public:
    explicit AllFormatsTable(QWidget* parent = nullptr);

    // The row of the engine's row's format.
    void setRow(const FormatRowView& row);
    // The row's texts are worked out still.
    void setPending(const FloatFormat& format);
    // The format shown on the other pages stands out.
    void setChosen(const FloatFormat& format);

    QTableWidget* table() const { return table_; }
    // Tab-separated, a header line first, as spreadsheets paste it; every
    // text whole.
    QString text() const;

private:
    void setCells(int row, const QStringList& cells, const QStringList& whole);

    QTableWidget* table_;
    QToolButton* copy_;
};

}  // namespace tavolix::window
