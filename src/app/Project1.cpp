// The program: one application object, one window, the event loop.
#include <cstdio>

#include <QApplication>

#include "IEEE1.hpp"
#include "display.hpp"

int main(int argc, char** argv) {
    if (const std::string message = tavolix::app::MissingDisplayMessage(); !message.empty()) {
        (void)std::fputs((message + "\n").c_str(), stderr);  // nothing better to do if it fails
        return 1;
    }
    QApplication application(argc, argv);
    tavolix::window::TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
