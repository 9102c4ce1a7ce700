// The inspector's reaction to one keystroke and to one bit click, in the real
// window: a typical number (0.1 in binary64) and the slowest kind, a binary128
// subnormal, whose exact value and error run to some 16,500 characters each.
//
// Two times per case, in microseconds, median and 90th percentile over many:
//   reaction   the event handled: the window shows the new pattern, its
//              fields and short texts (what typing waits for);
//   complete   until every text is shown, the long ones from the worker
//              thread included, and the window painted.
// Usage: bench_inspector [rounds] [case]   (case: only the cases whose name
// holds this text, for a profile of one)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "inspector_bits.hpp"
#include "inspector_window.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tavolix::window::InspectorWindow;

struct Timings {
    std::vector<double> reaction, complete;
};

double micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void settle(InspectorWindow& window) {
    while (!window.isSettled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();  // and paint
}

// One action, timed until it returns and until everything is shown.
void time(InspectorWindow& window, const std::function<void()>& action, Timings& t) {
    const auto start = Clock::now();
    action();
    const auto reacted = Clock::now();
    settle(window);
    const auto done = Clock::now();
    t.reaction.push_back(micros(start, reacted));
    t.complete.push_back(micros(start, done));
}

// A digit typed after "1.2" and taken back, over and over: every keystroke
// changes the number.
Timings keystrokes(InspectorWindow& window, const tavolix::FloatFormat& format, const QString& text, int rounds) {
    window.inspect(format, text);
    settle(window);
    auto* input = window.findChild<QLineEdit*>(QStringLiteral("numberInput"));
    input->setFocus();
    input->setCursorPosition(3);
    Timings t;
    for (int i = 0; i < rounds; ++i) {
        time(
            window, [input] { QTest::keyClick(input, '3'); }, t);
        time(
            window, [input] { QTest::keyClick(input, Qt::Key_Backspace); }, t);
    }
    return t;
}

// The lowest bit clicked on and off.
Timings bitClicks(InspectorWindow& window, const tavolix::FloatFormat& format, const QString& text, int rounds) {
    window.inspect(format, text);
    settle(window);
    auto* grid = window.findChild<tavolix::window::BitGrid*>(QStringLiteral("bitGrid"));
    Timings t;
    for (int i = 0; i < 2 * rounds; ++i) {
        tavolix::window::BitCell* cell = grid->cellOf(0);
        time(
            window, [cell] { QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center()); }, t);
    }
    return t;
}

void print(const char* name, const Timings& t) {
    std::printf("%-26s reaction median_us=%9.1f p90_us=%9.1f   complete median_us=%9.1f p90_us=%9.1f   n=%zu\n", name,
                percentile(t.reaction, 0.5), percentile(t.reaction, 0.9), percentile(t.complete, 0.5),
                percentile(t.complete, 0.9), t.reaction.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's remembered choices are no business of a measurement.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;

    InspectorWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;

    const std::string only = argc > 2 ? argv[2] : "";
    const auto run = [&only](const char* name, const std::function<Timings()>& measure) {
        if (std::string(name).find(only) != std::string::npos) print(name, measure());
    };
    using tavolix::kBinary128;
    using tavolix::kBinary64;
    run("typing, binary64 0.1", [&] { return keystrokes(window, kBinary64, QStringLiteral("1.2e-1"), rounds); });
    run("bit click, binary64 0.1", [&] { return bitClicks(window, kBinary64, QStringLiteral("0.1"), rounds); });
    run("typing, binary128 subnormal",
        [&] { return keystrokes(window, kBinary128, QStringLiteral("1.2e-4940"), rounds / 10 + 1); });
    run("bit click, binary128 subn.",
        [&] { return bitClicks(window, kBinary128, QStringLiteral("1.2e-4940"), rounds / 10 + 1); });
    return 0;
}
