// The program: one application object, one window, the event loop.
#include <cstdio>

#include <QApplication>

#include "IEEE1.hpp"
#include "command_line.hpp"
#include "display.hpp"
#include "window_arguments.hpp"

int main(int argc, char** argv) {
    using namespace tavolix;
    app::AnswerUsageRequest(argc, argv, app::DescribeWindowArguments);
    if (const std::string message = app::MissingDisplayMessage(); !message.empty()) {
        (void)std::fputs((message + "\n").c_str(), stderr);  // nothing better to do if it fails
        return 1;
    }
    QApplication application(argc, argv);
    if (const QString error = app::ReadWindowArguments(QApplication::arguments()); !error.isEmpty())
        return app::ReportUsageError("tavolix", error);
    window::TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
