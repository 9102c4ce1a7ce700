// The inspector on its own: tavolix-inspector [--format NAME] [NUMBER], or
// the many-numbers window on a file: tavolix-inspector --buffer FILE.
#include <cstdio>

#include <QApplication>

#include "buffer_window.hpp"
#include "command_line.hpp"
#include "display.hpp"
#include "inspector_arguments.hpp"
#include "inspector_palette.hpp"
#include "inspector_window.hpp"

int main(int argc, char** argv) {
    using namespace tavolix;
    app::AnswerUsageRequest(argc, argv, app::DescribeInspectorArguments);
    // The main program's test of the display, in this program's words.
    if (!app::MissingDisplayMessage().empty()) {
        (void)std::fputs(
            "tavolix-inspector: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "run it under a virtual one with: xvfb-run tavolix-inspector\n",
            stderr);  // nothing better to do if it fails
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavolix"));
    QApplication::setApplicationName(QStringLiteral("tavolix-inspector"));
    window::ApplyRequestedPalette(application);
    const app::InspectorRequest request = app::ReadInspectorArguments(QApplication::arguments());
    if (!request.error.isEmpty()) return app::ReportUsageError("tavolix-inspector", request.error);

    window::InspectorWindow inspector;
    if (request.format) inspector.setFormat(*request.format);
    if (request.number) inspector.inspect(inspector.format(), *request.number);
    if (request.buffer) {
        inspector.openManyNumbers()->openFile(*request.buffer);
    } else {
        inspector.show();
    }
    return QApplication::exec();
}
