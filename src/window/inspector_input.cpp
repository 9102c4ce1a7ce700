#include "inspector_input.hpp"

#include <QCoreApplication>

#include "inspector_text.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix::window {
namespace {

// A text typed is quoted whole up to this length; a longer one by its start
// and end, with its length.
constexpr qsizetype kQuotedChars = 120;

QString quoted(const QString& text) {
    if (text.size() <= kQuotedChars) {
        return QCoreApplication::translate("tavolix::window::InspectorWindow", "\u201C%1\u201D").arg(text);
    }
    return QCoreApplication::translate("tavolix::window::InspectorWindow", "\u201C%1\u201D (%2 characters)")
        .arg(MiddleElided(text, kQuotedChars), QtText(DecimalText(static_cast<std::int64_t>(text.size()))));
}

}  // namespace

QString UnreadText(const FloatFormat& format, const QString& text, InputReading reading) {
    const QString digits = QtText(DecimalText(format.hex_digits()));
    // An example the user can copy: the format's own pattern of one.
    const QString example =
        QtText(PatternInputText(format, ComposeBits(format, {false, format.bias(), true, UInt128{}})));
    QString what = QCoreApplication::translate("tavolix::window::InspectorWindow",
                                               "Type a decimal number (0.1, -2.5e-3), the %1 hex digits of %2 %3 "
                                               "pattern (%4), a hex-float (0x1.8p+3) or a C literal (0.1f).")
                       .arg(digits, QString::fromLatin1(IndefiniteArticle(format.name)),
                            QString::fromLatin1(format.name), example);
    if (text.trimmed().isEmpty()) return what;
    const Refusal refusal = RefusalOf(format, EngineText(text), reading);
    // The engine's reason, after the text quoted.
    return QCoreApplication::translate("tavolix::window::InspectorWindow", "%1: %2.\n\n%3")
        .arg(quoted(text), QtText(refusal.message), what);
}

}  // namespace tavolix::window
