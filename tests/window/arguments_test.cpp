// What the window programs make of their arguments: the number and format the
// inspector opens on, and the mistakes they refuse. (Their usage, printed
// with no display at all, is checked on the real programs: usage.cmake.)
#include <QTest>

#include "inspector_arguments.hpp"
#include "window_arguments.hpp"

class ArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // What the window opens on: the number ("(none)" when it opens empty),
    // then the format when one is chosen.
    void inspectorOpensOn_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("opensOn");
        QTest::newRow("nothing") << QStringList{} << "(none)";
        QTest::newRow("decimal") << QStringList{"0.1"} << "0.1";
        QTest::newRow("negative") << QStringList{"-0.1"} << "-0.1";
        QTest::newRow("negative fraction") << QStringList{"-.5"} << "-.5";
        QTest::newRow("negative C literal") << QStringList{"-0x1.8p+3f"} << "-0x1.8p+3f";
        QTest::newRow("after --") << QStringList{"--", "-0.1"} << "-0.1";
        QTest::newRow("option-like after --") << QStringList{"--", "--5"} << "--5";
        QTest::newRow("format first") << QStringList{"--format", "binary32", "-0.1"} << "-0.1 binary32";
        QTest::newRow("format after") << QStringList{"-1e3", "--format=quad"} << "-1e3 binary128";
        QTest::newRow("format and --") << QStringList{"--format", "x87", "--", "-2"} << "-2 x87";
        QTest::newRow("8-bit by its library name") << QStringList{"--format", "float8_e4m3fn", "465"} << "465 e4m3fn";
        QTest::newRow("described") << QStringList{"--format=e4m3,bias=9", "1"} << "1 e4m3,bias=9";
        QTest::newRow("a buffer") << QStringList{"--buffer", "w.safetensors"} << "(none) in w.safetensors";
    }
    void inspectorOpensOn() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, opensOn);
        arguments.prepend(QStringLiteral("tavolix-inspector"));
        const tavolix::app::InspectorRequest request = tavolix::app::ReadInspectorArguments(arguments);
        QCOMPARE(request.error, QString());
        QString actual = request.number.value_or(QStringLiteral("(none)"));
        if (request.format) actual += u' ' + QString::fromUtf8(request.format->name);
        if (request.buffer) actual += QStringLiteral(" in ") + *request.buffer;
        QCOMPARE(actual, opensOn);
    }

    void mistakesAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown format")
            << QStringList{"--format", "binary8", "-0.1"}
            << "--format: unknown format \"binary8\" (a preset's name, or eXmY as in e5m10)";
        QTest::newRow("unknown option") << QStringList{"-x", "1"} << "Unknown option 'x'.";
        QTest::newRow("format without name") << QStringList{"--format"} << "Missing value after '--format'.";
    }
    void mistakesAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        arguments.prepend(QStringLiteral("tavolix-inspector"));
        QCOMPARE(tavolix::app::ReadInspectorArguments(arguments).error, error);
    }

    void mainWindowTakesNoOption() {
        QCOMPARE(tavolix::app::ReadWindowArguments({"tavolix"}), QString());
        QCOMPARE(tavolix::app::ReadWindowArguments({"tavolix", "--format"}), "Unknown option 'format'.");
    }
};

QTEST_GUILESS_MAIN(ArgumentsTest)
#include "arguments_test.moc"
