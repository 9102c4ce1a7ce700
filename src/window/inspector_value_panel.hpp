// The "Value" page of the inspector: the engine's items, a row each, in the
// engine's order and under its labels, in a box for each group.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "tavolix/inspection_view.hpp"

class QFormLayout;
class QGroupBox;
class QLabel;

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

private:
    struct Row {
        QLabel* caption;
        CopyableLine* line;
    };
    static constexpr std::size_t kGroups = 6;  // ItemGroup's values
    void rebuild(const std::vector<const ViewItem*>& shown);

    std::array<QGroupBox*, kGroups> boxes_{};
    std::array<QFormLayout*, kGroups> forms_{};
    std::vector<std::string> keys_;  // of the rows there are, in order
    std::map<std::string, Row, std::less<>> rows_;
};

}  // namespace tavolix::window
