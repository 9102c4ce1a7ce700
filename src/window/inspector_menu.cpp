#include "inspector_menu.hpp"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

namespace tavolix::window {

QString InspectActionText() { return QCoreApplication::translate("tavolix::window::InspectorWindow", "Inspect\u2026"); }

void OfferInspectInContextMenu(QLineEdit* field, std::function<void()> inspect) {
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field,
                     [field, inspect = std::move(inspect)](const QPoint& position) {
                         // As QLineEdit shows its own: built afresh, gone when closed.
                         QMenu* menu = field->createStandardContextMenu();
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->setObjectName(QStringLiteral("inspectContextMenu"));
                         menu->addSeparator();
                         QAction* action = menu->addAction(InspectActionText());
                         action->setObjectName(QStringLiteral("inspectAction"));
                         QObject::connect(action, &QAction::triggered, field, inspect);
                         menu->popup(field->mapToGlobal(position));
                     });
}

}  // namespace tavolix::window
