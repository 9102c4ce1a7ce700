// The "Value" page of the inspector: the fields of the pattern, the texts of
// its value, the error against the number typed and every digit of the
// exact value.
#pragma once

#include <QWidget>

#include "tavolix/inspection.hpp"

class QFormLayout;
class QLabel;

namespace tavolix::window {

class CopyableBox;
class CopyableLine;

class ValuePanel : public QWidget {
    Q_OBJECT
public:
    explicit ValuePanel(QWidget* parent = nullptr);

    // `complete` is false while the long texts (exact value, error, unit in
    // the last place, neighbours, legacy reader) are still worked out: they
    // show so, and `in` holds only what InspectShortTexts gives.
    void showInspection(const Inspection& in, const InspectorInput& input, bool complete, char decimal_separator);

private:
    struct Row {
        QFormLayout* form;
        QLabel* caption;
        CopyableLine* line;
    };
    Row addRow(QFormLayout* form, const QString& name, const QString& label, const QString& spoken);
    static void setShown(const Row& row, bool shown);

    Row hex_, class_, sign_, biased_, unbiased_, integer_, fraction_, payload_, ulp_, nextUp_, nextDown_;
    Row shortest_, hexFloat_, cBits_, cLiteral_, legacy_, errorAbsolute_, errorRelative_, errorUlps_, legacyReader_;
    CopyableBox* exact_;
};

}  // namespace tavolix::window
