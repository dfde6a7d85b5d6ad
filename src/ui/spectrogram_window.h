#pragma once
// View ▸ Spectrogram: a resizable window beside the form showing how the spectrum changes over
// time. It follows the analyzer's frames (live input, file playback, generators) or shows a
// whole recording at its width, and exports PNG and CSV. Its columns come from the engine's
// SpectrogramFeed and RecordingSpectrogram; this window only shows them.

#include "instrument/spectrogram_feed.h"
#include "measure/recording_spectrogram.h"
#include "measure/spectrogram_picture.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QProgressDialog;
class QPushButton;
class QSpinBox;

namespace tavo::ui {

class FrmMain;
class MainWindow;
class SpectrogramCanvas;

class SpectrogramWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SpectrogramWindow(MainWindow& main, FrmMain& form);
    ~SpectrogramWindow() override;

    // Takes the analyzer's newest frame when following (called after every handler).
    void follow();
    // Draws the whole loaded recording at the picture's width; the progress dialog can stop it.
    // False when no recording is loaded or it could not be read.
    bool drawWholeFile();
    // Back to following the analyzer's frames.
    void followFrames();
    bool showingWholeFile() const { return recording_ != nullptr; }

    // The columns shown now (the feed's ring or the whole recording's).
    const SpectrogramRing& ring() const;
    double df() const;
    SpectrogramCanvas& canvas() { return *canvas_; }
    SpectrogramScale scale() const;
    SpectrogramSignal signal() const;

    // Exports: the canvas as PNG at size (empty size: the window's), the columns as CSV;
    // false (with a message) when writing failed.
    bool exportPng(const QString& path, QSize size = {});
    bool exportCsv(const QString& path);

  private:
    void settingsChanged();
    void chooseExportPng();
    void chooseExportCsv();
    void refresh();
    void failed(const QString& path, int code);

    MainWindow& main_;
    FrmMain& form_;
    SpectrogramFeed feed_;
    std::unique_ptr<RecordingSpectrogram> recording_;
    SpectrogramCanvas* canvas_ = nullptr;
    QComboBox* signalBox_ = nullptr;
    QComboBox* axisBox_ = nullptr;
    QSpinBox* topBox_ = nullptr;
    QSpinBox* spanBox_ = nullptr;
    QPushButton* wholeButton_ = nullptr;
    QPushButton* followButton_ = nullptr;
    QLabel* readout_ = nullptr;
    // Says how many columns the feed keeps when a long frame's columns keep it below its most.
    QLabel* kept_ = nullptr;
};

} // namespace tavo::ui
