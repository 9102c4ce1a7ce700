// The many-numbers window's first rows: a 4 MB binary32 file (a million
// values) opened and its first screenful of rows asked for, as the view
// asks when it first paints. Offscreen (QT_QPA_PLATFORM=offscreen).
//   model   the file mapped, its model set up and the rows' texts worked out
//   window  the same through the whole window (BufferWindow::openFile: the
//           tensor-file check, the choices read, the summary's pass started
//           on its thread), up to the first rows' texts; and again in a
//           window still summing up the last file, whose pass stops first
// The target is 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "buffer_source.hpp"
#include "buffer_table_model.hpp"
#include "buffer_window.hpp"

namespace {

using tavolix::window::BufferSource;
using tavolix::window::BufferTableModel;
using tavolix::window::BufferWindow;

constexpr int kValues = 1 << 20;  // 4 MB of binary32
constexpr int kScreenRows = 40;   // a tall window's rows

QString& FilePath() {
    static QString path;
    return path;
}

// The rows' texts as the view paints them: every cell of the first screen.
void AskFirstRows(const BufferTableModel& model) {
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

void BM_FirstRowsModel(benchmark::State& state) {
    for (auto _ : state) {
        QString error;
        const std::unique_ptr<BufferSource> source = BufferSource::Open(FilePath(), error);
        BufferTableModel model;
        tavolix::window::ElementView view;
        view.bytes = source->bytes();
        view.type.format = tavolix::kBinary32;
        view.options.element_bits = 32;
        model.showElements(view);
        AskFirstRows(model);
    }
}
BENCHMARK(BM_FirstRowsModel)->Unit(benchmark::kMicrosecond);

// A window of its own each time, as a person opens one file in it: no
// pass of an earlier file to stop first.
void BM_FirstRowsWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<BufferWindow>();
        state.ResumeTiming();
        window->openFile(FilePath());
        AskFirstRows(*window->model());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRowsWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Another file opened in a window busy with the summary of the last one.
void BM_FirstRowsWindowReopened(benchmark::State& state) {
    BufferWindow window;
    for (auto _ : state) {
        window.openFile(FilePath());
        AskFirstRows(*window.model());
    }
}
BENCHMARK(BM_FirstRowsWindowReopened)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    FilePath() = dir.filePath(QStringLiteral("million.f32"));
    std::vector<float> values(kValues);
    for (int i = 0; i < kValues; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(i) / 7.0f - 1000.0f;
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(values.data()), static_cast<qint64>(values.size() * sizeof(float))) !=
            static_cast<qint64>(values.size() * sizeof(float)))
        return 1;
    file.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
