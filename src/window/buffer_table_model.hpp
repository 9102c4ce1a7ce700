// The rows of a buffer as a table model: any number of them, each worked
// out by the engine (ElementAt and FillRow, or DecodeBlock and FillBlockRow)
// only when the view asks for it, a few pages of them kept for scrolling
// back and forth. Nothing passes over the whole buffer here: a filter's rows
// come from the worker's pass (buffer_kept_rows.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "buffer_engine.hpp"
#include "buffer_kept_rows.hpp"
#include "tavolix/inspection/inspection.hpp"

namespace tavolix::window {

// The elements of a buffer of numbers, integers or bools.
struct ElementView {
    std::span<const std::uint8_t> bytes;
    ElementType type;
    ElementStreamOptions options;  // such that ElementStreamRefusal gives none
    bool both_orders = false;      // the big-endian reading of each element beside
    bool exact = false;
};

// The elements of a buffer of blocks.
struct BlockView {
    std::span<const std::uint8_t> bytes;
    const BlockLayout* layout = nullptr;
    std::uint64_t offset = 0;            // bytes passed over before the first block
    std::optional<std::uint64_t> count;  // elements wanted; none: all
};

// What the inspector is opened on for a row.
struct InspectTarget {
    FloatFormat format = kBinary64;
    QString text;
    InputReading reading = InputReading::any;
};

class BufferTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The row keys as the engine names them, for the columns' titles and the tests.
    enum class Column {
        index,
        block,
        offset,
        hex,
        klass,
        shortest,
        exact,
        scale,
        value,
        big_hex,
        big_class,
        big_shortest
    };

    explicit BufferTableModel(QObject* parent = nullptr);

    void showElements(const ElementView& view);
    void showBlocks(const BlockView& view);
    void clear();
    // Only the rows a filter keeps (of the elements shown); none: every row.
    void keepRows(std::shared_ptr<const KeptRows> rows, const FilteredElements& filtered);
    void keepAllRows();

    // Elements under the choices, filtered or not, and whether rows past the
    // view's reach (a model has at most INT_MAX rows) are left out.
    std::uint64_t elements() const;
    bool cutShort() const { return elements() > static_cast<std::uint64_t>(rowCount()); }
    // The row of element `index`, where one shows it.
    std::optional<int> rowOfElement(std::uint64_t index) const;
    std::uint64_t elementOfRow(int row) const;
    InspectTarget inspectTarget(int row) const;
    int columnOf(Column column) const;
    const std::vector<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Rows worked out together: one look-up of a filter's row, one block decoded.
    static constexpr int kPageRows = 64;
    // Pages kept: some screens' worth above and below the one shown.
    static constexpr std::size_t kPagesKept = 24;
    struct Page {
        int first = -1;
        std::uint64_t used = 0;      // when last asked for, to drop the oldest
        std::vector<QString> cells;  // kPageRows rows of columns_.size() texts
    };

    void reset(std::vector<Column> columns);
    const Page& page(int first) const;
    void fillElementPage(Page& page) const;
    void fillBlockPage(Page& page) const;

    enum class Shown { nothing, elements, blocks } shown_ = Shown::nothing;
    ElementView elements_;
    ElementStreamOptions big_options_;
    BlockView blocks_;
    std::shared_ptr<const KeptRows> kept_;
    FilteredElements filtered_;
    std::vector<Column> columns_;
    mutable std::vector<Page> pages_;
    mutable std::uint64_t clock_ = 0;
};

}  // namespace tavolix::window
