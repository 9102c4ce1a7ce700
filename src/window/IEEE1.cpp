#include "IEEE1.hpp"

#include <algorithm>
#include <cstdint>

#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QUrl>
#include <QWindow>

#include "clickable_label.hpp"
#include "decimal_point.hpp"
#include "field_width.hpp"
#include "inspector_menu.hpp"
#include "inspector_window.hpp"
#include "reminder.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/legacy/value_text.hpp"

namespace tavolix::window {
namespace {

// Places and sizes are laid out for 96 dots per inch and scaled to the screen.
constexpr double kDesignDpi = 96.0;
constexpr int kClientWidth = 506;
constexpr int kClientHeight = 341;

const QString kExampleHint = QStringLiteral("i.e. \"3FF0123456789ABC\"");
const QString kDecimalHint = QStringLiteral("write number in decimal system");

// The first of the families that is installed, else the first: the
// metric-compatible free fonts stand in where the classic ones are missing.
// Asking for an installed family directly spares a fallback search per font.
QString installedFamily(const QString& wanted, const QString& standIn) {
    if (QFontDatabase::hasFamily(wanted) || !QFontDatabase::hasFamily(standIn)) return wanted;
    return standIn;
}

// Room kept between a widened field and a description to its right.
constexpr int kDesignGap = 6;

// What a hex field can hold: either case of the digits.
const QString kHexAlphabet = QStringLiteral("0123456789ABCDEFabcdef");
const QString kDigits = QStringLiteral("0123456789");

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

// A field the program fills shows the start of its text, as a person reads
// it: the sign, the first digit, the directive.
void setResultText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

// The longest texts the value fields can show: the longest rendering (sign,
// fifteen digits, separator, exponent) in its widest digits, with either
// separator, and the texts of the infinities and NaNs.
QStringList longestValueTexts(const QFontMetricsF& metrics) {
    constexpr std::uint64_t kSmallestNegativeSubnormal = 0x8000000000000001;
    constexpr std::uint64_t kNegativeInfinity = 0xFFF0000000000000;
    constexpr std::uint64_t kNegativeNaN = 0xFFF8000000000000;
    QStringList texts;
    for (const char separator : {'.', ','}) {
        const QString longest = textOf(DescribeIEEE(ImageFromBits(kSmallestNegativeSubnormal), separator).value_text);
        texts << WidestOfShape(longest, kDigits, metrics);
    }
    for (const std::uint64_t bits : {kNegativeInfinity, kNegativeNaN}) {
        texts << textOf(DescribeIEEE(ImageFromBits(bits), '.').value_text);
    }
    return texts;
}

}  // namespace

QFont TForm1::fontFor(FontKind kind, double scale) {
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
    const auto name = [](QWidget* w, const char* objectName) {
        w->setObjectName(QLatin1String(objectName));
        w->setAccessibleName(QLatin1String(objectName));
    };
    const auto label = [&](auto* l, const char* objectName, QRect place, const QString& caption, const QString& hint,
                           FontKind font) {
        name(l, objectName);
        design_.push_back({l, place, font});
        l->setToolTip(hint);
        l->setText(caption);
        return l;
    };
    const auto edit = [&](const char* objectName, QRect place, const QString& text, const QString& hint,
                          FontKind font = FontKind::window) {
        auto* e = new QLineEdit(text, this);
        name(e, objectName);
        design_.push_back({e, place, font});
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
                        QStringLiteral("...you can copy it and paste direct in your assembler computer program..."),
                        FontKind::code);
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
    placeControls();
    move(0, 0);
}

QRect TForm1::scaled(const QRect& design) const {
    return {qRound(design.left() * scale_), qRound(design.top() * scale_), qRound(design.width() * scale_),
            qRound(design.height() * scale_)};
}

// Fonts and places follow the screen's dots per inch: at start and whenever
// the window moves to a screen of another scale, or the scale changes.
void TForm1::placeControls() {
    scale_ = logicalDpiX() / kDesignDpi;
    setFont(fontFor(FontKind::window, scale_));
    for (const DesignPlace& d : design_) {
        if (d.font != FontKind::window) d.control->setFont(fontFor(d.font, scale_));
        d.control->setGeometry(scaled(d.place));
        if (auto* label = qobject_cast<QLabel*>(d.control)) label->adjustSize();
    }
    fitFieldWidths();
    resize(qRound(kClientWidth * scale_), qRound(kClientHeight * scale_));
}

// The places were drawn for a font whose digits are narrower than most: the
// fields that must show their longest text whole grow to the right as much as
// that text needs, and a description beside a grown field moves right only if
// it would be covered.
void TForm1::fitFieldWidths() {
    const QFontMetricsF metrics(font());
    const QStringList hexDigits{WidestOfShape(QString(16, QLatin1Char('0')), kHexAlphabet, metrics)};
    const QStringList imageDigits{WidestOfShape(QString(16, QLatin1Char('0')), kHexAlphabet.left(16), metrics)};
    const QStringList values = longestValueTexts(metrics);
    const std::pair<QLineEdit*, const QStringList*> fields[] = {
        {Edit_IEEE, &hexDigits},
        {Edit_wynikIEEEtoDEC, &values},
        {Edit_wynikIEEEtoDECkropa, &values},
        {Edit_decTOieee, &imageDigits},
    };
    const auto designOf = [this](const QWidget* control) {
        return std::find_if(design_.begin(), design_.end(), [control](const auto& d) { return d.control == control; })
            ->place;
    };
    for (const auto& [field, texts] : fields) {
        const QRect place = scaled(designOf(field));
        field->setGeometry(place);
        field->resize(qMax(place.width(), LineEditWidthFor(*field, *texts)), place.height());
    }
    for (const DesignPlace& d : design_) {
        if (!qobject_cast<QLabel*>(d.control)) continue;
        int left = scaled(d.place).left();
        for (const auto& [field, texts] : fields) {
            const QRect place = scaled(designOf(field));
            const bool sameRow = field->geometry().top() < d.control->geometry().bottom() &&
                                 d.control->geometry().top() < field->geometry().bottom();
            if (sameRow && place.left() < left)
                left = qMax(left, field->geometry().right() + 1 + qRound(kDesignGap * scale_));
        }
        d.control->move(left, d.control->y());
    }
}

void TForm1::connectSignals() {
    connect(Edit_IEEE, &QLineEdit::textChanged, this, &TForm1::Edit_IEEEChange);
    connect(Edit_DEC, &QLineEdit::textChanged, this, &TForm1::Edit_DECChange);
    connect(Label3, &ClickableLabel::clicked, this, &TForm1::Label3Click);
    connect(Label4, &ClickableLabel::clicked, this, &TForm1::Label4Click);
    connect(Label9, &ClickableLabel::clicked, this, &TForm1::Label9Click);
    for (QLineEdit* field : {Edit_IEEE, Edit_DEC, Edit_wynikIEEEtoDEC, Edit_wynikIEEEtoDECkropa, Edit_decTOieee})
        OfferInspectInContextMenu(field, [this] { openInspector(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this), &QShortcut::activated, this,
            &TForm1::openInspector);
}

void TForm1::followScreen(QScreen* screen) {
    disconnect(screenDpi_);
    if (screen == nullptr) return;
    screenDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TForm1::placeControls);
    if (!qFuzzyCompare(logicalDpiX() / kDesignDpi, scale_)) placeControls();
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
    // The native window exists from the first show on: from then, follow the
    // scale of the screen it is on.
    if (!screenDpi_) {
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::followScreen, Qt::UniqueConnection);
        followScreen(windowHandle()->screen());
    }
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
    if (event->type() == QEvent::FontChange && !design_.empty()) fitFieldWidths();
    QWidget::changeEvent(event);
}

// ---- Links ----------------------------------------------------------------
// Whether a program handles the address is the desktop's business: nothing
// is reported either way.

void TForm1::Label3Click() { QDesktopServices::openUrl(QUrl(links_.homePage)); }
void TForm1::Label4Click() { QDesktopServices::openUrl(QUrl(links_.encyclopedia)); }
void TForm1::Label9Click() { QDesktopServices::openUrl(QUrl(links_.mail)); }

// ---- The inspector ---------------------------------------------------------

// On the text typed: the decimal as typed, so that its error is shown, or
// the hex field's digits as a binary64 pattern. Only one field holds text
// (typing into one empties the other); a text the field rejected is shown
// rejected there too, never an older number.
void TForm1::openInspector() {
    // Made on first use, so that the main window starts as fast as before.
    if (inspector_ == nullptr) inspector_ = new InspectorWindow(this);
    if (!Edit_DEC->text().isEmpty()) {
        inspector_->inspectAsMainWindow(Edit_DEC->text(), InputReading::decimal);
    } else {
        inspector_->inspectAsMainWindow(Edit_IEEE->text(), InputReading::pattern);
    }
    inspector_->show();
    inspector_->raise();
    inspector_->activateWindow();
}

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
    IEEEIsNumber = d.is_number();
    IEEEIsNaN = d.is_nan();
    IEEEIsInfinite = d.is_infinite();
    setCaption(opisIEEEhex, textOf(d.hex_description));
    opisIEEEhex->show();
    setCaption(opisIEEEdec, textOf(d.decimal_description));
    opisIEEEdec->show();
    // For an infinity or a NaN the value text is the class text itself.
    setResultText(Edit_wynikIEEEtoDEC, textOf(d.value_text));
    Edit_wynikIEEEtoDEC->show();
    // The exchanged text only when there is one: never a stale earlier value.
    std::string swapped = d.value_text;
    if (IEEEIsNumber && SwapSeparators(swapped)) {
        setResultText(Edit_wynikIEEEtoDECkropa, textOf(swapped));
        Edit_wynikIEEEtoDECkropa->show();
    } else {
        Edit_wynikIEEEtoDECkropa->hide();
    }
}

void TForm1::Edit_DECChange() {
    const QString text = Edit_DEC->text();
    const TDECReading reading = text.isEmpty() ? TDECReading{} : ParseDEC(bytesOf(text));
    if (reading.invalid) {
        HideDECResults();  // the assembler line keeps the last accepted text's line
    } else {
        ShowDECResults(reading);
        const LinePieces pieces{bytesOf(Edit_db->text()), bytesOf(Edit_coma->text()), bytesOf(Edit_0x->text()),
                                bytesOf(Edit_comment->text())};
        setResultText(EditforPROGS, textOf(BuildPROGSLine(IEEEBytes, pieces, decimalSeparator_)));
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
    IEEEBytes = EncodeIEEE(reading);
    setResultText(Edit_decTOieee, textOf(ImageHex(IEEEBytes)));
    Edit_decTOieee->show();
}

}  // namespace tavolix::window
