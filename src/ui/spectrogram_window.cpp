/*
 * Shows one spectrogram window fed from one of two sources. The first is the live feed, which
 * follows the analyzer's frames whenever FrmMain reports a handled one. The second is a whole-file
 * spectrogram computed in time slices behind a progress dialog. ring() and df() use the whole-file
 * result while one exists, and refresh() passes the chosen ring, the scale built from the controls
 * and the unit to the canvas. Exports encode the canvas or the ring's CSV and write it through
 * writeTarget, with failures reported in a message box.
 */
#include "ui/spectrogram_window.h"

#include "files/save_target.h"
#include "instrument/analyzer.h"
#include "instrument/loaded_recording.h"
#include "measure/spectrogram_csv.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/spectrogram_canvas.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

// A label whose text is given by addText, like the other captions of this window.
QLabel* caption(MainWindow& main, const QString& japanese, QWidget* parent) {
    auto* label = new QLabel(parent);
    main.addText(label, japanese);
    return label;
}

} // namespace

SpectrogramWindow::SpectrogramWindow(MainWindow& main, FrmMain& form)
    : QWidget(&main, Qt::Window), main_(main), form_(form) {
    setObjectName(QStringLiteral("spectrogramWindow"));
    main.addText(this, QStringLiteral("スペクトログラム"));

    signalBox_ = new QComboBox(this);
    signalBox_->setObjectName(QStringLiteral("spectrogramSignal"));
    signalBox_->addItems({QStringLiteral("ChA"), QStringLiteral("ChB"), QStringLiteral("COH")});
    axisBox_ = new QComboBox(this);
    axisBox_->setObjectName(QStringLiteral("spectrogramAxis"));
    // Two empty items are added, and addText then names them from the text passed next.
    axisBox_->addItems({QString(), QString()});
    main.addText(axisBox_, QStringLiteral("リニア\n対数"));
    topBox_ = new QSpinBox(this);
    topBox_->setObjectName(QStringLiteral("spectrogramTop"));
    // The top level runs from −200 to 200 dB and the span from 10 to 300 dB, in steps of 10.
    topBox_->setRange(-200, 200);
    topBox_->setSingleStep(10);
    topBox_->setValue(0);
    spanBox_ = new QSpinBox(this);
    spanBox_->setObjectName(QStringLiteral("spectrogramSpan"));
    spanBox_->setRange(10, 300);
    spanBox_->setSingleStep(10);
    spanBox_->setValue(100);
    wholeButton_ = new QPushButton(this);
    wholeButton_->setObjectName(QStringLiteral("spectrogramWhole"));
    main.addText(wholeButton_, QStringLiteral("ファイル全体"));
    followButton_ = new QPushButton(this);
    followButton_->setObjectName(QStringLiteral("spectrogramFollow"));
    main.addText(followButton_, QStringLiteral("フレームに追従"));
    // Following frames is enabled only while a whole-file picture is shown; refresh() keeps this
    // in step.
    followButton_->setEnabled(false);
    auto* pngButton = new QPushButton(this);
    pngButton->setObjectName(QStringLiteral("spectrogramPng"));
    main.addText(pngButton, QStringLiteral("PNGに書き出す…"));
    auto* csvButton = new QPushButton(this);
    csvButton->setObjectName(QStringLiteral("spectrogramCsv"));
    main.addText(csvButton, QStringLiteral("CSVに書き出す…"));

    kept_ = new QLabel(this);
    kept_->setObjectName(QStringLiteral("spectrogramKept"));
    // Hidden until refresh() finds the live feed holding fewer columns than usual.
    kept_->hide();

    auto* controls = new QHBoxLayout;
    controls->addWidget(signalBox_);
    controls->addWidget(axisBox_);
    controls->addWidget(caption(main, QStringLiteral("上限 (dB)"), this));
    controls->addWidget(topBox_);
    controls->addWidget(caption(main, QStringLiteral("範囲 (dB)"), this));
    controls->addWidget(spanBox_);
    controls->addWidget(kept_);
    controls->addStretch();
    controls->addWidget(wholeButton_);
    controls->addWidget(followButton_);
    controls->addWidget(pngButton);
    controls->addWidget(csvButton);

    canvas_ = new SpectrogramCanvas(this);
    canvas_->setObjectName(QStringLiteral("spectrogramCanvas"));
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("spectrogramReadout"));
    readout_->setMinimumHeight(readout_->fontMetrics().height());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(canvas_, 1);
    layout->addWidget(readout_);
    resize(900, 420);

    connect(canvas_, &SpectrogramCanvas::readoutChanged, readout_, &QLabel::setText);
    for (QComboBox* box : {signalBox_, axisBox_})
        connect(box, &QComboBox::currentIndexChanged, this, &SpectrogramWindow::settingsChanged);
    for (QSpinBox* box : {topBox_, spanBox_})
        connect(box, &QSpinBox::valueChanged, this, &SpectrogramWindow::settingsChanged);
    connect(wholeButton_, &QPushButton::clicked, this, [this] { drawWholeFile(); });
    connect(followButton_, &QPushButton::clicked, this, &SpectrogramWindow::followFrames);
    connect(pngButton, &QPushButton::clicked, this, &SpectrogramWindow::chooseExportPng);
    connect(csvButton, &QPushButton::clicked, this, &SpectrogramWindow::chooseExportCsv);
    // Every frame FrmMain has handled reaches follow().
    connect(&form_, &FrmMain::handled, this, &SpectrogramWindow::follow);
    refresh();
}

SpectrogramWindow::~SpectrogramWindow() = default;

SpectrogramSignal SpectrogramWindow::signal() const {
    // The cast relies on the combo's items being in the enum's order.
    return static_cast<SpectrogramSignal>(signalBox_->currentIndex());
}

SpectrogramScale SpectrogramWindow::scale() const {
    // Index 1 of the axis combo selects the logarithmic axis; the COH signal switches the scale to
    // coherence.
    return {axisBox_->currentIndex() == 1, static_cast<double>(topBox_->value()),
            static_cast<double>(spanBox_->value()), signal() == SpectrogramSignal::Coherence};
}

const SpectrogramRing& SpectrogramWindow::ring() const {
    // The whole-file result takes precedence while it exists; followFrames() drops it.
    return recording_ ? recording_->columns() : feed_.ring();
}

double SpectrogramWindow::df() const {
    return recording_ ? recording_->df() : feed_.df();
}

void SpectrogramWindow::refresh() {
    wholeButton_->setEnabled(recordingLoaded(form_.analyzer()));
    followButton_->setEnabled(recording_ != nullptr);
    const SpectrogramRing& kept = feed_.ring();
    // Shown only for the live feed with a known line count, when its ring holds fewer than
    // kColumns. For example, 52,400,000 bytes show as 52 MB.
    const bool fewer =
        !recording_ && feed_.nline() >= 0 && kept.capacity() < SpectrogramFeed::kColumns;
    if (fewer)
        kept_->setText(main_.shown(QStringLiteral("最新の%1列を保持 (%2 MB)"))
                           .arg(kept.capacity())
                           .arg(static_cast<double>(kept.bytes()) / 1e6, 0, 'f', 0));
    kept_->setVisible(fewer);
    canvas_->showColumns(ring(), df(), scale(),
                         QString::fromStdString(spectraUnit(form_.analyzer())));
}

void SpectrogramWindow::follow() {
    // A hidden window ignores frames, so they never reach the live feed.
    if (!isVisible()) return;
    if (!recording_) feed_.follow(form_.analyzer());
    refresh();
}

void SpectrogramWindow::settingsChanged() {
    if (recording_ && signal() != feed_.signal()) {
        // A whole recording's columns hold one signal: draw it anew for the other.
        feed_.setSignal(signal());
        drawWholeFile();
        return;
    }
    // For the live feed a signal change just switches the feed and redraws.
    feed_.setSignal(signal());
    refresh();
}

void SpectrogramWindow::followFrames() {
    // While a recording was shown, follow() fed no frames, so the live picture resumes from what
    // the feed held before.
    recording_.reset();
    refresh();
}

bool SpectrogramWindow::drawWholeFile() {
    Analyzer& a = form_.analyzer();
    // The picture's width in pixels is passed along. A null result, as without a loaded recording,
    // only refreshes.
    auto recording = loadedRecordingSpectrogram(a, signal(), canvas_->pictureSize().width());
    if (!recording) {
        refresh();
        return false;
    }
    QProgressDialog progress(main_.shown(QStringLiteral("ファイル全体のスペクトログラム")),
                             main_.shown(QStringLiteral("中止")), 0, 1000, this);
    // Application-modal, and shown only when the work lasts longer than 300 ms.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(300);
    QElapsedTimer clock;
    bool ok = true;
    // Each outer pass runs steps of 8 for about 30 ms and then updates the progress from a 0–1
    // fraction scaled to 0–1000 (0.25 shows 250). It then processes events so the cancel button
    // can be seen.
    while (!recording->done()) {
        clock.start();
        // Slices of about 30 ms keep the window answering; the dialog shows how far it is.
        while (!recording->done() && clock.elapsed() < 30)
            if (!(ok = recording->step(8))) break;
        if (!ok) break;
        progress.setValue(static_cast<int>(recording->progress() * 1000));
        QCoreApplication::processEvents();
        // Canceling drops the partial result; any earlier recording_ stays shown.
        if (progress.wasCanceled()) {
            refresh();
            return false;
        }
    }
    progress.reset();
    if (!ok) {
        // The recording could not be read on: the engine tells why as it does for playback.
        form_.act([&a] { a.filefault(); });
        refresh();
        return false;
    }
    // recording_ is replaced only after a complete, successful run.
    recording_ = std::move(recording);
    refresh();
    return true;
}

void SpectrogramWindow::failed(const QString& path, int code) {
    QString text = path;
    // With code 0 the message shows the path alone.
    if (code != 0) text += QStringLiteral("\nError %1").arg(code);
    QMessageBox::warning(this, main_.shown(QStringLiteral("スペクトログラム")), text);
}

bool SpectrogramWindow::exportPng(const QString& path, QSize size) {
    // An empty size exports at the canvas's current size.
    const QImage image = canvas_->render(size.isEmpty() ? canvas_->size() : size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    int code = 0;
    // The PNG is encoded in memory first. If the buffer or the encoding fails, writeTarget is
    // never called and code stays 0.
    const bool written =
        buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
        writeTarget(QFile::encodeName(path).toStdString(),
                    std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    [&code](int c) {
                        // Keeps the error code writeTarget reports so failed() can show it.
                        code = c;
                        return false;
                    });
    if (!written) failed(path, code);
    return written;
}

bool SpectrogramWindow::exportCsv(const QString& path) {
    // The CSV comes from whichever ring is shown, the whole file or the live feed.
    const std::string text = spectrogramCsv(ring(), signal(), spectraUnit(form_.analyzer()), df());
    int code = 0;
    const bool written = writeTarget(QFile::encodeName(path).toStdString(), text, [&code](int c) {
        code = c;
        return false;
    });
    if (!written) failed(path, code);
    return written;
}

void SpectrogramWindow::chooseExportPng() {
    const QSize shown = canvas_->size();
    bool ok = false;
    const QString size =
        QInputDialog::getText(this, main_.shown(QStringLiteral("PNGに書き出す…")),
                              main_.shown(QStringLiteral("大きさ (幅x高さ)")), QLineEdit::Normal,
                              QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height()), &ok);
    if (!ok) return;
    // For example, "1200 x 600" splits into "1200 " and " 600", which trim to 1200 and 600. Text
    // without exactly one lowercase x, or non-numbers, gives 0 and is rejected below.
    const QStringList parts = size.split(QLatin1Char('x'));
    const int w = parts.size() == 2 ? parts[0].trimmed().toInt() : 0;
    const int h = parts.size() == 2 ? parts[1].trimmed().toInt() : 0;
    // Accepted sizes run from 240×120 up to 16384×16384.
    if (w < 240 || h < 120 || w > 16384 || h > 16384) {
        QMessageBox::warning(this, main_.shown(QStringLiteral("不適当な値")),
                             main_.shown(QStringLiteral("大きさは240x120から16384x16384までです")));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, main_.shown(QStringLiteral("PNGに書き出す…")),
        main_.pictureFolder() + QStringLiteral("/spectrogram.png"), QStringLiteral("PNG (*.png)"));
    // A canceled file dialog returns an empty path, and nothing is written.
    if (!path.isEmpty()) exportPng(path, {w, h});
}

void SpectrogramWindow::chooseExportCsv() {
    const QString path = QFileDialog::getSaveFileName(
        this, main_.shown(QStringLiteral("CSVに書き出す…")),
        main_.pictureFolder() + QStringLiteral("/spectrogram.csv"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) exportCsv(path);
}

} // namespace tavo::ui
