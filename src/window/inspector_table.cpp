#include "inspector_table.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "inspector_text.hpp"
#include "number_font.hpp"

namespace tavolix::window {
namespace {

enum Column { kFormat, kHex, kShortest, kUlps, kRelative, kColumns };
static_assert(kColumns == static_cast<int>(kFormatColumnCount));

// Where a cell keeps its whole text, when it shows a shortened one.
constexpr int kWholeRole = Qt::UserRole;

// A cell whose tooltip is its whole text: each change of a cell's data
// tells the table's views, and a new number would change both.
class NumberCell : public QTableWidgetItem {
public:
    QVariant data(int role) const override {
        if (role != Qt::ToolTipRole) return QTableWidgetItem::data(role);
        const QVariant whole = QTableWidgetItem::data(kWholeRole);
        return whole.isValid() ? QVariant(PlainToolTip(whole.toString())) : whole;
    }
};

}  // namespace

AllFormatsTable::AllFormatsTable(QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(0, kColumns, this)), fit_(new QTimer(this)) {
    setObjectName(QStringLiteral("allFormatsPanel"));
    fit_->setSingleShot(true);
    fit_->setInterval(0);
    connect(fit_, &QTimer::timeout, this, &AllFormatsTable::fitColumns);
    table_->setObjectName(QStringLiteral("allFormatsTable"));
    table_->setAccessibleName(tr("The number in every format"));
    QStringList titles;
    for (const char* title : kFormatColumns) titles << EngineWords(title);
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setFont(NumberFont());
    // The engine shortens long errors; a cell's tooltip and the Copy button
    // give them whole. The columns are fitted to their texts and the width
    // by fitColumns.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    table_->viewport()->installEventFilter(this);
    QFont bold = table_->font();
    bold.setBold(true);
    for (const FormatGroup& group : FormatGroups()) {
        // The group's title on a row of its own, across the columns.
        const int title = table_->rowCount();
        table_->insertRow(title);
        auto* heading = new QTableWidgetItem(EngineWords(group.title));
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setFont(bold);
        table_->setItem(title, kFormat, heading);
        table_->setSpan(title, kFormat, 1, kColumns);
        formats_.push_back(nullptr);
        for (const FloatFormat* format : group.formats) {
            const int row = table_->rowCount();
            table_->insertRow(row);
            for (int column = 0; column < kColumns; ++column) table_->setItem(row, column, new NumberCell);
            table_->item(row, kFormat)->setText(QString::fromLatin1(format->name));
            formats_.push_back(format);
        }
    }

    copy_ = new QToolButton(this);
    copy_->setText(tr("Copy"));
    copy_->setObjectName(QStringLiteral("allFormatsCopy"));
    copy_->setAccessibleName(tr("Copy the table"));
    copy_->setToolTip(tr("Copy the table to the clipboard, tab-separated, every digit"));
    connect(copy_, &QToolButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(text()); });

    // The button below the table, which keeps the page's whole width.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(copy_, 0, Qt::AlignRight);
}

// Every column as wide as its texts: a table too wide for the window
// scrolls rather than cut an exponent off. The room left over goes to the
// numbers' columns in equal shares, which a header's stretch of the last
// column cannot do without cutting it below its texts in a narrow window.
void AllFormatsTable::fitColumns() {
    if (!isVisible()) return;  // fitted when shown
    QHeaderView* header = table_->horizontalHeader();
    std::array<int, kColumns> widths{};
    int wanted = 0;
    for (int column = 0; column < kColumns; ++column) {
        // The view's wish through its public face: the table's is protected.
        const int texts = static_cast<QAbstractItemView*>(table_)->sizeHintForColumn(column);
        widths[static_cast<std::size_t>(column)] = std::max(texts, header->sectionSizeHint(column));
        wanted += widths[static_cast<std::size_t>(column)];
    }
    const int spare = std::max(0, table_->viewport()->width() - wanted);
    constexpr int kSharing[] = {kShortest, kUlps, kRelative};
    constexpr int kShares = static_cast<int>(std::size(kSharing));
    for (int share = 0; share < kShares; ++share) {
        // The last share takes what the division leaves.
        widths[static_cast<std::size_t>(kSharing[share])] +=
            spare / kShares + (share == kShares - 1 ? spare % kShares : 0);
    }
    for (int column = 0; column < kColumns; ++column) {
        if (header->sectionSize(column) != widths[static_cast<std::size_t>(column)])
            header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
}

// Many cells change at a keystroke: the columns are fitted once after them.
void AllFormatsTable::columnsChanged() {
    if (!fit_->isActive()) fit_->start();
}

bool AllFormatsTable::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's width changes with the window's and with the vertical scroll bar.
    if (watched == table_->viewport() && event->type() == QEvent::Resize) columnsChanged();
    return QWidget::eventFilter(watched, event);
}

void AllFormatsTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    columnsChanged();
}

int AllFormatsTable::rowOf(const FloatFormat& format) const {
    for (std::size_t row = 0; row < formats_.size(); ++row) {
        if (formats_[row] != nullptr && SameEncoding(*formats_[row], format)) return static_cast<int>(row);
    }
    return -1;
}

void AllFormatsTable::setCells(int row, const QStringList& cells, const QStringList& whole) {
    if (row < 0) return;
    for (int column = kHex; column < kColumns; ++column) {
        QTableWidgetItem* item = table_->item(row, column);
        const QString& all = whole[column - kHex];
        item->setText(cells[column - kHex]);
        item->setData(kWholeRole, all.isEmpty() ? QVariant() : QVariant(all));
    }
    columnsChanged();
}

void AllFormatsTable::setRow(const FormatRowView& row) {
    QStringList cells, whole;
    for (int column = kHex; column < kColumns; ++column) {
        cells << QtText(row.cells[static_cast<std::size_t>(column)]);
        whole << QtText(row.exact[static_cast<std::size_t>(column)]);
    }
    setCells(rowOf(row.summary.format), cells, whole);
}

void AllFormatsTable::setPending(const FloatFormat& format) {
    const QString pending = QStringLiteral("\u2026");
    setCells(rowOf(format), {pending, pending, pending, pending}, {{}, {}, {}, {}});
}

void AllFormatsTable::setChosen(const FloatFormat& format) {
    const int chosen = rowOf(format);
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (isHeading(row)) continue;
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* item = table_->item(row, column);
            QFont font = table_->font();
            font.setBold(row == chosen);
            item->setFont(font);
        }
    }
    columnsChanged();  // bold is wider
}

QString AllFormatsTable::text() const {
    QString text;
    for (int column = 0; column < kColumns; ++column) {
        text += (column == 0 ? QString() : QStringLiteral("\t")) + table_->horizontalHeaderItem(column)->text();
    }
    for (int row = 0; row < table_->rowCount(); ++row) {
        text += QLatin1Char('\n');
        if (isHeading(row)) {
            text += table_->item(row, kFormat)->text();
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            const QVariant whole = item->data(kWholeRole);
            text +=
                (column == 0 ? QString() : QStringLiteral("\t")) + (whole.isValid() ? whole.toString() : item->text());
        }
    }
    return text + QLatin1Char('\n');
}

}  // namespace tavolix::window
