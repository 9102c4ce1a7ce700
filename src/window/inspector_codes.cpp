#include "inspector_codes.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "inspector_text.hpp"
#include "number_font.hpp"

namespace tavolix::window {
namespace {

constexpr int kValueColumn = 2;

}  // namespace

CodesModel::CodesModel(QObject* parent) : QAbstractTableModel(parent) {}

void CodesModel::setRows(std::vector<CodeRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CodesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CodesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kCodeColumnCount);
}

QVariant CodesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const CodeRow& code = row(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
        case Qt::DisplayRole: return QtText(code.cells[column]);
        case Qt::ToolTipRole:
            // The whole value where the cell shows it shortened.
            if (index.column() == kValueColumn && !code.exact_value.empty())
                return PlainToolTip(QtText(code.exact_value));
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == kValueColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default: return {};
    }
}

QVariant CodesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= static_cast<int>(kCodeColumnCount)) return {};
    return EngineWords(kCodeColumns[static_cast<std::size_t>(section)]);
}

CodesPanel::CodesPanel(QWidget* parent)
    : QWidget(parent),
      model_(new CodesModel(this)),
      table_(new QTableView(this)),
      none_(PlainLabel({}, this)),
      pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("codesPanel"));
    table_->setObjectName(QStringLiteral("codesTable"));
    table_->setAccessibleName(tr("Every code of the format"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setFont(NumberFont());
    table_->setToolTip(tr("Click a code, or press Enter on it, to inspect it"));
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    connect(table_, &QTableView::clicked, this, &CodesPanel::choose);
    connect(table_, &QTableView::activated, this, &CodesPanel::choose);

    none_->setObjectName(QStringLiteral("codesNone"));
    none_->setWordWrap(true);
    none_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    none_->setMargin(12);
    pages_->addWidget(table_);
    pages_->addWidget(none_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    setFormat(kBinary64);
}

void CodesPanel::setFormat(const FloatFormat& format) {
    format_ = format;
    if (!HasCodeTable(format)) {
        model_->setRows({});
        none_->setText(QtText(NoCodeTableText(format)));
        pages_->setCurrentWidget(none_);
        return;
    }
    model_->setRows(CodeTableRows(format));
    pages_->setCurrentWidget(table_);
}

void CodesPanel::showCode(std::optional<UInt128> code) {
    if (!code || !HasCodeTable(format_) || model_->rowCount() == 0) {
        table_->clearSelection();
        return;
    }
    // Codes are listed from 0 up: a code's row is its value above the padding.
    const int row = static_cast<int>((*code >> format_.padding_bits).lo);
    if (row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, 0);
    if (table_->currentIndex().row() != row) {
        table_->setCurrentIndex(index);
        table_->scrollTo(index);
    }
}

void CodesPanel::choose(const QModelIndex& index) {
    if (!index.isValid()) return;
    emit codeChosen(QtText(CodeInputText(format_, model_->row(index.row()).code)));
}

}  // namespace tavolix::window
