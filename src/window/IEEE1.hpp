// The main window: a hex field and a decimal field, each converted on every
// change, with their results, the pieces of the assembler line and three links.
#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>

#include "links.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/parse_dec.hpp"

class QLabel;
class QLineEdit;
class QScreen;

namespace tavolix::window {

class ClickableLabel;
class InspectorWindow;

// The main window (its name and its controls' names are the original design's).
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Seams: where today's date, the reminder box and the user's locale come
    // from. Tests replace them so that nothing depends on the real clock or
    // blocks on a modal box.
    using Clock = std::function<QDate()>;
    using MessageBoxShower = std::function<void(QMessageBox::Icon, const QString& caption, const QString& text)>;
    using LocaleSource = std::function<QLocale()>;

    explicit TForm1(QWidget* parent = nullptr, TavolixLinks links = {});

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setMessageBoxShower(MessageBoxShower shower) { showMessageBox_ = std::move(shower); }
    void setLocaleSource(LocaleSource source);

    const TIEEEBytes& ieeeBytes() const { return IEEEBytes; }
    char decimalSeparator() const { return decimalSeparator_; }

    // The eighteen controls, in the order they are created.
    QLabel* Label1;                       // heading over the decimal field
    QLabel* Label2;                       // heading over the hex field
    QLabel* opisIEEEhex;                  // the fields in hexadecimal ("opis": description)
    QLabel* opisDEC;                      // the decimal field's value as read
    QLabel* opisIEEEdec;                  // the hex field's significand times a power of two
    ClickableLabel* Label3;               // link: the home page
    ClickableLabel* Label9;               // link: the encyclopedia article on IEEE 754
    ClickableLabel* Label4;               // link: mail to the authors
    QLineEdit* Edit_IEEE;                 // input: sixteen hex digits
    QLineEdit* Edit_DEC;                  // input: a decimal number
    QLineEdit* Edit_wynikIEEEtoDEC;       // result ("wynik"): the hex field's value
    QLineEdit* Edit_wynikIEEEtoDECkropa;  // the same with ',' and '.' exchanged ("kropa": dot)
    QLineEdit* Edit_decTOieee;            // result: the decimal field's sixteen hex digits
    QLineEdit* EditforPROGS;              // result: the assembler data line for programs
    QLineEdit* Edit_db;                   // line piece: the directive
    QLineEdit* Edit_coma;                 // line piece: the separator ("coma": comma)
    QLineEdit* Edit_0x;                   // line piece: the prefix of each byte
    QLineEdit* Edit_comment;              // line piece: the comment sign

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void Edit_IEEEChange();
    void Edit_DECChange();
    void Label3Click();
    void Label4Click();
    void Label9Click();
    void openInspector();

private:
    enum class FontKind { window, heading, link, code };
    // Where a control sits and which font it has, at 96 dots per inch.
    struct DesignPlace {
        QWidget* control;
        QRect place;
        FontKind font;
    };

    static QFont fontFor(FontKind kind, double scale);
    void createControls();
    void connectSignals();
    void followScreen(QScreen* screen);
    void placeControls();
    void fitFieldWidths();
    QRect scaled(const QRect& design) const;
    void FormCreate();
    void FormShow();

    void HideIEEEResults();
    void ShowIEEEResults();
    void HideDECResults();
    void ShowDECResults(const TDECReading& reading);

    void emptyOtherField(QLineEdit* other);
    void readDecimalSeparator();

    // State shared by the two reactions: the image both fill, and what the
    // hex reaction last decoded.
    TIEEEBytes IEEEBytes{};
    double IEEEValue = 0.0;
    bool IEEEIsNumber = false;
    bool IEEEIsNaN = false;
    bool IEEEIsInfinite = false;

    std::vector<DesignPlace> design_;
    double scale_ = 1.0;
    QMetaObject::Connection screenDpi_;

    char decimalSeparator_ = '.';
    bool emptiedByOtherField_ = false;

    InspectorWindow* inspector_ = nullptr;  // a child window, made on first use

    TavolixLinks links_;
    Clock clock_;
    MessageBoxShower showMessageBox_;
    LocaleSource localeSource_;
};

}  // namespace tavolix::window
