// The "All formats" page of the inspector: the number typed in every
// preset, side by side and group by group under the groups' titles, with
// each pattern's error against it.
#pragma once

#include <vector>

#include <QTimer>
#include <QWidget>

#include "tavolix/inspection/inspection_view.hpp"

class QTableWidget;
class QToolButton;

namespace tavolix::window {

class AllFormatsTable : public QWidget {
    Q_OBJECT
public:
    explicit AllFormatsTable(QWidget* parent = nullptr);

    // The row of the engine's row's format; none for a format the table has no row of.
    void setRow(const FormatRowView& row);
    // The row's texts are worked out still.
    void setPending(const FloatFormat& format);
    // The format shown on the other pages stands out.
    void setChosen(const FloatFormat& format);

    QTableWidget* table() const { return table_; }
    // Whether a row is a group's title rather than a format's.
    bool isHeading(int row) const { return formats_[static_cast<std::size_t>(row)] == nullptr; }
    // Tab-separated, a header line first, as spreadsheets paste it; every
    // text whole.
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void columnsChanged();
    void fitColumns();
    void setCells(int row, const QStringList& cells, const QStringList& whole);
    int rowOf(const FloatFormat& format) const;

    std::vector<const FloatFormat*> formats_;  // each row's; none for a group's title

    QTableWidget* table_;
    QToolButton* copy_;
    // Fits the columns once the event loop is back, after a keystroke's cells.
    QTimer* fit_;
};

}  // namespace tavolix::window
