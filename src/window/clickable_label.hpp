// A label that reports a click of the left mouse button, for the links.
#pragma once

#include <QLabel>

namespace tavolix::window {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tavolix::window
