// "Many numbers": a view of a whole buffer -- a raw file read as any
// format, or a tensor of an npy, safetensors or GGUF file -- a row an
// element, with a filter, the buffer's summary and a way into the inspector
// from any row. Opened from the inspector's menu, or by
// tavolix-inspector --buffer FILE.
#pragma once

#include <memory>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "buffer_source.hpp"
#include "buffer_table_model.hpp"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTableView;
class QTreeWidget;

namespace tavolix::window {

class BufferMetadataPanel;
class BufferQuantizePanel;
class BufferSummaryPanel;
class BufferWorker;
class InspectorWindow;

class BufferWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit BufferWindow(QWidget* parent = nullptr);
    ~BufferWindow() override;

    // Shows the file: its tensors to choose from, or its bytes in the format chosen.
    bool openFile(const QString& path);
    // Shows the bytes of a dump pasted as text (hex, xxd, hexdump, od, GDB,
    // a C array, a Python literal), read as the engine reads dumps.
    void pasteDump(const QString& text);
    // Double-click and Enter on a row show it here; without one, the window
    // opens an inspector of its own.
    void setInspector(InspectorWindow* inspector);
    InspectorWindow* inspector() const;
    void inspectRow(int row);

    BufferTableModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    // Whether the filter's rows and the summary are all in.
    bool isSettled() const;

    QSize sizeHint() const override;

signals:
    // After every change of the rows shown and whenever a pass ends.
    void settled();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createChoices();
    void createViews();
    void fillFormatChooser();
    QWidget* layOutChoices();
    void connectSignals();
    void restoreSettings();
    void saveSettings() const;

    void openChosenFile();
    void showSource(std::unique_ptr<BufferSource> source, const QString& described);
    void tensorChosen();
    void apply();
    void showMessage(const QString& text);
    void startFilter(const FilteredElements& filtered);
    void startSummary(const ElementView& view);
    void startQuantize();
    void fitColumns();
    void showCounts();
    void scrollToElement(std::uint64_t index);
    std::optional<std::uint64_t> number(QLineEdit* field, bool& bad) const;

    std::unique_ptr<BufferSource> source_;
    QPointer<InspectorWindow> inspector_;
    BufferTableModel* model_ = nullptr;
    BufferWorker* filter_worker_ = nullptr;
    BufferWorker* summary_worker_ = nullptr;
    BufferWorker* quantize_worker_ = nullptr;

    QAction* open_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* exact_action_ = nullptr;
    QLabel* file_label_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* custom_ = nullptr;
    QComboBox* order_ = nullptr;
    QComboBox* nibbles_ = nullptr;
    QLineEdit* offset_ = nullptr;
    QLineEdit* stride_ = nullptr;
    QLineEdit* count_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLineEdit* range_ = nullptr;
    QCheckBox* exact_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* tensor_box_ = nullptr;  // the list under its caption
    QTreeWidget* tensors_ = nullptr;
    QLabel* message_ = nullptr;
    QTableView* table_ = nullptr;
    QTabWidget* side_ = nullptr;
    BufferSummaryPanel* summary_ = nullptr;
    BufferMetadataPanel* metadata_ = nullptr;  // a tab of its own, shown for a file that has any
    BufferQuantizePanel* quantize_ = nullptr;
    QLabel* counts_ = nullptr;
    QProgressBar* filter_progress_ = nullptr;

    // The format shown, for the summary's texts and the inspector.
    FloatFormat shown_format_ = kBinary32;
    // The floats shown, for the passes over all of them; none for other types.
    std::optional<ElementView> floats_;
    bool setting_ = false;  // the program, not the user, sets the choices
};

}  // namespace tavolix::window
