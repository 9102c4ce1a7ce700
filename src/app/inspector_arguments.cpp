#include "inspector_arguments.hpp"

#include "command_line.hpp"
#include "inspector_text.hpp"

namespace tavolix::app {
namespace {

const QString kFormat = QStringLiteral("format");

}  // namespace

void DescribeInspectorArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Tavolix inspector: everything about the bit pattern of a number, in six IEEE formats."));
    parser.addHelpOption();
    parser.addOption(QCommandLineOption(kFormat,
                                        QStringLiteral("binary16, bfloat16, binary32, binary64, x87 or binary128 "
                                                       "(or half, single, double, extended, quad)."),
                                        QStringLiteral("name")));
    parser.addPositionalArgument(QStringLiteral("number"),
                                 QStringLiteral("A decimal number (-0.1 too), the format's hex digits, a hex-float "
                                                "or a C literal."),
                                 QStringLiteral("[number]"));
}

InspectorRequest ReadInspectorArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeInspectorArguments(parser);
    InspectorRequest request;
    request.error = ParseArguments(parser, arguments);
    if (!request.error.isEmpty()) return request;
    if (parser.isSet(kFormat)) {
        request.format = FormatNamed(window::EngineText(parser.value(kFormat)));
        if (request.format == nullptr) {
            request.error = QStringLiteral("unknown format '%1'").arg(parser.value(kFormat));
            return request;
        }
    }
    if (!parser.positionalArguments().isEmpty()) request.number = parser.positionalArguments().constFirst();
    return request;
}

}  // namespace tavolix::app
