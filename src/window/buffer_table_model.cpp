/*
 * Serves the rows of an element view or a block view to a Qt table, formatting them page by page
 * on demand. A show call stores the view and resets columns and pages. After that data() asks
 * page() for the rows around the one wanted and takes the text from its cells. With a filter in
 * force rows and element indices differ, and elementOfRow() and rowOfElement() translate between
 * them. The views hold spans and do not own the bytes, which must outlive what is shown.
 */
#include "buffer_table_model.hpp"

#include <algorithm>
#include <climits>

#include "buffer_engine.hpp"
#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

using Column = BufferTableModel::Column;

// The columns that data() aligns to the right, so that digits of the same weight stand below each
// other.
bool numeric(Column c) { return c == Column::index || c == Column::block || c == Column::offset; }

}  // namespace

BufferTableModel::BufferTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Cached cells are laid out by the number of columns, so the pages go together with the old
// columns. The filter goes too, since its rows were found among the elements shown before.
void BufferTableModel::reset(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    pages_.clear();
    kept_.reset();
    endResetModel();
}

void BufferTableModel::showElements(const ElementView& view) {
    elements_ = view;
    // The same options with the byte order turned, kept ready for the big-endian columns that
    // fillElementPage() fills.
    big_options_ = view.options;
    big_options_.big_endian = true;
    shown_ = Shown::elements;
    std::vector<Column> columns = {Column::index, Column::offset, Column::hex, Column::klass, Column::shortest};
    if (view.exact) columns.push_back(Column::exact);
    if (view.both_orders) columns.insert(columns.end(), {Column::big_hex, Column::big_class, Column::big_shortest});
    reset(std::move(columns));
}

void BufferTableModel::showBlocks(const BlockView& view) {
    blocks_ = view;
    shown_ = Shown::blocks;
    reset({Column::index, Column::block, Column::offset, Column::hex, Column::klass, Column::scale, Column::value});
}

void BufferTableModel::clear() {
    shown_ = Shown::nothing;
    reset({});
}

// Takes a filter's result together with the filter that made it: kept_ needs filtered_ for each
// look-up, so the two must match. A KeptRows with a count of 0 gives an empty table, unlike a null
// kept_, with which every element has a row.
void BufferTableModel::keepRows(std::shared_ptr<const KeptRows> rows, const FilteredElements& filtered) {
    beginResetModel();
    kept_ = std::move(rows);
    filtered_ = filtered;
    pages_.clear();
    endResetModel();
}

void BufferTableModel::keepAllRows() {
    // With no filter there is nothing to undo, and the view is spared a reset that would drop its
    // selection.
    if (!kept_) return;
    beginResetModel();
    kept_.reset();
    pages_.clear();
    endResetModel();
}

std::uint64_t BufferTableModel::elements() const {
    switch (shown_) {
        case Shown::nothing: return 0;
        case Shown::elements: return kept_ ? kept_->kept : ElementCount(elements_.bytes.size(), elements_.options);
        case Shown::blocks: {
            const std::uint64_t size = blocks_.bytes.size();
            // Whole blocks only, and none when the offset lies past the end, where the unsigned
            // subtraction would wrap. With 100 bytes, an offset of 4 and blocks of 18 bytes, 96 /
            // 18 gives 5 blocks, and the last 6 bytes have no row. At 32 elements a block that
            // makes 160 elements, or fewer if a smaller count is wanted.
            const std::uint64_t blocks = size >= blocks_.offset ? (size - blocks_.offset) / blocks_.layout->bytes : 0;
            const std::uint64_t all = blocks * static_cast<std::uint64_t>(blocks_.layout->elements);
            return blocks_.count ? std::min(all, *blocks_.count) : all;
        }
    }
    return 0;
}

int BufferTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of a cell in the same way, and a table's cells have none.
    if (parent.isValid()) return 0;
    return static_cast<int>(std::min<std::uint64_t>(elements(), INT_MAX));
}

int BufferTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int BufferTableModel::columnOf(Column column) const {
    const auto at = std::find(columns_.begin(), columns_.end(), column);
    return at == columns_.end() ? -1 : static_cast<int>(at - columns_.begin());
}

// Without a filter, row and element are the same number. With one, KeptRows has to look the
// element up, so fillElementPage() asks once a page and steps on from there.
std::uint64_t BufferTableModel::elementOfRow(int row) const {
    const auto r = static_cast<std::uint64_t>(row);
    return shown_ == Shown::elements && kept_ ? kept_->elementOf(filtered_, r) : r;
}

std::optional<int> BufferTableModel::rowOfElement(std::uint64_t index) const {
    std::optional<std::uint64_t> row;
    if (shown_ == Shown::elements && kept_) {
        row = kept_->rowOf(filtered_, index);
    } else if (index < elements()) {
        row = index;
    }
    // An element can exist and still have no row, because it lies beyond what rowCount() offers.
    if (!row || *row >= static_cast<std::uint64_t>(rowCount())) return std::nullopt;
    return static_cast<int>(*row);
}

// A float's own pattern; an integer's value and a block element's exact
// value as decimals, in the formats that hold them or that compute with them.
InspectTarget BufferTableModel::inspectTarget(int row) const {
    InspectTarget target;
    if (shown_ == Shown::elements) {
        // The caller keeps row below rowCount(). The element is read afresh from the bytes, since
        // the inspector wants a float's pattern as input text and not as a cell shows it.
        const Element element = ElementAt(elements_.bytes, elements_.options, elementOfRow(row));
        const ElementType& type = elements_.type;
        if (type.kind == ElementKind::floating) {
            target.format = type.format;
            target.text = QtText(PatternInputText(type.format, element.bits));
            target.reading = InputReading::pattern;
            return target;
        }
        BufferRow filled;
        FillRow(type, element, false, filled);
        target.text = QtText(filled.shortest);
        target.reading = InputReading::decimal;
        return target;
    }
    if (shown_ == Shown::blocks) {
        // A block's value is taken from its cell, already worked out. The block view's columns
        // include the value, so columnOf() finds it. Rounding down to a multiple of 64 gives the
        // page: row 130 is on the page that starts at 128, two rows in.
        const Page& shown = page(row / kPageRows * kPageRows);
        target.format = kBinary32;
        target.text = shown.cells[static_cast<std::size_t>(row - shown.first) * columns_.size() +
                                  static_cast<std::size_t>(columnOf(Column::value))];
        target.reading = InputReading::decimal;
    }
    return target;
}

QVariant BufferTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    // Answered before any page is asked for, so aligning a cell decodes nothing.
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment side =
            numeric(columns_[static_cast<std::size_t>(index.column())]) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const Page& shown = page(index.row() / kPageRows * kPageRows);
    const QString& text = shown.cells[static_cast<std::size_t>(index.row() - shown.first) * columns_.size() +
                                      static_cast<std::size_t>(index.column())];
    if (role == Qt::ToolTipRole) {
        // The whole text where a cell may cut it: the exact values run long.
        const Column c = columns_[static_cast<std::size_t>(index.column())];
        return c == Column::exact || c == Column::scale || c == Column::value ? QVariant(text) : QVariant();
    }
    return text;
}

QVariant BufferTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (columns_[static_cast<std::size_t>(section)]) {
        case Column::index: return tr("index");
        case Column::block: return tr("block");
        case Column::offset: return tr("offset");
        case Column::hex: return shown_ == Shown::blocks ? tr("code") : tr("hex");
        case Column::klass: return tr("class");
        case Column::shortest: return tr("shortest");
        case Column::exact: return tr("exact");
        case Column::scale: return tr("scale");
        case Column::value: return tr("value");
        case Column::big_hex: return tr("big-endian hex");
        case Column::big_class: return tr("big-endian class");
        case Column::big_shortest: return tr("big-endian shortest");
    }
    return {};
}

// Finds the page that starts at row first, or works it out in a new slot, or in the slot used
// longest ago once kPagesKept are held. first must be a multiple of kPageRows below rowCount().
// The reference holds until the next call, which may grow the vector or fill the slot with other
// rows.
const BufferTableModel::Page& BufferTableModel::page(int first) const {
    ++clock_;
    for (Page& kept : pages_) {
        if (kept.first == first) {
            kept.used = clock_;
            return kept;
        }
    }
    Page* room = nullptr;
    if (pages_.size() < kPagesKept) {
        room = &pages_.emplace_back();
    } else {
        room = &*std::min_element(pages_.begin(), pages_.end(),
                                  [](const Page& a, const Page& b) { return a.used < b.used; });
    }
    room->first = first;
    room->used = clock_;
    // The last page may be short: with 100 rows, the page from 64 has 36.
    const int rows = std::min(kPageRows, rowCount() - first);
    // Also wipes what an older page left in the slot, so a row the fill does not reach is empty
    // rather than stale.
    room->cells.assign(static_cast<std::size_t>(rows) * columns_.size(), QString());
    if (shown_ == Shown::elements) fillElementPage(*room);
    if (shown_ == Shown::blocks) fillBlockPage(*room);
    return *room;
}

void BufferTableModel::fillElementPage(Page& page) const {
    const std::size_t width = columns_.size();
    // Taken from the cells themselves, so the loop cannot run past them. The max() keeps a page
    // without columns from dividing by zero.
    const int rows = static_cast<int>(page.cells.size() / std::max<std::size_t>(width, 1));
    const ElementType& type = elements_.type;
    const bool nibbles = elements_.options.element_bits == 4 || elements_.options.element_bits == 6;
    // The bound for index, which runs over all elements of the stream. elements() would not do
    // here, as it gives the number of rows kept when a filter is in force.
    const std::uint64_t count = ElementCount(elements_.bytes.size(), elements_.options);
    BufferRow row, big;
    std::uint64_t index = elementOfRow(page.first);
    for (int r = 0; r < rows; ++r, ++index) {
        // A filter's next kept element: within the stretch the look-up found.
        while (kept_ && index < count && !filtered_.keeps(index)) ++index;
        if (index >= count) break;
        const Element element = ElementAt(elements_.bytes, elements_.options, index);
        FillRow(type, element, elements_.exact, row);
        // The big-endian reading is filled without its exact value, for which there is no column.
        if (elements_.both_orders) FillRow(type, ElementAt(elements_.bytes, big_options_, index), false, big);
        QString* cells = page.cells.data() + static_cast<std::size_t>(r) * width;
        for (std::size_t c = 0; c < width; ++c) {
            switch (columns_[c]) {
                case Column::index: cells[c] = QString::number(row.index); break;
                case Column::offset: cells[c] = QtText(ElementPlaceText(element, nibbles)); break;
                case Column::hex: cells[c] = QtText(row.hex); break;
                case Column::klass: cells[c] = QString::fromLatin1(row.class_name); break;
                case Column::shortest: cells[c] = QtText(row.shortest); break;
                case Column::exact: cells[c] = QtText(row.exact); break;
                case Column::big_hex: cells[c] = QtText(big.hex); break;
                case Column::big_class: cells[c] = QString::fromLatin1(big.class_name); break;
                case Column::big_shortest: cells[c] = QtText(big.shortest); break;
                case Column::block:
                case Column::scale:
                case Column::value: break;
            }
        }
    }
}

void BufferTableModel::fillBlockPage(Page& page) const {
    const BlockLayout& layout = *blocks_.layout;
    const std::size_t width = columns_.size();
    const int rows = static_cast<int>(page.cells.size() / std::max<std::size_t>(width, 1));
    std::vector<BlockElement> elements(static_cast<std::size_t>(layout.elements));
    std::vector<BlockScale> scales(static_cast<std::size_t>(layout.groups));
    const auto per_block = static_cast<std::uint64_t>(layout.elements);
    // Stands for no block, so the first row decodes. Later rows decode again only where the block
    // changes: with 32 elements a block, the page from row 64 covers blocks 2 and 3 and decodes
    // twice for its 64 rows.
    std::uint64_t decoded = UINT64_MAX;
    BlockRow row;
    for (int r = 0; r < rows; ++r) {
        const std::uint64_t index = static_cast<std::uint64_t>(page.first) + static_cast<std::uint64_t>(r);
        const std::uint64_t block = index / per_block;
        const std::uint64_t block_offset = blocks_.offset + block * static_cast<std::uint64_t>(layout.bytes);
        if (block != decoded) {
            // The block lies wholly within the bytes, because elements() counts no part of a block
            // as rows.
            DecodeBlock(
                layout,
                blocks_.bytes.subspan(static_cast<std::size_t>(block_offset), static_cast<std::size_t>(layout.bytes)),
                elements, scales);
            decoded = block;
        }
        FillBlockRow(layout, elements, scales, static_cast<int>(index % per_block), block, block_offset, row);
        QString* cells = page.cells.data() + static_cast<std::size_t>(r) * width;
        for (std::size_t c = 0; c < width; ++c) {
            switch (columns_[c]) {
                case Column::index: cells[c] = QString::number(row.index); break;
                case Column::block: cells[c] = QString::number(row.block); break;
                case Column::offset: cells[c] = QString::number(row.offset); break;
                case Column::hex: cells[c] = QtText(row.hex); break;
                case Column::klass: cells[c] = QString::fromLatin1(row.class_name); break;
                case Column::scale: cells[c] = QtText(row.scale); break;
                case Column::value: cells[c] = QtText(row.value); break;
                default: break;
            }
        }
    }
}

}  // namespace tavolix::window
