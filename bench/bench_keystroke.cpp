// One keystroke's whole reaction in the real window: a key event into either
// field, the engine, and every label and edit it updates. Prints the median
// and 90th percentile of each kind in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "IEEE1.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A key that changes the field's text, and the Backspace that undoes it.
struct Timings {
    std::vector<double> key, backspace;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double time_key(QLineEdit* edit, Qt::Key key, char text) {
    const auto start = Clock::now();
    if (key == Qt::Key_Backspace) {
        QTest::keyClick(edit, key);
    } else {
        QTest::keyClick(edit, text);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

Timings measure(QLineEdit* edit, const QString& start, char typed, int rounds) {
    Timings t;
    edit->setFocus();
    edit->setText(start);
    edit->end(false);
    for (int i = 0; i < rounds; ++i) {
        t.key.push_back(time_key(edit, Qt::Key_unknown, typed));
        t.backspace.push_back(time_key(edit, Qt::Key_Backspace, 0));
    }
    return t;
}

void print(const char* name, const std::vector<double>& v) {
    std::printf("%s median_us=%.2f p90_us=%.2f n=%zu\n", name, percentile(v, 0.5), percentile(v, 0.9), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavolix::window::TForm1 form;
    form.setMessageBoxShower([](QMessageBox::Icon, const QString&, const QString&) {});
    form.show();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;

    // Hex: the sixteenth digit (accepted), Backspace (rejected).
    const Timings hex = measure(form.Edit_IEEE, QStringLiteral("3FF000000000000"), '0', rounds);
    // Decimal: "1.2" -> "1.23" and back, accepted both ways; "1.2" -> "1.2E",
    // rejected (a text that ends in 'E').
    const Timings dec = measure(form.Edit_DEC, QStringLiteral("1.2"), '3', rounds);
    const Timings dec_bad = measure(form.Edit_DEC, QStringLiteral("1.2"), 'E', rounds);

    print("hex_accepted", hex.key);
    print("hex_rejected", hex.backspace);
    std::vector<double> dec_accepted = dec.key;
    dec_accepted.insert(dec_accepted.end(), dec.backspace.begin(), dec.backspace.end());
    print("dec_accepted", dec_accepted);
    print("dec_rejected", dec_bad.key);
    std::vector<double> all = dec_accepted;
    for (const auto* v : {&hex.key, &hex.backspace, &dec_bad.key, &dec_bad.backspace})
        all.insert(all.end(), v->begin(), v->end());
    print("any_keystroke", all);
    return 0;
}
