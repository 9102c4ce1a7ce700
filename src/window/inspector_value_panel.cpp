#include "inspector_value_panel.hpp"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "inspector_copyable.hpp"
#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

// The words of the engine's labels and group titles, translatable here.
QString translated(const char* text) { return QCoreApplication::translate("tavolix::Inspection", text); }

constexpr const char* kGroupTitles[] = {
    QT_TRANSLATE_NOOP("tavolix::Inspection", "Input"),   QT_TRANSLATE_NOOP("tavolix::Inspection", "Pattern"),
    QT_TRANSLATE_NOOP("tavolix::Inspection", "Value"),   QT_TRANSLATE_NOOP("tavolix::Inspection", "Error"),
    QT_TRANSLATE_NOOP("tavolix::Inspection", "Neighbours"), QT_TRANSLATE_NOOP("tavolix::Inspection", "Code"),
};

// Where each group's box goes: two columns, read left to right.
struct Place {
    int row, column;
};
constexpr Place kPlaces[] = {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}};

bool isShown(const ViewItem& item) { return item.for_people && item.group != ItemGroup::input; }

}  // namespace

QString ValuePanel::widgetName(const char* key) {
    QString name;
    bool upper = false;
    for (const char* c = key; *c != '\0'; ++c) {
        if (*c == '_') {
            upper = true;
            continue;
        }
        name += upper ? QChar::fromLatin1(*c).toUpper() : QChar::fromLatin1(*c);
        upper = false;
    }
    return name;
}

ValuePanel::ValuePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("valuePanel"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t g = 1; g < kGroups; ++g) {
        auto* box = new QGroupBox(translated(kGroupTitles[g]), this);
        box->setObjectName(QLatin1String(ItemGroupName(static_cast<ItemGroup>(g))) + QStringLiteral("Group"));
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        const Place place = kPlaces[g];
        layout->addWidget(box, place.row, place.column, 1, g == kGroups - 1 ? 2 : 1);
        boxes_[g] = box;
        forms_[g] = form;
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
}

CopyableLine* ValuePanel::line(const std::string& key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : found->second.line;
}

// The rows again, in the engine's order, when the items shown change (a NaN
// gains its payload, an overflow loses its error): created in reading
// order, so the Tab chain follows it.
void ValuePanel::rebuild(const std::vector<const ViewItem*>& shown) {
    for (QFormLayout* form : forms_) {
        if (form == nullptr) continue;
        while (form->rowCount() > 0) form->removeRow(0);
    }
    rows_.clear();
    keys_.clear();
    for (const ViewItem* item : shown) {
        const auto group = static_cast<std::size_t>(item->group);
        const QString name = widgetName(item->key);
        const QString label = translated(item->label);
        auto* line = new CopyableLine(name, label, boxes_[group]);
        auto* caption = new QLabel(label + QLatin1Char(':'), boxes_[group]);
        caption->setObjectName(name + QStringLiteral("Label"));
        caption->setBuddy(line->edit());
        forms_[group]->addRow(caption, line);
        rows_.emplace(item->key, Row{caption, line});
        keys_.emplace_back(item->key);
    }
    for (std::size_t g = 1; g < kGroups; ++g) boxes_[g]->setVisible(forms_[g]->rowCount() > 0);
}

void ValuePanel::showItems(const std::vector<ViewItem>& items) {
    std::vector<const ViewItem*> shown;
    std::vector<std::string> keys;
    for (const ViewItem& item : items) {
        if (!isShown(item)) continue;
        shown.push_back(&item);
        keys.emplace_back(item.key);
    }
    if (keys != keys_) rebuild(shown);
    for (const ViewItem* item : shown) {
        CopyableLine* row = rows_.at(item->key).line;
        if (item->pending) {
            row->setPending();
        } else {
            row->setTexts(QtText(item->text), QtText(item->whole()));
        }
    }
}

}  // namespace tavolix::window
