#pragma once
// The program's top-level window: the menu bar over the analyzer's front panel. The form
// below the bar is FrmMain, unchanged; the menus only reach the engine through the same
// handlers the panel's controls use. The window is the form's size at the chosen zoom, or
// larger (maximised, full screen, dragged): then the form grows to fill it.

#include "ui/english.h"

#include <QMainWindow>
#include <QStringList>
#include <QTranslator>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace tavo::ui {

class FrmMain;
class FormStage;
class DelayControls;
class InputMeters;
class MeasurementsPanel;
class RecentFilesMenu;
class SpectrogramWindow;
class TracesMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // zoom 0 chooses the zoom from the screen the window opens on.
    explicit MainWindow(double zoom = 0, QWidget* parent = nullptr);
    ~MainWindow() override;

    FrmMain& form() { return *form_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* inputMenu() const { return inputMenu_; }
    QMenu* outputMenu() const { return outputMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* analysisMenu() const { return analysisMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }

    // Opens one or two data files as if chosen in the input file dialog (command line, drop).
    void openFiles(const QStringList& paths);
    // The same for the files named on the command line: unusable ones leave the analyzer
    // running on the generators.
    void openStartFiles(const QStringList& paths);
    // The chosen zoom of the front panel: every control re-laid out, the screens redrawn, and
    // a window in its normal state made the form's size. A maximised or full-screen window
    // keeps its size (its form shows the chosen zoom when it is normal again).
    void setZoom(double zoom);
    // The chosen zoom (the form's own zoom, form().scale(), follows a larger window).
    double zoom() const;
    // The zoom the window starts with on its screen when none was chosen.
    double screenZoom() const;
    // The language texts are shown in; the engine's own texts stay Japanese underneath.
    void setLanguage(Language language);
    Language language() const { return language_; }
    // A text given in Japanese, in the language the window shows.
    QString shown(const QString& japanese) const;
    // Where the picture export's file dialog starts.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    QString pictureFolder() const { return pictureFolder_; }
    // A menu or action whose text is given in Japanese (with an entry in the English table),
    // shown in the chosen language from the next language change on.
    void addText(QObject* item, const QString& japanese);
    // View ▸ Spectrogram: the window (made when first asked for) and showing it.
    SpectrogramWindow& spectrogram();
    void showSpectrogram();
    // View ▸ Measurements: the panel beside the form.
    MeasurementsPanel& measurements() { return *measurements_; }
    // The live input's level meters in the status bar.
    InputMeters& meters() { return *meters_; }
    // Finding and compensating ChB's delay (status bar and Input menu).
    DelayControls& delay() { return *delay_; }
    // View ▸ Reference traces.
    TracesMenu& traces() { return *traces_; }
    // File ▸ Open Recent.
    RecentFilesMenu& recentFiles() { return *recent_; }

  signals:
    // The user chose these in the menus (to be remembered between runs); zoom 0: the zoom
    // the screen gives (Ctrl+0), nothing to remember.
    void zoomChosen(double zoom);
    void languageChosen(tavo::ui::Language language);
    void pictureFolderChosen(const QString& folder);
    // "Whole recordings" was turned on or off in the Analysis menu.
    void wholeRecordingsChosen(bool on);
    // The Measurements panel was shown or hidden from the View menu.
    void measurementsShown(bool shown);
    // "Amplitude correction" was turned on or off in the Analysis menu.
    void amplitudeCorrectionChosen(bool on);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The status bar coming or going (the live strip) refits a normal window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override; // window_drop.cpp
    void dropEvent(QDropEvent* event) override;           // window_drop.cpp

  private:
    // Each menu is filled in the file named after what it holds.
    void buildFileMenu();      // main_menus.cpp
    void buildViewMenu();      // main_menus.cpp
    void buildSmoothingMenu(); // main_menus.cpp
    void buildHelpMenu();      // main_menus.cpp
    void buildAnalysisMenu();  // analysis_menu.cpp
    void buildInputMenu();     // live_menus.cpp
    void buildOutputMenu();    // live_menus.cpp

    void showTexts();
    // After every handler: the title names the source (window_title.cpp) and a new load
    // goes to the top of File ▸ Open Recent.
    void followSource();
    // The user's zoom: a step, or 0 for the screen's; applied and told (zoomChosen).
    void chooseZoom(double zoom);
    // One step up or down from the chosen zoom.
    void stepZoom(bool up);
    // The View menu's zoom entries as the chosen zoom and the window's state allow.
    void showZoomChoices();
    // A window in its normal state takes its own size: the form's at the chosen zoom, with
    // the bars and panels around it.
    void fitToForm();
    void exportPicture();
    void about();

    FrmMain* form_ = nullptr;
    FormStage* stage_ = nullptr;
    EnglishText english_;
    // The toolkit's own texts (dialog buttons, the file dialog) in Japanese, installed while
    // the window shows Japanese.
    QTranslator toolkitJapanese_;
    Language language_ = Language::Japanese;
    std::vector<std::pair<QObject*, QString>> texts_;
    SpectrogramWindow* spectrogram_ = nullptr;
    MeasurementsPanel* measurements_ = nullptr;
    InputMeters* meters_ = nullptr;
    DelayControls* delay_ = nullptr;
    TracesMenu* traces_ = nullptr;
    RecentFilesMenu* recent_ = nullptr;
    // What followSource last saw.
    QString titleSource_;
    std::vector<std::string> lastLoaded_;
    QActionGroup* zoomGroup_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* zoomReset_ = nullptr;
    QAction* fullScreen_ = nullptr;
    bool measurementsShown_ = false; // the panel as last laid out beside the form
    QActionGroup* languageGroup_ = nullptr;
    QString pictureFolder_;
    QMenu* fileMenu_ = nullptr;
    QMenu* inputMenu_ = nullptr;
    QMenu* outputMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* analysisMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
};

} // namespace tavo::ui
