#include "buffer_metadata_panel.hpp"

#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "inspector_text.hpp"
#include "number_font.hpp"

namespace tavolix::window {
namespace {

// The key and type columns at most so wide, in digits, that a value has
// room beside them in the side pane (GGUF keys run to about 40 characters:
// "llama.attention.layer_norm_rms_epsilon").
constexpr int kKeyChars = 40;
constexpr int kTypeChars = 14;

// A row as tall as its value wrapped in its column: the tree asks its
// delegate for a row's height with no column width, which the style takes
// as room for one line.
class WrappedRows : public QStyledItemDelegate {
public:
    explicit WrappedRows(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem within = option;
        within.rect = QRect(0, 0, view_->columnWidth(index.column()), 1);
        return QStyledItemDelegate::sizeHint(within, index);
    }

private:
    QTreeView* view_;
};

}  // namespace

BufferMetadataPanel::BufferMetadataPanel(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("metadataList"));
    setAccessibleName(tr("Metadata"));
    setHeaderLabels({tr("key"), tr("type"), tr("value")});
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setFont(NumberFont());
    // A value of up to 160 characters (the engine's cut) wraps under its
    // column rather than running out of sight.
    setWordWrap(true);
    setUniformRowHeights(false);
    setItemDelegate(new WrappedRows(this));
    header()->setStretchLastSection(true);
    // The rows' heights follow the value column's width, laid out again when it changes.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
}

void BufferMetadataPanel::showEntries(std::span<const MetadataEntry> entries) {
    clear();
    for (const MetadataEntry& m : entries) {
        auto* item = new QTreeWidgetItem(this, {QtText(m.key), QtText(m.type), QtText(m.value)});
        item->setToolTip(2, QtText(m.value));
        // A key beside the first line of its value, however many it wraps to.
        for (int c = 0; c < 3; ++c) item->setTextAlignment(c, Qt::AlignLeft | Qt::AlignTop);
    }
    const int digit = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
    for (const auto& [column, most] : {std::pair{0, kKeyChars}, std::pair{1, kTypeChars}}) {
        resizeColumnToContents(column);
        if (columnWidth(column) > most * digit) setColumnWidth(column, most * digit);
    }
}

}  // namespace tavolix::window
