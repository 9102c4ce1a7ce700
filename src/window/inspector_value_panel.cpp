#include "inspector_value_panel.hpp"

#include <algorithm>
#include <initializer_list>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "inspector_copyable.hpp"
#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

// The column of each group's box when there are two: the pattern and its
// value on the left, what is said about them on the right.
constexpr int kColumnOf[] = {0, 0, 0, 1, 1, 1};

// Two columns only where every text field in them shows its text whole;
// else one, its fields the width of the window.
constexpr int kTwoColumnDigits = CopyableLine::kWholeDigits;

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
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QVBoxLayout*& column : columns_) {
        column = new QVBoxLayout;
        layout->addLayout(column, 1);
    }
    for (std::size_t g = 1; g < kGroups; ++g) {
        auto* box = new QGroupBox(EngineWords(ItemGroupTitle(static_cast<ItemGroup>(g))), this);
        box->setObjectName(QLatin1String(ItemGroupName(static_cast<ItemGroup>(g))) + QStringLiteral("Group"));
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        box->hide();
        boxes_[g] = box;
        forms_[g] = form;
    }
    arrange();
}

void ValuePanel::followInTabOrder(QWidget* widget) {
    tabAnchor_ = widget;
    orderTabs();
}

// Rows come and go with the items: each new one is put on the Tab chain
// where a person reads it.
void ValuePanel::orderTabs() {
    QWidget* previous = tabAnchor_;
    if (previous == nullptr) return;
    for (const std::string& key : keys_) {
        const CopyableLine* line = rows_.at(key).line;
        for (QWidget* stop :
             std::initializer_list<QWidget*>{line->edit(), line->wholeBox(), line->wholeButton(), line->copyButton()}) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

// What two columns take: they share the width equally, each as wide as the
// widest box of either, with text fields of kTwoColumnDigits.
int ValuePanel::twoColumnWidth() const {
    const int wider = CopyableLine::fieldWidth(kTwoColumnDigits) - CopyableLine::fieldWidth(CopyableLine::kLeastDigits);
    std::array<int, 2> column{};
    for (std::size_t g = 1; g < kGroups; ++g) {
        if (forms_[g]->rowCount() == 0) continue;
        int& width = column[static_cast<std::size_t>(kColumnOf[g])];
        width = std::max(width, boxes_[g]->minimumSizeHint().width() + wider);
    }
    const QMargins margins = layout()->contentsMargins();
    return 2 * std::max(column[0], column[1]) + layout()->spacing() + margins.left() + margins.right();
}

void ValuePanel::arrange() {
    const bool two = width() >= twoColumnWidth();
    if (two == twoColumns_ && columns_[0]->count() > 0) return;
    twoColumns_ = two;
    for (QVBoxLayout* column : columns_) {
        while (QLayoutItem* item = column->takeAt(0)) delete item;  // its place only: the box stays
    }
    for (std::size_t g = 1; g < kGroups; ++g)
        columns_[two ? static_cast<std::size_t>(kColumnOf[g]) : 0]->addWidget(boxes_[g]);
    for (QVBoxLayout* column : columns_) column->addStretch(1);
    // The second column, empty, takes no share of the width.
    static_cast<QHBoxLayout*>(layout())->setStretch(1, two ? 1 : 0);
    updateGeometry();
}

void ValuePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

QSize ValuePanel::minimumSizeHint() const {
    int width = 0;
    for (std::size_t g = 1; g < kGroups; ++g) {
        if (forms_[g]->rowCount() > 0) width = std::max(width, boxes_[g]->minimumSizeHint().width());
    }
    const QMargins margins = layout()->contentsMargins();
    return {width + margins.left() + margins.right(), QWidget::minimumSizeHint().height()};
}

QSize ValuePanel::sizeHint() const {
    std::array<QSize, 2> column{};
    for (std::size_t g = 1; g < kGroups; ++g) {
        if (forms_[g]->rowCount() == 0) continue;
        QSize& size = column[static_cast<std::size_t>(kColumnOf[g])];
        const QSize wish = boxes_[g]->sizeHint();
        size = {std::max(size.width(), wish.width()), size.height() + wish.height() + layout()->spacing()};
    }
    const QMargins margins = layout()->contentsMargins();
    return {column[0].width() + layout()->spacing() + column[1].width() + margins.left() + margins.right(),
            std::max(column[0].height(), column[1].height()) + margins.top() + margins.bottom()};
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
        const QString label = EngineWords(item->label);
        auto* line = new CopyableLine(name, label, boxes_[group]);
        QLabel* caption = PlainLabel(tr("%1:").arg(label), boxes_[group]);
        caption->setObjectName(name + QStringLiteral("Label"));
        caption->setBuddy(line->edit());
        forms_[group]->addRow(caption, line);
        rows_.emplace(item->key, Row{caption, line});
        keys_.emplace_back(item->key);
    }
    for (std::size_t g = 1; g < kGroups; ++g) boxes_[g]->setVisible(forms_[g]->rowCount() > 0);
    orderTabs();
    // The new rows are shown, and their boxes measured with them, once the
    // events queued by adding them are handled: arranged after those.
    QMetaObject::invokeMethod(this, &ValuePanel::arrange, Qt::QueuedConnection);
    updateGeometry();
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
