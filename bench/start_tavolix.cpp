// The window program's start, up to the window shown and the event loop
// idle, then quits: what hyperfine and /usr/bin/time measure. The reminder
// box is left out (it waits for a person).
#include <QApplication>
#include <QTimer>

#include "IEEE1.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tavolix::window::TForm1 Form1;
    Form1.setMessageBoxShower([](QMessageBox::Icon, const QString&, const QString&) {});
    Form1.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
