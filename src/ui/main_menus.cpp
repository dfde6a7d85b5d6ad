// The File, View and Help menus, the window's keys, and the texts they show in either language.
#include "ui/main_window.h"

#include "analysis/fft_plan.h"
#include "audio/audio_devices.h"
#include "files/sound_file.h"
#include "instrument/analyzer.h"
#include "measure/octave_smoothing.h"
#include "ui/delay_controls.h"
#include "ui/form_stage.h"
#include "ui/frm_main.h"
#include "ui/input_meters.h"
#include "ui/measurements_panel.h"
#include "ui/picture_export.h"
#include "ui/picture_name.h"
#include "ui/recent_files_menu.h"
#include "ui/spectrogram_window.h"
#include "ui/traces_menu.h"
#include "ui/zoom_steps.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QWhatsThis>
#include <QtGlobal>

#include <gnu/libc-version.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#ifndef TAVO_VERSION
// Builds that do not define TAVO_VERSION show "0" as the version in the About box.
#define TAVO_VERSION "0"
#endif

namespace tavo::ui {

namespace {

// These are the Japanese names of the export types. exportPicture passes each through shown and
// compares the dialog's selected filter against those same shown strings.
const QString kPngZoom = QStringLiteral("PNG画像 (画面の倍率)");
const QString kPng2x = QStringLiteral("PNG画像 (2倍)");
const QString kSvg = QStringLiteral("SVG画像");

} // namespace

// Registers an item with its Japanese text; showTexts later writes the item's text from it in the
// current language.
void MainWindow::addText(QObject* item, const QString& japanese) {
    texts_.emplace_back(item, japanese);
}

// The Japanese text is the key: in English it is looked up in english_, and otherwise it is
// returned as it is.
QString MainWindow::shown(const QString& japanese) const {
    return language_ == Language::English ? english_.translate(japanese) : japanese;
}

// The order of the casts matters. A menu, button, label, combo box or dock is also a QWidget, so
// the last branch reaches only other widgets, and of those it sets a title only on top-level
// windows.
void MainWindow::showTexts() {
    for (const auto& [item, japanese] : texts_) {
        const QString text = shown(japanese);
        if (auto* action = qobject_cast<QAction*>(item))
            action->setText(text);
        else if (auto* menu = qobject_cast<QMenu*>(item))
            menu->setTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(item))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(item))
            label->setText(text);
        else if (auto* box = qobject_cast<QComboBox*>(item)) {
            // One line per item.
            const QStringList lines = text.split(QLatin1Char('\n'));
            // A combo box's text holds its items' texts separated by newlines, and only as many
            // items as both sides have are set. For example, three lines set only two items of a
            // two-item box.
            for (int i = 0; i < box->count() && i < lines.size(); ++i)
                box->setItemText(i, lines[i]);
        } else if (auto* dock = qobject_cast<QDockWidget*>(item)) {
            dock->setWindowTitle(text);
        } else if (auto* widget = qobject_cast<QWidget*>(item); widget && widget->isWindow())
            widget->setWindowTitle(text);
    }
    // The delay controls keep texts of their own, which are set after the window's.
    if (delay_) delay_->showTexts();
}

// Builds the File menu and the window-wide START and PAUSE keys. Every action that changes the
// analyzer runs through the form's act.
void MainWindow::buildFileMenu() {
    addText(fileMenu_, QStringLiteral("ファイル(&F)"));
    FrmMain* f = form_;

    QAction* open = fileMenu_->addAction(QString());
    addText(open, QStringLiteral("データファイルを開く(&O)…"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this,
            [f] { f->act([f] { f->analyzer().openfiledialog(); }); });
    recent_ = new RecentFilesMenu(*this, *fileMenu_);
    // followSource runs after every event the form reports as handled.
    connect(form_, &FrmMain::handled, this, &MainWindow::followSource);

    QAction* save = fileMenu_->addAction(QString());
    addText(save, QStringLiteral("フレームを保存(&S)…"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this,
            [f] { f->act([f] { f->analyzer().cmdsave_click(); }); });

    QAction* picture = fileMenu_->addAction(QString());
    addText(picture, QStringLiteral("画像を書き出す(&E)…"));
    picture->setShortcut(Qt::CTRL | Qt::Key_E);
    connect(picture, &QAction::triggered, this, &MainWindow::exportPicture);

    fileMenu_->addSeparator();
    QAction* quit = fileMenu_->addAction(QString());
    addText(quit, QStringLiteral("終了(&Q)"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // Quit closes the window rather than the application, so the window's Close event still
    // reaches the LiveControl filter that releases the sound devices.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // START and PAUSE on keys, as the buttons do.
    auto* start = new QAction(QStringLiteral("START"), this);
    start->setObjectName(QStringLiteral("keyStart"));
    start->setShortcut(Qt::Key_F5);
    connect(start, &QAction::triggered, this,
            [f] { f->act([f] { f->analyzer().cmdstart_click(); }); });
    auto* pause = new QAction(QStringLiteral("PAUSE"), this);
    pause->setObjectName(QStringLiteral("keyPause"));
    pause->setShortcut(Qt::Key_F6);
    connect(pause, &QAction::triggered, this,
            [f] { f->act([f] { f->analyzer().cmdpause_click(); }); });
    // The actions are added to the window, not to a menu, so F5 and F6 work in the window without
    // menu entries of their own.
    addAction(start);
    addAction(pause);
}

// Builds the View menu, and also creates the status-bar meters, the delay controls, the
// measurements dock and the traces menu, so these exist only after it has run.
void MainWindow::buildViewMenu() {
    addText(viewMenu_, QStringLiteral("表示(&V)"));
    // An exclusive group: showZoomChoices keeps the check on the entry of the current zoom.
    zoomGroup_ = new QActionGroup(this);
    for (const int percent : zoomSteps()) {
        QAction* a = viewMenu_->addAction(QStringLiteral("%1 %").arg(percent));
        a->setCheckable(true);
        a->setData(percent);
        zoomGroup_->addAction(a);
        // Each entry's percent becomes the zoom; for example, 150 % calls chooseZoom(1.5).
        connect(a, &QAction::triggered, this, [this, percent] { chooseZoom(percent / 100.0); });
    }
    viewMenu_->addSeparator();
    // The zoom keys step through the same zooms; Ctrl+0 goes back to the one the window
    // starts with on its screen.
    zoomIn_ = viewMenu_->addAction(QString());
    zoomIn_->setObjectName(QStringLiteral("mnuZoomIn"));
    addText(zoomIn_, QStringLiteral("拡大(&I)"));
    zoomIn_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn_, &QAction::triggered, this, [this] { stepZoom(true); });
    zoomOut_ = viewMenu_->addAction(QString());
    zoomOut_->setObjectName(QStringLiteral("mnuZoomOut"));
    addText(zoomOut_, QStringLiteral("縮小(&Z)"));
    zoomOut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut_, &QAction::triggered, this, [this] { stepZoom(false); });
    zoomReset_ = viewMenu_->addAction(QString());
    zoomReset_->setObjectName(QStringLiteral("mnuZoomReset"));
    addText(zoomReset_, QStringLiteral("標準の倍率(&R)"));
    zoomReset_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // Zero tells chooseZoom to use screenZoom, the step that fits this screen.
    connect(zoomReset_, &QAction::triggered, this, [this] { chooseZoom(0); });
    fullScreen_ = viewMenu_->addAction(QString());
    fullScreen_->setObjectName(QStringLiteral("mnuFullScreen"));
    addText(fullScreen_, QStringLiteral("全画面表示(&F)"));
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(Qt::Key_F11);
    // Out of full screen the window goes back to what it was before, maximised or not.
    connect(fullScreen_, &QAction::triggered, this,
            [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    showZoomChoices(); // ticks the entry of the start zoom
    viewMenu_->addSeparator();
    QAction* spectrogram = viewMenu_->addAction(QString());
    spectrogram->setObjectName(QStringLiteral("mnuSpectrogram"));
    addText(spectrogram, QStringLiteral("スペクトログラム(&S)"));
    connect(spectrogram, &QAction::triggered, this, &MainWindow::showSpectrogram);
    // XFER and Nyquist shown only where the coherence reaches a threshold.
    QMenu* blanking = viewMenu_->addMenu(QString());
    blanking->setObjectName(QStringLiteral("mnuCoherenceBlanking"));
    addText(blanking, QStringLiteral("XFERを表示するコヒーレンス(&C)"));
    auto* thresholds = new QActionGroup(blanking);
    for (const double t : {0.0, 0.5, 0.8, 0.9, 0.95, 0.99}) {
        // Only the 0 entry, which blanks nothing, has a text to translate. The others show the
        // threshold as a number, for example "≥ 0.95".
        QAction* item = blanking->addAction(t == 0 ? QString() : QStringLiteral("≥ %1").arg(t));
        if (t == 0) addText(item, QStringLiteral("すべて"));
        item->setCheckable(true);
        // Checking the 0 entry here is only a starting state; the aboutToShow handler checks the
        // analyzer's cohblank each time the menu opens.
        item->setChecked(t == 0);
        item->setData(t);
        thresholds->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, t] { form_->act([this, t] { form_->analyzer().setcohblank(t); }); });
    }
    connect(blanking, &QMenu::aboutToShow, this, [this, thresholds] {
        for (QAction* item : thresholds->actions())
            item->setChecked(item->data().toDouble() == form_->analyzer().cohblank);
    });
    buildSmoothingMenu();
    // InputMeters adds itself to the status bar as a permanent widget; statusBar() creates the bar
    // on its first call.
    meters_ = new InputMeters(*form_, statusBar());
    delay_ = new DelayControls(*this, *form_, statusBar());
    statusBar()->installEventFilter(this);
    measurements_ = new MeasurementsPanel(*this, *form_);
    addDockWidget(Qt::RightDockWidgetArea, measurements_);
    measurements_->hide();
    // A normal window grows with the panel beside the form and shrinks when it goes.
    const auto laidOut = [this] {
        // Records whether the panel takes room beside the form, meaning visible and docked.
        // fitToForm then runs on the next turn of the event loop, after the pending show, hide or
        // docking has been processed.
        measurementsShown_ = measurements_->isVisibleTo(this) && !measurements_->isFloating();
        QTimer::singleShot(0, this, &MainWindow::fitToForm);
    };
    connect(measurements_, &QDockWidget::visibilityChanged, this, [this, laidOut] {
        // visibilityChanged can fire without the panel's shown state changing, so the window
        // refits only when the state differs from the one recorded last.
        if (measurements_->isVisibleTo(this) != measurementsShown_) laidOut();
    });
    // Floating or docking again changes the room beside the form even though the panel stays
    // visible.
    connect(measurements_, &QDockWidget::topLevelChanged, this, laidOut);
    QAction* measurements = measurements_->toggleViewAction();
    measurements->setObjectName(QStringLiteral("mnuMeasurements"));
    addText(measurements, QStringLiteral("測定値(&M)"));
    viewMenu_->addAction(measurements);
    // Only the user's choice counts: the panel also hides when the window closes.
    connect(measurements, &QAction::triggered, this, &MainWindow::measurementsShown);
    QMenu* traces = viewMenu_->addMenu(QString());
    traces->setObjectName(QStringLiteral("mnuTraces"));
    addText(traces, QStringLiteral("基準トレース(&T)"));
    traces_ = new TracesMenu(*this, *form_, traces);
}

void MainWindow::buildSmoothingMenu() {
    // Fractional-octave smoothing of SPEC, CRSP and XFER, and whether SAVE writes it.
    QMenu* smoothing = viewMenu_->addMenu(QString());
    smoothing->setObjectName(QStringLiteral("mnuSmoothing"));
    addText(smoothing, QStringLiteral("スムージング(&O)"));
    auto* fractions = new QActionGroup(smoothing);
    // 0, meaning no smoothing, comes first, followed by each fraction OctaveSmoothing offers; a
    // fraction of 3 is labelled as 1/3 octave.
    std::vector<int> choices{0};
    for (const int b : OctaveSmoothing::kFractions) choices.push_back(b);
    for (const int b : choices) {
        QAction* item = smoothing->addAction(QString());
        addText(item, b == 0 ? QStringLiteral("なし") : QStringLiteral("1/%1 オクターブ").arg(b));
        item->setCheckable(true);
        item->setData(b);
        fractions->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, b] { form_->act([this, b] { form_->analyzer().setsmoothing(b); }); });
    }
    smoothing->addSeparator();
    QAction* save = smoothing->addAction(QString());
    save->setObjectName(QStringLiteral("mnuSaveSmoothed"));
    addText(save, QStringLiteral("SAVEもスムージングする(&S)"));
    save->setCheckable(true);
    // Because this uses toggled, the setChecked in aboutToShow writes smoothsave as well, but with
    // the analyzer's own value, so nothing changes.
    connect(save, &QAction::toggled, this, [this](bool on) { form_->analyzer().smoothsave = on; });
    // Both checks are read from the analyzer each time the menu opens, so they show its state
    // rather than the last click.
    connect(smoothing, &QMenu::aboutToShow, this, [this, fractions, save] {
        for (QAction* item : fractions->actions())
            item->setChecked(item->data().toInt() == form_->analyzer().smoothing);
        save->setChecked(form_->analyzer().smoothsave);
    });

    // The transfer function's views beyond the view buttons, on the active screen.
    for (const auto& [view, text] :
         {std::pair{"UNWRAPPED", QStringLiteral("XFERの位相を連続表示(&U)")},
          std::pair{"GROUPDELAY", QStringLiteral("XFERの群遅延(&G)")}}) {
        QAction* item = viewMenu_->addAction(QString());
        item->setObjectName(QStringLiteral("mnu%1").arg(QString::fromLatin1(view)));
        addText(item, text);
        // The view is passed to setxferview as a std::string, for example "UNWRAPPED". The entry's
        // object name is "mnu" plus the view, for example mnuUNWRAPPED.
        const std::string v = view;
        connect(item, &QAction::triggered, this,
                [this, v] { form_->act([this, v] { form_->analyzer().setxferview(v); }); });
    }
}

SpectrogramWindow& MainWindow::spectrogram() {
    // The window is built on first use and kept. showTexts then runs again so that anything the
    // new window registered appears in the current language.
    if (!spectrogram_) {
        spectrogram_ = new SpectrogramWindow(*this, *form_);
        showTexts();
    }
    return *spectrogram_;
}

void MainWindow::showSpectrogram() {
    SpectrogramWindow& window = spectrogram();
    window.show();
    window.raise();
    window.activateWindow();
    window.follow();
}

void MainWindow::buildHelpMenu() {
    addText(helpMenu_, QStringLiteral("ヘルプ(&H)"));
    // Shift+F1, then a click on a control: its help, as a right click shows it.
    QAction* whatsThis = QWhatsThis::createAction(this);
    whatsThis->setObjectName(QStringLiteral("mnuWhatsThis"));
    addText(whatsThis, QStringLiteral("これは何？(&W)"));
    helpMenu_->addAction(whatsThis);
    QMenu* languages = helpMenu_->addMenu(QString());
    addText(languages, QStringLiteral("言語"));
    languageGroup_ = new QActionGroup(this);
    for (const Language l : {Language::Japanese, Language::English}) {
        // Each language is named in itself, whatever the current one.
        QAction* a = languages->addAction(l == Language::Japanese ? QStringLiteral("日本語")
                                                                  : QStringLiteral("English"));
        a->setCheckable(true);
        // The data is the language code, which setLanguage compares to decide which entry to
        // check.
        a->setData(languageCode(l));
        languageGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, l] {
            setLanguage(l);
            // The signal is emitted after the language is applied, and only for a choice made in
            // this menu, not for the setLanguage call at the end of buildHelpMenu.
            emit languageChosen(l);
        });
    }
    QAction* aboutAction = helpMenu_->addAction(QString());
    addText(aboutAction, QStringLiteral("TAVOについて(&A)"));
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);
    // Applies the starting language now that the language group exists, so its entry gets checked.
    setLanguage(language_);
}

double MainWindow::zoom() const {
    // The stage holds the chosen zoom; the window keeps no copy of its own.
    return stage_->chosenZoom();
}

double MainWindow::screenZoom() const {
    const QScreen* s = screen();
    // The largest zoom step that fits 90 % of the available area of the window's screen; 1.0 when
    // the window has no screen.
    return s ? LayoutScale::chooseZoom(s->availableGeometry().size()) : 1.0;
}

void MainWindow::setZoom(double zoom) {
    // The stage takes the zoom first, then the window is sized to the form at that zoom, and then
    // the menu checks the new step.
    stage_->setChosenZoom(zoom);
    fitToForm();
    showZoomChoices();
}

void MainWindow::chooseZoom(double zoom) {
    setZoom(zoom > 0 ? zoom : screenZoom());
    // The signal carries the value as chosen, so 0 (use the screen's default) stays distinct from
    // an explicit step.
    emit zoomChosen(zoom);
}

void MainWindow::stepZoom(bool up) {
    // At the largest or smallest step there is no further step in that direction, and the key does
    // nothing.
    const std::optional<int> step = up ? zoomStepAbove(zoom()) : zoomStepBelow(zoom());
    if (step) chooseZoom(*step / 100.0);
}

void MainWindow::showZoomChoices() {
    // setZoom can call this before the View menu exists.
    if (!zoomGroup_) return;
    // Maximised or full screen, the window's size decides the zoom.
    const bool free = stage_->free();
    // A zoom that is not one of the steps leaves every entry unchecked.
    const int percent = zoomPercent(zoom());
    for (QAction* a : zoomGroup_->actions()) {
        a->setChecked(a->data().toInt() == percent);
        a->setEnabled(!free);
    }
    // A step key is enabled only where a further step exists in its direction.
    zoomIn_->setEnabled(!free && zoomStepAbove(zoom()));
    zoomOut_->setEnabled(!free && zoomStepBelow(zoom()));
    zoomReset_->setEnabled(!free);
    fullScreen_->setChecked(isFullScreen());
}

void MainWindow::setLanguage(Language language) {
    language_ = language;
    // Without the Japanese catalogue (qt6-translations-l10n) the toolkit stays in English.
    QCoreApplication::removeTranslator(&toolkitJapanese_);
    if (language == Language::Japanese) {
        // Loading is tried while the translator is empty; if it is still empty after loading, the
        // catalogue was not found and nothing is installed.
        if (toolkitJapanese_.isEmpty())
            (void)toolkitJapanese_.load(QStringLiteral("qtbase_ja"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (!toolkitJapanese_.isEmpty()) QCoreApplication::installTranslator(&toolkitJapanese_);
    }
    // The host gets the English catalogue in English, or nullptr in Japanese.
    form_->host().setEnglish(language == Language::English ? &english_ : nullptr);
    form_->nameControls();
    showTexts();
    // The group is null until buildHelpMenu has created it.
    if (languageGroup_)
        for (QAction* a : languageGroup_->actions())
            a->setChecked(a->data().toString() == languageCode(language));
}

namespace {
// The paths are converted before act, so the lambdas own std::string copies and do not refer to
// the caller's QStringList.
std::vector<std::string> stdPaths(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& p : paths) files.push_back(p.toStdString());
    return files;
}
} // namespace

void MainWindow::openFiles(const QStringList& paths) {
    FrmMain* f = form_;
    f->act([f, files = stdPaths(paths)] { f->analyzer().openfiles(files); });
}

void MainWindow::openStartFiles(const QStringList& paths) {
    FrmMain* f = form_;
    f->act([f, files = stdPaths(paths)] { f->analyzer().openstartfiles(files); });
}

void MainWindow::exportPicture() {
    const QString png = shown(kPngZoom) + QStringLiteral(" (*.png)");
    const QString png2 = shown(kPng2x) + QStringLiteral(" (*.png)");
    const QString svg = shown(kSvg) + QStringLiteral(" (*.svg)");
    // The dialog starts in the last folder a picture was written to, with tavo.png as the file
    // name; the three filters are joined by ;; as QFileDialog expects.
    QFileDialog dialog(this, shown(QStringLiteral("画像を書き出す")),
                       QFileInfo(pictureFolder_, QStringLiteral("tavo.png")).filePath(),
                       png + QStringLiteral(";;") + png2 + QStringLiteral(";;") + svg);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // PNG at the screen's zoom is the type selected at first.
    dialog.selectNameFilter(png);
    // A typed picture extension chooses its file type, as choosing a type renames the file
    // (the toolkit's own dialog; a desktop's native one keeps to its own ways).
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (edit && types) {
        // Typing a .svg name selects SVG, and typing a .png name while SVG is selected selects PNG
        // at the screen's zoom, not the 2x type. Other extensions change nothing.
        connect(edit, &QLineEdit::textEdited, &dialog, [&dialog, png, svg](const QString& text) {
            const QString suffix = QFileInfo(text).suffix().toLower();
            const bool isSvg = dialog.selectedNameFilter() == svg;
            if (suffix == QLatin1String("svg") && !isSvg)
                dialog.selectNameFilter(svg);
            else if (suffix == QLatin1String("png") && isSvg)
                dialog.selectNameFilter(png);
        });
        // Choosing a type rewrites the name's last three characters, so plot.png becomes plot.svg.
        // This works because both extensions have three letters.
        connect(types, &QComboBox::currentIndexChanged, &dialog, [&dialog, edit, svg] {
            const QString name = edit->text();
            const QString suffix = QFileInfo(name).suffix().toLower();
            // A name with no extension, or with some other extension, is left as it is.
            if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) return;
            const QString wanted =
                dialog.selectedNameFilter() == svg ? QStringLiteral("svg") : QStringLiteral("png");
            if (suffix != wanted) edit->setText(name.left(name.size() - 3) + wanted);
        });
    }
    // If the dialog is cancelled or no file is selected, nothing is written.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().constFirst();
    const QString filter = dialog.selectedNameFilter();
    const PictureType chosen = filter == svg    ? PictureType::Svg
                               : filter == png2 ? PictureType::Png2x
                                                : PictureType::PngZoom;
    // pictureName settles the final path, and whether the picture is SVG or PNG at which factor,
    // from the selected path and the chosen type.
    const PictureName name = pictureName(path, chosen);
    path = name.path;
    // The export function may fill in an error code; 0 adds no "Error" line to the message.
    int error = 0;
    const bool ok = name.svg ? exportScreensSvg(*form_, path, &error)
                             : exportScreensPng(*form_, path, name.factor, &error);
    if (ok) {
        // Only a folder that took a picture is offered again.
        pictureFolder_ = QFileInfo(path).absolutePath();
        emit pictureFolderChosen(pictureFolder_);
        return;
    }
    // The message gives the path, the failure text and, for a nonzero code, that code.
    QMessageBox::warning(this, shown(QStringLiteral("画像を書き出す")),
                         path + QLatin1Char('\n') +
                             shown(QStringLiteral("画像を書き出せませんでした")) +
                             (error != 0 ? QStringLiteral("\nError %1").arg(error) : QString()));
}

void MainWindow::about() {
    // Every library the program's executable needs itself, with the version it gives at run
    // time where it gives one. What those bring along in turn (zlib, HarfBuzz, … under Qt) is
    // theirs to name.
    const QStringList libraries{
        QStringLiteral("Qt %1 (Core, Gui, Widgets, Svg): LGPL-3.0-only")
            .arg(QString::fromLatin1(qVersion())),
        QStringLiteral("FFTW %1: GPL-2.0-or-later")
            .arg(QString::fromStdString(fftLibraryVersion())),
        QStringLiteral("libsndfile %1: LGPL-2.1-or-later")
            .arg(QString::fromStdString(soundLibraryVersion())),
        QStringLiteral("libpulse %1: LGPL-2.1-or-later").arg(audio::clientLibraryVersion()),
        QStringLiteral("GNU C++ library and GCC runtime: GPL-3.0-or-later WITH GCC-exception-3.1"),
        QStringLiteral("GNU C library %1: LGPL-2.1-or-later")
            .arg(QString::fromLatin1(gnu_get_libc_version())),
    };
    // Everything except the program's name and the HTML passes through shown, so the box follows
    // the current language; the version fills the translated %1.
    const QString text =
        QStringLiteral("<b>TAVO</b><br>") + shown(QStringLiteral("2チャンネルFFTアナライザ")) +
        QStringLiteral("<br>") + shown(QStringLiteral("バージョン %1")).arg(TAVO_VERSION) +
        QStringLiteral("<br><br>") +
        shown(QStringLiteral("リンクしているライブラリとそのライセンス:")) +
        // A line apiece, unbroken even at the hyphens of a license's name.
        QStringLiteral("<p style=\"white-space:nowrap\">") +
        libraries.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    // The <b> and <br> markup makes the box show the text as rich text.
    QMessageBox::about(this, shown(QStringLiteral("TAVOについて")), text);
}

} // namespace tavo::ui
