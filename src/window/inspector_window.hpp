// The inspector: one number in any of the six formats, everything about its
// pattern, live while typing. A window of its own (tavolix-inspector), also
// opened from the main window on the double at hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "inspector_input.hpp"
#include "kept_formats.hpp"
#include "tavolix/inspection/inspection_view.hpp"

class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace tavolix::window {

class AllFormatsTable;
class BufferWindow;
class BitGrid;
class CodesPanel;
class DataLinesPanel;
class InspectorWorker;
class ValuePanel;

class InspectorWindow : public QWidget {
    Q_OBJECT
public:
    explicit InspectorWindow(QWidget* parent = nullptr);
    ~InspectorWindow() override;

    // Shows `text` in `format`: a number, or the format's hex digits; read
    // as `reading` says until the user types.
    void inspect(const FloatFormat& format, const QString& text, InputReading reading = InputReading::any);
    void setFormat(const FloatFormat& format);
    // The many-numbers window (Window > Many numbers…), which shows its rows here.
    BufferWindow* openManyNumbers();
    // The main window's text, read as the main window reads it whatever was
    // chosen before: a binary64 rounded to nearest, ties to even, that
    // overflows to infinity. The choosers show so, and a note says why
    // until one of them is changed.
    void inspectAsMainWindow(const QString& text, InputReading reading);

    const FloatFormat& format() const { return *chosen_; }
    Rounding rounding() const;
    Overflow overflow() const;
    // The pattern shown, while a number is read.
    UInt128 bits() const { return shown_.bits; }
    // Whether every text shown is the full inspection's; `settled` is
    // emitted when the last long one arrives.
    bool isSettled() const { return waiting_.empty(); }

    QSize sizeHint() const override;

signals:
    void settled();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    QMenuBar* createMenu();
    void createNumberChoices();
    void fillFormatChooser();
    void createPages();
    QGroupBox* createBitsBox(QWidget* parent);
    void createViewTabs(QWidget* parent);
    QLayout* layOutNumberChoices();
    void connectSignals();
    void choose(QComboBox* chooser, const char* name);
    void restoreSettings();
    void saveSettings() const;

    void inputChanged();
    void formatChosen();
    void describeIfCustom();
    void customFormatEdited();
    void applyFormat();
    void refresh();
    void showInspection(const Inspection& in);
    ViewChoices viewChoices() const;
    void inspected(quint64 generation, const Inspection& in);
    void setPatternText(const QString& text, InputReading reading = InputReading::any);
    void showPattern(UInt128 bits);
    void flipBit(int bit);
    char decimalSeparator() const;

    QLineEdit* input_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* custom_ = nullptr;  // a format described by name, shown when "Custom" is chosen
    QComboBox* rounding_ = nullptr;
    QComboBox* overflow_ = nullptr;
    QLabel* reading_label_ = nullptr;
    QLabel* main_note_ = nullptr;  // the choices made for the main window's number
    QStackedWidget* pages_ = nullptr;
    QWidget* results_ = nullptr;
    QLabel* message_ = nullptr;
    BitGrid* bits_ = nullptr;
    QPushButton* nextDown_ = nullptr;
    QPushButton* nextUp_ = nullptr;
    QPushButton* negate_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ValuePanel* value_ = nullptr;
    DataLinesPanel* lines_ = nullptr;
    AllFormatsTable* table_ = nullptr;
    CodesPanel* codes_ = nullptr;
    InspectorWorker* worker_ = nullptr;
    QPointer<BufferWindow> numbers_;

    KeptFormats kept_;
    const FloatFormat* chosen_ = &kBinary64;  // a preset or one of kept_
    // Why the custom format's description names none; shown instead of the number.
    std::optional<std::string> formatError_;
    // Hex digits are a pattern of the format chosen when they were typed; a
    // format chosen later converts that pattern.
    const FloatFormat* patternFormat_ = &kBinary64;
    // How the text is read: by its look, unless the program pinned it.
    InputReading reading_ = InputReading::any;
    bool settingText_ = false;  // the program, not the user, changes the text
    std::optional<InspectorInput> typed_;
    Inspection shown_;  // of the chosen format: complete, or InspectShortTexts' while waiting
    quint64 generation_ = 0;
    bool sized_ = false;  // a size remembered, or the one it first showed at
    std::vector<const FloatFormat*> waiting_;
};

}  // namespace tavolix::window
