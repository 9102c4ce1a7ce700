#include "IEEE1.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QUrl>

#include "clickable_label.hpp"
#include "decimal_point.hpp"
#include "describe.hpp"
#include "encode.hpp"
#include "progs_line.hpp"
#include "reminder.hpp"
#include "value_text.hpp"

namespace tavolix::window {
namespace {

// Places and sizes are laid out for 96 dots per inch and scaled to the screen.
constexpr double kDesignDpi = 96.0;
constexpr int kClientWidth = 506;
constexpr int kClientHeight = 341;

const QString kExampleHint = QStringLiteral("i.e. \"3FF0123456789ABC\"");
const QString kDecimalHint = QStringLiteral("write number in decimal system");

struct Place {
    int left, top, width, height;
};

enum class FontKind { window, heading, link, code };

// The first of the families that is installed, else the first: the
// metric-compatible free fonts stand in where the classic ones are missing.
// Asking for an installed family directly spares a fallback search per font.
QString installedFamily(const QString& wanted, const QString& standIn) {
    if (QFontDatabase::hasFamily(wanted) || !QFontDatabase::hasFamily(standIn)) return wanted;
    return standIn;
}

QFont fontFor(FontKind kind, double scale) {
    const bool code = kind == FontKind::code;
    static const QString sans = installedFamily(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    static const QString mono = installedFamily(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont font(code ? mono : sans);
    font.setStyleHint(code ? QFont::TypeWriter : QFont::SansSerif);
    font.setPixelSize(qRound((kind == FontKind::heading ? 13 : 11) * scale));
    font.setBold(kind != FontKind::window);
    font.setItalic(kind == FontKind::heading);
    font.setUnderline(kind == FontKind::heading || kind == FontKind::link);
    return font;
}

void setTextColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
}

std::string bytesOf(const QString& text) { return text.toUtf8().toStdString(); }
QString textOf(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Labels size themselves to their caption, growing to the right.
void setCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    label->adjustSize();
}

}  // namespace

TForm1::TForm1(QWidget* parent, TavolixLinks links)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      links_(std::move(links)),
      clock_([] { return QDate::currentDate(); }),
      showMessageBox_([this](QMessageBox::Icon icon, const QString& caption, const QString& text) {
          QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
          box.exec();
      }),
      localeSource_([] { return QLocale::system(); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavolix v1.0 "));
    setWindowIcon(QIcon(QStringLiteral(":/tavolix/tavolix.png")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    readDecimalSeparator();
    createControls();
    connectSignals();
    FormCreate();
}

void TForm1::createControls() {
    const double scale = logicalDpiX() / kDesignDpi;
    setFont(fontFor(FontKind::window, scale));
    const auto rect = [scale](Place p) {
        return QRect(qRound(p.left * scale), qRound(p.top * scale), qRound(p.width * scale), qRound(p.height * scale));
    };
    const auto name = [](QWidget* w, const char* objectName) {
        w->setObjectName(QLatin1String(objectName));
        w->setAccessibleName(QLatin1String(objectName));
    };
    const auto label = [&](auto* l, const char* objectName, Place p, const QString& caption, const QString& hint,
                           FontKind font) {
        name(l, objectName);
        l->setGeometry(rect(p));
        if (font != FontKind::window) l->setFont(fontFor(font, scale));
        l->setToolTip(hint);
        setCaption(l, caption);
        return l;
    };
    const auto edit = [&](const char* objectName, Place p, const QString& text, const QString& hint) {
        auto* e = new QLineEdit(text, this);
        name(e, objectName);
        e->setGeometry(rect(p));
        e->setToolTip(hint);
        return e;
    };

    Label1 = label(new QLabel(this), "Label1", {16, 142, 164, 16}, QStringLiteral("...or write number in dec:"),
                   kDecimalHint, FontKind::heading);
    Label2 = label(new QLabel(this), "Label2", {19, 8, 201, 16}, QStringLiteral("write 8bytes [IEEE754 double]:"),
                   kExampleHint, FontKind::heading);
    opisIEEEhex = label(new QLabel(this), "opisIEEEhex", {204, 34, 70, 13}, QStringLiteral("opis IEEEliczby"), {},
                        FontKind::window);
    opisDEC = label(new QLabel(this), "opisDEC", {202, 145, 39, 13}, QStringLiteral("opisDEC"), {}, FontKind::window);
    opisIEEEdec =
        label(new QLabel(this), "opisIEEEdec", {204, 53, 58, 13}, QStringLiteral("opisIEEEdec"), {}, FontKind::window);
    Label3 = label(new ClickableLabel(this), "Label3", {19, 310, 111, 13}, links_.homePage,
                   QStringLiteral("click, click ;o)))"), FontKind::link);
    Label9 = label(new ClickableLabel(this), "Label9", {307, 310, 176, 13},
                   QStringLiteral("made with Qt 6 by the Tavolix team"), {}, FontKind::window);
    Label4 = label(new ClickableLabel(this), "Label4", {20, 290, 130, 13}, QStringLiteral("about IEEE754 in Wikipedia"),
                   {}, FontKind::window);
    QPalette linkPalette = Label3->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    Label3->setPalette(linkPalette);
    for (ClickableLabel* link : {Label3, Label9, Label4}) link->setCursor(Qt::PointingHandCursor);

    Edit_IEEE = edit("Edit_IEEE", {19, 32, 105, 21}, {}, kExampleHint);
    Edit_IEEE->setMaxLength(16);
    Edit_DEC = edit("Edit_DEC", {20, 164, 460, 21}, {}, kDecimalHint);
    Edit_wynikIEEEtoDEC = edit("Edit_wynikIEEEtoDEC", {36, 59, 130, 21}, QStringLiteral("Edit_wynikIEEEtoDEC"), {});
    Edit_wynikIEEEtoDECkropa =
        edit("Edit_wynikIEEEtoDECkropa", {36, 86, 130, 21}, QStringLiteral("Edit_wynikIEEEtoDECkropa"), {});
    Edit_decTOieee = edit("Edit_decTOieee", {34, 191, 130, 21}, {}, {});
    EditforPROGS = edit("EditforPROGS", {19, 245, 463, 22}, QStringLiteral(";"),
                        QStringLiteral("...you can copy it and paste direct in your assembler computer program..."));
    EditforPROGS->setFont(fontFor(FontKind::code, scale));
    Edit_db =
        edit("Edit_db", {20, 218, 47, 21}, QStringLiteral(".db"), QStringLiteral("decide about assembler command"));
    Edit_coma = edit("Edit_coma", {82, 218, 41, 21}, QStringLiteral(", "), QStringLiteral("decide about separator"));
    Edit_0x = edit("Edit_0x", {138, 218, 49, 21}, QStringLiteral("0x"), QStringLiteral("decide aboout prefix"));
    Edit_comment =
        edit("Edit_comment", {199, 218, 57, 21}, QStringLiteral(";"), QStringLiteral("decide about comment sign"));

    const QList<QWidget*> tabOrder{
        Edit_IEEE, Edit_DEC, Edit_wynikIEEEtoDEC, Edit_wynikIEEEtoDECkropa, Edit_decTOieee, EditforPROGS, Edit_db,
        Edit_coma, Edit_0x,  Edit_comment};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    setMinimumSize(1, 1);
    resize(qRound(kClientWidth * scale), qRound(kClientHeight * scale));
    move(0, 0);
}

void TForm1::connectSignals() {
    connect(Edit_IEEE, &QLineEdit::textChanged, this, &TForm1::Edit_IEEEChange);
    connect(Edit_DEC, &QLineEdit::textChanged, this, &TForm1::Edit_DECChange);
    connect(Label3, &ClickableLabel::clicked, this, &TForm1::Label3Click);
    connect(Label4, &ClickableLabel::clicked, this, &TForm1::Label4Click);
    connect(Label9, &ClickableLabel::clicked, this, &TForm1::Label9Click);
}

void TForm1::setLocaleSource(LocaleSource source) {
    localeSource_ = std::move(source);
    readDecimalSeparator();
}

void TForm1::readDecimalSeparator() { decimalSeparator_ = DecimalPointOf(localeSource_()); }

// ---- Start-up -------------------------------------------------------------

void TForm1::FormCreate() {
    HideIEEEResults();
    HideDECResults();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from the task bar is spontaneous; only the program's own
    // show counts as the window being shown.
    if (!event->spontaneous()) FormShow();
}

void TForm1::FormShow() {
    const Reminder reminder = ReminderFor(clock_());
    if (reminder == Reminder::none) return;
    showMessageBox_(reminder == Reminder::information ? QMessageBox::Information : QMessageBox::Warning,
                    links_.updatePageName, QString::fromLatin1(kReminderText));
}

void TForm1::changeEvent(QEvent* event) {
    // Only texts rendered from now on use the new separator.
    if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
    QWidget::changeEvent(event);
}

// ---- Links ----------------------------------------------------------------
// Whether a program handles the address is the desktop's business: nothing
// is reported either way.

void TForm1::Label3Click() { QDesktopServices::openUrl(QUrl(links_.homePage)); }
void TForm1::Label4Click() { QDesktopServices::openUrl(QUrl(links_.encyclopedia)); }
void TForm1::Label9Click() { QDesktopServices::openUrl(QUrl(links_.mail)); }

// ---- The two reactions ----------------------------------------------------

// Each reaction ends by emptying the other field, whose reaction then hides
// its results. That nested reaction does not empty this field in turn, so
// what the user just typed stays and is converted.
void TForm1::emptyOtherField(QLineEdit* other) {
    if (emptiedByOtherField_) return;
    const QScopedValueRollback<bool> nested(emptiedByOtherField_, true);
    other->setText(QString());  // fires the other reaction only if it held text
}

void TForm1::Edit_IEEEChange() {
    if (ParseIEEE(bytesOf(Edit_IEEE->text()), IEEEBytes)) {
        ShowIEEEResults();
    } else {
        HideIEEEResults();
    }
    emptyOtherField(Edit_DEC);
}

void TForm1::HideIEEEResults() {
    opisIEEEhex->hide();
    opisIEEEdec->hide();
    setTextColour(Edit_IEEE, Qt::red);
    Edit_wynikIEEEtoDEC->hide();
    Edit_wynikIEEEtoDECkropa->hide();
}

void TForm1::ShowIEEEResults() {
    setTextColour(Edit_IEEE, Qt::black);
    const TIEEEDescription d = DescribeIEEE(IEEEBytes, decimalSeparator_);
    IEEEValue = d.value;
    IEEEIsNumber = d.is_number;
    IEEEIsNaN = d.is_nan;
    IEEEIsInfinite = d.is_infinite;
    setCaption(opisIEEEhex, textOf(d.hex_description));
    opisIEEEhex->show();
    setCaption(opisIEEEdec, textOf(d.decimal_description));
    opisIEEEdec->show();
    // For an infinity or a NaN the value text is the class text itself.
    Edit_wynikIEEEtoDEC->setText(textOf(d.value_text));
    Edit_wynikIEEEtoDEC->show();
    // The exchanged text only when there is one: never a stale earlier value.
    std::string swapped = d.value_text;
    if (IEEEIsNumber && SwapSeparators(swapped)) {
        Edit_wynikIEEEtoDECkropa->setText(textOf(swapped));
        Edit_wynikIEEEtoDECkropa->show();
    } else {
        Edit_wynikIEEEtoDECkropa->hide();
    }
}

void TForm1::Edit_DECChange() {
    const QString text = Edit_DEC->text();
    const TDECReading reading = text.isEmpty() ? TDECReading{} : ParseDEC(UpperCaseASCII(bytesOf(text)));
    if (reading.invalid) {
        HideDECResults();  // the assembler line keeps the last accepted text's line
    } else {
        ShowDECResults(reading);
        const LinePieces pieces{bytesOf(Edit_db->text()), bytesOf(Edit_coma->text()), bytesOf(Edit_0x->text()),
                                bytesOf(Edit_comment->text())};
        EditforPROGS->setText(textOf(BuildPROGSLine(IEEEBytes, pieces, decimalSeparator_)));
    }
    emptyOtherField(Edit_IEEE);
}

void TForm1::HideDECResults() {
    opisDEC->hide();
    Edit_decTOieee->hide();
    setTextColour(Edit_DEC, Qt::red);
}

void TForm1::ShowDECResults(const TDECReading& reading) {
    setTextColour(Edit_DEC, Qt::black);
    setCaption(opisDEC, textOf(DECValueText(reading, decimalSeparator_)));
    opisDEC->show();
    IEEEBytes = EncodeIEEE(reading.value, reading.negative, reading.overflow);
    Edit_decTOieee->setText(textOf(ImageHex(IEEEBytes)));
    Edit_decTOieee->show();
}

}  // namespace tavolix::window
