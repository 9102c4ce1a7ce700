// Types, deletes, pastes and selects at random in both fields and the four
// pieces of the assembler line, checking after every step what must always
// hold. TAVOLIX_WINDOW_STEPS sets the number of steps (a long local run);
// the generator starts the same way every run, so a failure repeats.
#include <cstdlib>
#include <random>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "IEEE1.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/legacy/value_text.hpp"

using tavolix::window::TForm1;

namespace {

int stepCount() {
    const int steps = qEnvironmentVariableIntValue("TAVOLIX_WINDOW_STEPS");
    return steps > 0 ? steps : 20000;
}

std::string bytesOf(const QString& text) { return text.toUtf8().toStdString(); }
QString textOf(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }
bool isBlack(const QLineEdit* e) { return e->palette().color(QPalette::Text) == QColor(Qt::black); }

}  // namespace

class RandomTypingTest : public QObject {
    Q_OBJECT

private:
    std::mt19937 rng{20261214u};
    std::unique_ptr<TForm1> form;
    QLineEdit shadow;  // replays each step on a plain edit: what the typed field must hold
    QString expectedLine = QStringLiteral(";");
    int steps = 0;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QString randomText(const QString& alphabet, int maxLength) {
        QString text;
        for (int i = pick(maxLength + 1); i > 0; --i) text += alphabet.at(pick(int(alphabet.size())));
        return text;
    }

    // One random edit, applied to the field and to the shadow alike.
    void editAtRandom(QLineEdit* field, const QString& alphabet) {
        shadow.setMaxLength(field->maxLength());
        shadow.setText(field->text());
        const int length = int(field->text().size());
        const int start = pick(length + 1), span = pick(length - start + 1);
        field->setSelection(start, span);
        shadow.setSelection(start, span);
        field->setFocus();
        const auto both = [&](auto action) {
            action(field);
            action(&shadow);
        };
        switch (pick(6)) {
            case 0:
            case 1: {
                // Typed keys are ASCII (what the test's key mapping knows);
                // other characters arrive by pasting.
                QString typed = randomText(alphabet, 3);
                typed.removeIf([](QChar c) { return c.unicode() >= 0x80 || c == u'\t'; });
                for (const QChar c : typed) both([&](QLineEdit* e) { QTest::keyClicks(e, QString(c)); });
                break;
            }
            case 2: both([](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }); break;
            case 3: both([](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Delete); }); break;
            case 4:
                QGuiApplication::clipboard()->setText(randomText(alphabet, 20));
                both([](QLineEdit* e) { QTest::keySequence(e, QKeySequence::Paste); });
                break;
            default:
                both([](QLineEdit* e) {
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Backspace);
                });
                break;
        }
    }

    void checkHexField() {
        tavolix::TIEEEBytes image{};
        const bool accepted = tavolix::ParseIEEE(bytesOf(form->Edit_IEEE->text()), image);
        QCOMPARE(isBlack(form->Edit_IEEE), accepted);
        QCOMPARE(form->opisIEEEhex->isVisible(), accepted);
        QCOMPARE(form->opisIEEEdec->isVisible(), accepted);
        QCOMPARE(form->Edit_wynikIEEEtoDEC->isVisible(), accepted);
        if (!accepted) {
            QVERIFY(!form->Edit_wynikIEEEtoDECkropa->isVisible());
            return;
        }
        const auto d = tavolix::DescribeIEEE(image, form->decimalSeparator());
        QCOMPARE(form->opisIEEEhex->text(), textOf(d.hex_description));
        QCOMPARE(form->Edit_wynikIEEEtoDEC->text(), textOf(d.value_text));
        std::string swapped = d.value_text;
        const bool exchanged = d.is_number() && tavolix::SwapSeparators(swapped);
        QCOMPARE(form->Edit_wynikIEEEtoDECkropa->isVisible(), exchanged);
        if (exchanged) QCOMPARE(form->Edit_wynikIEEEtoDECkropa->text(), textOf(swapped));
    }

    void checkDecimalField() {
        const QString text = form->Edit_DEC->text();
        const auto r = text.isEmpty() ? tavolix::TDECReading{} : tavolix::ParseDEC(bytesOf(text));
        const bool accepted = !r.invalid;
        QCOMPARE(isBlack(form->Edit_DEC), accepted);
        QCOMPARE(form->opisDEC->isVisible(), accepted);
        QCOMPARE(form->Edit_decTOieee->isVisible(), accepted);
        if (accepted) {
            const auto image = tavolix::EncodeIEEE(r);
            QCOMPARE(form->opisDEC->text(), textOf(tavolix::DECValueText(r, form->decimalSeparator())));
            QCOMPARE(form->Edit_decTOieee->text(), textOf(tavolix::ImageHex(image)));
        }
    }

    // The line of the last accepted decimal text, with the pieces as they
    // stood when it was typed.
    void noteAcceptedDecimal() {
        const auto r = tavolix::ParseDEC(bytesOf(form->Edit_DEC->text()));
        if (form->Edit_DEC->text().isEmpty() || r.invalid) return;
        const tavolix::LinePieces pieces{bytesOf(form->Edit_db->text()), bytesOf(form->Edit_coma->text()),
                                         bytesOf(form->Edit_0x->text()), bytesOf(form->Edit_comment->text())};
        expectedLine = textOf(tavolix::BuildPROGSLine(tavolix::EncodeIEEE(r), pieces, form->decimalSeparator()));
    }

private slots:
    void initTestCase() {
        form = std::make_unique<TForm1>();
        form->setClock([] { return QDate(2013, 1, 1); });
        form->setMessageBoxShower([](QMessageBox::Icon, const QString&, const QString&) {});
        form->setLocaleSource([] { return QLocale(QLocale::Polish, QLocale::Poland); });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Connected after the window's own reaction, so it runs after it on
        // every change the field reports -- typed over with the same text too.
        connect(form->Edit_DEC, &QLineEdit::textChanged, this, [this] { noteAcceptedDecimal(); });
    }

    void invariantsHoldAfterEveryStep() {
        const QString hexAlphabet = QStringLiteral("0123456789abcdefABCDEF3FF0Gx -");
        const QString decAlphabet = QStringLiteral("0123456789.,eE+-12345x ");
        const QString pieceAlphabet = QStringLiteral(" ,;$0x.dbq\t/ñ");
        QLineEdit* pieces[] = {form->Edit_db, form->Edit_coma, form->Edit_0x, form->Edit_comment};
        for (steps = 0; steps < stepCount(); ++steps) {
            const int choice = pick(10);
            QLineEdit* field = choice < 4 ? form->Edit_IEEE : choice < 8 ? form->Edit_DEC : pieces[pick(4)];
            QLineEdit* other = field == form->Edit_IEEE ? form->Edit_DEC : form->Edit_IEEE;
            const QString before = field->text();
            const QString& alphabet = field == form->Edit_IEEE  ? hexAlphabet
                                      : field == form->Edit_DEC ? decAlphabet
                                                                : pieceAlphabet;
            editAtRandom(field, alphabet);
            QCOMPARE(field->text(), shadow.text());  // what was typed stays
            const bool changedInput = field->text() != before && (field == form->Edit_IEEE || field == form->Edit_DEC);
            if (changedInput) QVERIFY(other->text().isEmpty());
            checkHexField();
            checkDecimalField();
            QCOMPARE(form->EditforPROGS->text(), expectedLine);
            if (QTest::currentTestFailed()) {
                qWarning("failed at step %d", steps);
                return;
            }
        }
        qInfo("%d random steps", steps);
    }
};

QTEST_MAIN(RandomTypingTest)
#include "random_typing_test.moc"
