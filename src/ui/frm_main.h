#pragma once
// The analyzer window: the front panel over the engine. It builds every control at its layout
// place, forwards each user action to exactly one engine handler and then mirrors the panel
// model back into the widgets.

#include "instrument/analyzer.h"
#include "ui/context_menu_blocker.h"
#include "ui/layout_scale.h"
#include "ui/panel_mirror.h"
#include "ui/qt_host.h"
#include "ui/qt_surface.h"
#include "ui/refresh_pacer.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QGroupBox;

namespace tavo::ui {

class FitLabel;

class FrmMain : public QWidget {
    Q_OBJECT
  public:
    // zoom 0 chooses the zoom from the screen the window opens on.
    explicit FrmMain(double zoom = 0, QWidget* parent = nullptr);
    ~FrmMain() override;

    Analyzer& analyzer() { return *analyzer_; }
    QtHost& host() { return *host_; }
    const LayoutScale& scale() const { return scale_; }
    QtSurface& surface(int s) { return *surfaces_[static_cast<std::size_t>(s)]; }

    // Pushes the panel model into the widgets (signals blocked), re-times the timers and
    // repaints the plotting areas that were drawn on.
    void sync();
    // Gives every control its name and description for assistive tools, in the current
    // language: a control without words of its own is named by the table or its help text.
    void nameControls();
    // The labels as a timer tick leaves them: pushed at most once per display refresh (the
    // pictures are shown no more often), always in their last state.
    RefreshPacer& labelPacer() { return labelsShown_; }
    // Runs an engine handler for an action from outside the panel (menu, key, dropped files,
    // the sound card),
    // then mirrors the result, as a control's own action is run.
    void act(const std::function<void()>& handler) { run(handler); }
    // Lays every control, font and plotting area out again at another zoom and redraws the
    // screens; the analyzer and everything it holds stay as they are.
    void setZoom(double zoom);
    // Draws the screens anew from what the last frame computed (their pictures were
    // re-created); inside a running handler, once it has ended.
    void redrawScreens();

  signals:
    // A handler ran (a control, a menu, a timer tick) and the panel shows its result: views
    // beside the form look whether the analyzer analyzed a frame.
    void handled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Latched: a push button whose lamp shows its state (START, PAUSE).
    enum class Look { Plain, Toggle, Arrow, Latched };
    using Handler = std::function<void()>;

    void buildScreens();
    void buildStatusLabels();
    void buildSearchAndScales();
    void buildModes();
    void buildRunControls();
    void buildSettingPanels();
    void buildInputPanel();
    void buildGenerator(QWidget* parent, int i);
    void buildFilePanel(QWidget* parent);

    // Registers a control under its name (base, or base(index) for an array member): its
    // objectName, and the name the right-click help receives.
    void name(QWidget* w, const std::string& base, int index = -1);
    QGroupBox* frame(QWidget* parent, const std::string& base, int index, const QString& caption,
                     const Rect& r);
    QPushButton* button(QWidget* parent, const std::string& base, int index, const Rect& r,
                        const Button& model, Handler click, Look look = Look::Plain);
    QWidget* lamp(QWidget* parent, const std::string& base, int index, const Rect& r,
                  const Lamp* model);
    QLabel* label(QWidget* parent, const std::string& base, int index, const Label& model,
                  bool followPlace, const Rect& r, Qt::Alignment align,
                  LabelMirror::Sizing sizing = LabelMirror::Sizing::Fixed);
    QScrollBar* bar(QWidget* parent, const std::string& base, int index, Qt::Orientation o,
                    const Rect& r, ScrollBar& model);
    QWidget* panelWidget(QWidget* parent, const std::string& base, int index, const Rect& r,
                         Rgb colour);
    // Tells the file information strip where the screens' labels lie over it.
    void keepFileStripClear();
    // Sets a control's geometry at the current zoom and keeps its layout place for a new zoom.
    void place(QWidget* w, const Rect& r);
    // Gives a control its own face at a design size in points, kept for a new zoom.
    void setFontPoints(QWidget* w, const QStringList& families, double points);
    // Everything but the labels: the controls a user acts on, the timers, the screens.
    void syncControls();
    // The labels' captions and places, and the file strip kept clear of them.
    void syncLabels();
    // Runs one engine handler, then mirrors the result: all of it for a user action; for a
    // timer tick the labels at most once per display refresh.
    void run(const Handler& handler, bool fromTimer = false);
    // One tick of timer t (0 timsmp, 1 timred, 2 timlive).
    void tick(std::size_t t);
    bool handlerRunning_ = false;
    bool redrawDue_ = false; // the screens are to be drawn anew when the handler ends

    struct TimerTick {
        QTimer* timer = nullptr;
        Handler handler;
        bool due = false; // fell due while a handler was running
    };

    struct ControlName {
        std::string base;
        int index;
    };

    LayoutScale scale_;
    std::unique_ptr<QtHost> host_;
    std::array<QtSurface*, 2> surfaces_{};
    std::unique_ptr<Analyzer> analyzer_;

    QWidget* picframe_ = nullptr;
    FitLabel* fileStrip_ = nullptr;
    std::array<QWidget*, 2> picback_{};
    // What each screen's accessible description last said, before translation.
    std::array<std::string, 2> described_;
    QTimer timsmp_{this}, timred_{this};
    std::array<TimerTick, 3> ticks_;
    ContextMenuBlocker noContextMenus_{this};
    QTimer timlive_{this};
    QFont captionFont_;

    std::unordered_map<const QObject*, ControlName> names_;
    std::vector<PlaceMirror> places_;
    std::vector<FrameMirror> frames_;
    std::vector<ButtonMirror> buttons_;
    std::vector<LampMirror> lamps_;
    std::vector<LabelMirror> labels_;
    std::vector<BarMirror> bars_;
    std::vector<TimerMirror> timers_;
    struct Placed {
        QWidget* widget;
        Rect r;
    };
    std::vector<Placed> placed_;
    struct OwnFont {
        QWidget* widget;
        QStringList families;
        double points;
    };
    std::vector<OwnFont> ownFonts_;
    // Last, so that it goes first: its work uses the mirrors above.
    RefreshPacer labelsShown_{this, [this] { syncLabels(); }};
};

} // namespace tavo::ui
