#include "inspector_palette.hpp"

#include <QApplication>
#include <QStyleFactory>

namespace tavolix::window {
namespace {

QColor hue(BitField field) {
    switch (field) {
        case BitField::sign: return {0xD9, 0x3F, 0x3F};      // red
        case BitField::exponent: return {0x3A, 0x7B, 0xD5};  // blue
        case BitField::integer: return {0x9B, 0x59, 0xB6};   // purple
        case BitField::fraction: return {0x2E, 0x9E, 0x5B};  // green
        case BitField::padding: return {0x8A, 0x8A, 0x8A};   // grey: no part of the number
    }
    return {};
}

QColor mix(const QColor& base, const QColor& over, double amount) {
    const auto channel = [amount](int a, int b) { return qRound(a + (b - a) * amount); };
    return {channel(base.red(), over.red()), channel(base.green(), over.green()), channel(base.blue(), over.blue())};
}

}  // namespace

// Strengths chosen so that black text on a white base and white text on a
// dark grey base both keep a contrast above 4.5:1.
QColor BitFill(const QPalette& palette, BitField field, bool one) {
    return mix(palette.color(QPalette::Base), hue(field), one ? 0.55 : 0.22);
}

QColor FieldColour(const QPalette& palette, BitField field) {
    return mix(palette.color(QPalette::Base), hue(field), 0.55);
}

QPalette DarkPalette() {
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xE8, 0xE8, 0xE8);
    const QColor button(0x35, 0x35, 0x35), highlight(0x3D, 0x8E, 0xE0), disabled(0x80, 0x80, 0x80);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xFF, 0x6B, 0x6B));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Dark, QColor(0x19, 0x19, 0x19));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
    p.setColor(QPalette::LinkVisited, QColor(0xB4, 0x8C, 0xFF));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

void ApplyRequestedPalette(QApplication& application) {
    if (qEnvironmentVariable("TAVOLIX_INSPECTOR_PALETTE") != QLatin1String("dark")) return;
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(DarkPalette());
}

}  // namespace tavolix::window
