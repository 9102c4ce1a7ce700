#include "inspector_table.hpp"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

enum Column { kFormat, kHex, kShortest, kUlps, kRelative, kColumns };
static_assert(kColumns == static_cast<int>(kFormatColumnCount));

// Where a cell keeps its whole text, when it shows a shortened one.
constexpr int kWholeRole = Qt::UserRole;

int rowOf(const FloatFormat& format) {
    const auto formats = AllFormats();
    for (std::size_t row = 0; row < formats.size(); ++row) {
        if (formats[row] == &format) return static_cast<int>(row);
    }
    return 0;
}

}  // namespace

AllFormatsTable::AllFormatsTable(QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(static_cast<int>(AllFormats().size()), kColumns, this)) {
    setObjectName(QStringLiteral("allFormatsPanel"));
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
    table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The engine shortens long errors; a cell's tooltip and the Copy button
    // give them whole. Every column as wide as its texts, the last too: a
    // table too wide for the window scrolls rather than cut an exponent off.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) table_->setItem(row, column, new QTableWidgetItem);
        table_->item(row, kFormat)->setText(QString::fromLatin1(AllFormats()[static_cast<std::size_t>(row)]->name));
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

void AllFormatsTable::setCells(int row, const QStringList& cells, const QStringList& whole) {
    for (int column = kHex; column < kColumns; ++column) {
        QTableWidgetItem* item = table_->item(row, column);
        const QString& text = cells[column - kHex];
        const QString& all = whole[column - kHex];
        item->setText(text);
        item->setData(kWholeRole, all.isEmpty() ? QVariant() : QVariant(all));
        item->setToolTip(all);
    }
}

void AllFormatsTable::setRow(const FormatRowView& row) {
    QStringList cells, whole;
    for (int column = kHex; column < kColumns; ++column) {
        cells << QtText(row.cells[static_cast<std::size_t>(column)]);
        whole << QtText(row.exact[static_cast<std::size_t>(column)]);
    }
    setCells(rowOf(*row.summary.format), cells, whole);
}

void AllFormatsTable::setPending(const FloatFormat& format) {
    const QString pending = QStringLiteral("\u2026");
    setCells(rowOf(format), {pending, pending, pending, pending}, {{}, {}, {}, {}});
}

void AllFormatsTable::setChosen(const FloatFormat& format) {
    const int chosen = rowOf(format);
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* item = table_->item(row, column);
            QFont font = table_->font();
            font.setBold(row == chosen);
            item->setFont(font);
        }
    }
}

QString AllFormatsTable::text() const {
    QString text;
    for (int column = 0; column < kColumns; ++column) {
        text += (column == 0 ? QString() : QStringLiteral("\t")) + table_->horizontalHeaderItem(column)->text();
    }
    for (int row = 0; row < table_->rowCount(); ++row) {
        text += QLatin1Char('\n');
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
