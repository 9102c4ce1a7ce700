// The "Value" page of the inspector: the engine's items, a row each, in the
// engine's order and under its labels, in a box for each group. The boxes
// stand in two columns where the page is wide enough for every text field
// to stay readable, else in one; either way they read in the engine's
// order, down the first column, then down the second.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "tavolix/inspection/inspection_view.hpp"

class QFormLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace tavolix::window {

class CopyableLine;

class ValuePanel : public QWidget {
    Q_OBJECT
public:
    explicit ValuePanel(QWidget* parent = nullptr);

    // Every item for people but the input's, which the window's own
    // controls show. Pending items say they are being worked out.
    void showItems(const std::vector<ViewItem>& items);

    // The row of an item, while it is shown.
    CopyableLine* line(const std::string& key) const;

    // "error_absolute" -> "errorAbsolute": the item's widgets are named so.
    static QString widgetName(const char* key);

    // The rows come after `widget` on the Tab chain, in the engine's order.
    void followInTabOrder(QWidget* widget);

    bool isInTwoColumns() const { return twoColumns_; }

    // As wide as one column, however many there are: a scroll area holding
    // the page narrows it to one column before it scrolls sideways.
    QSize minimumSizeHint() const override;
    // Two columns of rows that show their texts whole.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QLabel* caption;
        CopyableLine* line;
    };
    static constexpr std::size_t kGroups = 6;  // ItemGroup's values
    void rebuild(const std::vector<const ViewItem*>& shown);
    void orderTabs();
    // One column or two, as the width allows.
    void arrange();
    int twoColumnWidth() const;

    std::array<QGroupBox*, kGroups> boxes_{};
    std::array<QFormLayout*, kGroups> forms_{};
    std::array<QVBoxLayout*, 2> columns_{};
    bool twoColumns_ = true;
    QWidget* tabAnchor_ = nullptr;
    std::vector<std::string> keys_;  // of the rows there are, in order
    std::map<std::string, Row, std::less<>> rows_;
};

}  // namespace tavolix::window
