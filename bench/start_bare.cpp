// The floor for the start measurement: a bare Qt Widgets program with one
// window of eight labels and ten edits, shown, then quitting when idle.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(506, 341);
    for (int i = 0; i < 8; ++i) (new QLabel(QStringLiteral("label"), &window))->setGeometry(10, 10 + 20 * i, 100, 16);
    for (int i = 0; i < 10; ++i) (new QLineEdit(&window))->setGeometry(200, 10 + 24 * i, 200, 21);
    window.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
