// The "Codes" page of the inspector: every code of a format of at most 8
// bits, as the engine lists them. A click on a row, or Enter, inspects that
// code; the row of the pattern shown is the current one.
#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QWidget>

#include "tavolix/inspection/code_table.hpp"

class QLabel;
class QStackedWidget;
class QTableView;

namespace tavolix::window {

class CodesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CodesModel(QObject* parent = nullptr);

    void setRows(std::vector<CodeRow> rows);
    const CodeRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CodeRow> rows_;
};

class CodesPanel : public QWidget {
    Q_OBJECT
public:
    explicit CodesPanel(QWidget* parent = nullptr);

    void setFormat(const FloatFormat& format);
    // The row of the pattern shown becomes the current one; none when no number is shown.
    void showCode(std::optional<UInt128> code);

    QTableView* table() const { return table_; }

signals:
    // The text that inspects the chosen row's code.
    void codeChosen(const QString& text);

private:
    void choose(const QModelIndex& index);

    FloatFormat format_ = kBinary64;
    CodesModel* model_;
    QTableView* table_;
    QLabel* none_;
    QStackedWidget* pages_;
};

}  // namespace tavolix::window
