#include "window_arguments.hpp"

#include "command_line.hpp"

namespace tavolix::app {

void DescribeWindowArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Tavolix: what an IEEE 754 double really is. Type sixteen hex digits to see the sign, "
                       "significand, exponent and value they encode, or a decimal number to get its hex digits "
                       "and a line of assembler data directives. Ctrl+I opens the inspector on the double at "
                       "hand (alone: tavolix-inspector --help)."));
    parser.addHelpOption();
}

QString ReadWindowArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeWindowArguments(parser);
    return ParseArguments(parser, arguments);
}

}  // namespace tavolix::app
