#include "ui/frm_main.h"

#include "display/screen_description.h"
#include "ui/wide_vector_state.h"

#include "help/help_text.h"
#include "ui/control_names.h"
#include "ui/fit_label.h"
#include "ui/flat_button.h"
#include "ui/lamp_push_button.h"
#include "ui/window_fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWhatsThis>

#include <algorithm>

namespace tavo::ui {

namespace {

QColor qcolour(Rgb c) {
    return {c.r, c.g, c.b};
}

constexpr Rgb kWindowBack{224, 224, 224};
constexpr Rgb kDisplayBack = colours::black;

double startZoom(double zoom) {
    if (zoom > 0) return zoom;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? LayoutScale::chooseZoom(screen->availableGeometry().size()) : 1.0;
}

QFont makeFont(const QStringList& families, int pixels) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    return f;
}

const QStringList kSerif = serifFamilies();
const QStringList kGothic = gothicFamilies();
constexpr double kCaptionPoints = 6.75;
constexpr double kReadoutPoints = 10.5;

} // namespace

FrmMain::FrmMain(double zoom, QWidget* parent)
    : QWidget(parent), scale_(startZoom(zoom)), host_(std::make_unique<QtHost>(this, scale_)) {
    setObjectName("FrmMain");
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(scale_.px(kWindowWidth), scale_.px(kWindowHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qcolour(kWindowBack));
    setPalette(pal);

    captionFont_ = makeFont(kSerif, scale_.fontPixels(kCaptionPoints));
    setFont(captionFont_);

    // The plotting areas must exist before the analyzer, which sizes them as it starts.
    picframe_ = panelWidget(this, "picframe", -1, {0, 0, 6012, 4812}, colours::blue);
    for (int s = 0; s < 2; ++s) {
        picback_[static_cast<std::size_t>(s)] =
            panelWidget(picframe_, "picback", s, {}, colours::blue);
        auto* area = new QtSurface(scale_.pixelsPerUnit(), picback_[static_cast<std::size_t>(s)]);
        name(area, "picfore", s);
        surfaces_[static_cast<std::size_t>(s)] = area;
        // On another screen's device pixels the picture starts blank: drawn anew from what
        // the last frame computed, once the event that moved the window is done.
        connect(area, &QtSurface::pictureRatioChanged, this, &FrmMain::redrawScreens,
                Qt::QueuedConnection);
    }
    analyzer_ = std::make_unique<Analyzer>(*host_, *surfaces_[0], *surfaces_[1]);

    buildScreens();
    buildStatusLabels();
    buildSearchAndScales();
    buildModes();
    buildRunControls();
    buildSettingPanels();
    buildInputPanel();

    timsmp_.setObjectName("timsmp");
    timred_.setObjectName("timred");
    timlive_.setObjectName("timlive");
    ticks_ = {TimerTick{&timsmp_, [this] { analyzer_->timsmp_timer(); }, false},
              TimerTick{&timred_, [this] { analyzer_->timred_timer(); }, false},
              TimerTick{&timlive_, [this] { analyzer_->timlive_timer(); }, false}};
    connect(&timsmp_, &QTimer::timeout, this, [this] { tick(0); });
    connect(&timred_, &QTimer::timeout, this, [this] { tick(1); });
    connect(&timlive_, &QTimer::timeout, this, [this] { tick(2); });
    timers_.emplace_back(analyzer_->panel.timsmp, &timsmp_);
    timers_.emplace_back(analyzer_->panel.timred, &timred_);
    timers_.emplace_back(analyzer_->panel.timlive, &timlive_);

    // Buttons show their keyboard focus themselves; a scroll bar with the focus gets a frame.
    auto* focusFrame = new QFocusFrame(this);
    connect(qApp, &QApplication::focusChanged, focusFrame,
            [this, focusFrame](QWidget*, QWidget* now) {
                auto* bar = qobject_cast<QScrollBar*>(now);
                focusFrame->setWidget(bar && isAncestorOf(bar) ? bar : nullptr);
            });

    // A dialog or message box opened by a handler shows over the panel as the handler has
    // left it so far (a paused run, a new source), not as it was before the handler.
    host_->setBeforeModal([this] { sync(); });

    analyzer_->load();
    sync();
    nameControls();
}

namespace {

// Whether a control shows words of its own that name it (a caption, a frame's title).
bool showsWords(const QWidget* w) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    for (const QChar c : text)
        if (c.isLetterOrNumber()) return true;
    return false;
}

} // namespace

void FrmMain::nameControls() {
    described_ = {}; // the screens' descriptions, in the new language at the next labels
    for (const auto& [object, n] : names_) {
        auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(object));
        if (!w) continue;
        const std::optional<std::string> help = helptext(analyzer_->panel, n.base, n.index);
        const QString described = help ? host_->shown(*help) : QString();
        w->setAccessibleDescription(described);
        QString name = controlName(n.base, n.index);
        if (!name.isEmpty())
            name = host_->shown(name.toStdString());
        else if (!showsWords(w))
            name = described.section(QLatin1Char('\n'), 0, 0);
        w->setAccessibleName(name);
    }
}

FrmMain::~FrmMain() {
    // The timers must not tick into a half-destroyed window.
    timsmp_.stop();
    timred_.stop();
    timlive_.stop();
}

void FrmMain::run(const Handler& handler, bool fromTimer) {
    // Handlers never interrupt one another. A modal dialog or message box opened by a handler
    // runs a nested event loop in which the timers still fire; such a tick waits.
    if (handlerRunning_) return;
    {
        handlerRunning_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{handlerRunning_};
        // Whatever the toolkit drew since the last handler must not slow the analysis.
        clearWideVectorState();
        handler();
        if (fromTimer) {
            syncControls();
            labelsShown_.ask();
        } else {
            sync();
        }
    }
    emit handled();
    if (redrawDue_) {
        redrawDue_ = false;
        run([this] { analyzer_->drawscreens(); });
    }
    // A tick that fell due meanwhile runs once now, unless the handler stopped its timer.
    for (TimerTick& t : ticks_) {
        if (!t.due) continue;
        t.due = false;
        if (t.timer->isActive()) run(t.handler, true);
    }
}

void FrmMain::tick(std::size_t t) {
    if (handlerRunning_) {
        ticks_[t].due = true;
        return;
    }
    run(ticks_[t].handler, true);
}

void FrmMain::sync() {
    syncControls();
    labelsShown_.runNow();
}

void FrmMain::syncControls() {
    for (auto& m : places_) m.push();
    for (auto& m : frames_) m.push();
    for (auto& m : buttons_) m.push();
    for (auto& m : lamps_) m.push();
    for (auto& m : bars_) m.push();
    const Panel& p = analyzer_->panel;
    for (std::size_t s = 0; s < 2; ++s) {
        surfaces_[s]->setOverlay({{{p.linetx[s], colours::magenta},
                                   {p.linety[s], colours::magenta},
                                   {p.linesx[s], colours::yellow},
                                   {p.linesy[s], colours::yellow}}},
                                 p.shforce[s]);
        surfaces_[s]->flush();
    }
    for (auto& m : timers_) m.push();
}

void FrmMain::syncLabels() {
    for (auto& m : labels_) m.push();
    keepFileStripClear();
    // Each screen tells assistive tools what it shows, as its labels do; the words are put
    // into the window's language only when they change.
    for (std::size_t s = 0; s < picback_.size(); ++s) {
        std::string described = screenDescription(analyzer_->panel, static_cast<int>(s));
        if (described == described_[s]) continue;
        picback_[s]->setAccessibleDescription(host_->shown(described));
        described_[s] = std::move(described);
    }
}

void FrmMain::keepFileStripClear() {
    // The strip's left edge lies under the right ends of the screens, where their axis labels
    // end: its lines step aside from every screen label that reaches into it.
    if (!fileStrip_ || !fileStrip_->isVisibleTo(this)) return;
    QList<QRect> areas;
    const QPoint strip = fileStrip_->pos(); // both lie in the screen block picframe
    for (QWidget* back : picback_) {
        if (!back->isVisibleTo(this)) continue;
        const QRect screen = back->geometry().translated(-strip);
        for (QLabel* l : back->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (!l->isVisibleTo(this) || l->text().isEmpty()) continue;
            const QRect r = l->geometry().translated(back->pos() - strip) & screen;
            if (r.intersects(fileStrip_->rect())) areas << r;
        }
    }
    fileStrip_->setKeepClear(areas);
}

void FrmMain::setZoom(double zoom) {
    if (zoom <= 0 || zoom == scale_.zoom()) return;
    scale_ = LayoutScale(zoom);
    setFixedSize(scale_.px(kWindowWidth), scale_.px(kWindowHeight));
    captionFont_ = makeFont(kSerif, scale_.fontPixels(kCaptionPoints));
    setFont(captionFont_);
    for (const OwnFont& f : ownFonts_)
        f.widget->setFont(makeFont(f.families, scale_.fontPixels(f.points)));
    for (const Placed& p : placed_) p.widget->setGeometry(scale_.rect(p.r));
    for (auto& m : places_) m.setScale(scale_);
    for (auto& m : labels_) m.setScale(scale_);
    host_->setScale(scale_);
    for (QtSurface* s : surfaces_) s->setPixelsPerUnit(scale_.pixelsPerUnit());
    // The pictures are drawn anew at the new pixel size from what the last frame computed.
    redrawScreens();
}

void FrmMain::redrawScreens() {
    // Inside a handler (a window resized under its message box) the screens are drawn when
    // it ends, never in the middle of it.
    if (handlerRunning_) {
        redrawDue_ = true;
        return;
    }
    run([this] { analyzer_->drawscreens(); });
}

// ---- Building blocks ---------------------------------------------------------------------

void FrmMain::place(QWidget* w, const Rect& r) {
    w->setGeometry(scale_.rect(r));
    placed_.push_back({w, r});
}

void FrmMain::setFontPoints(QWidget* w, const QStringList& families, double points) {
    w->setFont(makeFont(families, scale_.fontPixels(points)));
    ownFonts_.push_back({w, families, points});
}

void FrmMain::name(QWidget* w, const std::string& base, int index) {
    const std::string full = index < 0 ? base : base + "(" + std::to_string(index) + ")";
    w->setObjectName(QString::fromStdString(full));
    // Single controls report index 0 to the help handler.
    names_[w] = {base, index < 0 ? 0 : index};
    w->installEventFilter(this);
}

QGroupBox* FrmMain::frame(QWidget* parent, const std::string& base, int index,
                          const QString& caption, const Rect& r) {
    auto* g = new QGroupBox(caption, parent);
    name(g, base, index);
    place(g, r);
    return g;
}

QPushButton* FrmMain::button(QWidget* parent, const std::string& base, int index, const Rect& r,
                             const Button& model, Handler click, Look look) {
    // Toggles are drawn flat, filled with their back colour, which shows their state.
    QPushButton* b = look == Look::Toggle    ? new FlatButton(parent)
                     : look == Look::Latched ? new LampPushButton(parent)
                                             : new QPushButton(parent);
    name(b, base, index);
    place(b, r);
    // Tab reaches every button in the order they are built; Space or Enter presses it.
    b->setFocusPolicy(Qt::StrongFocus);
    if (look == Look::Arrow) setFontPoints(b, kGothic, kCaptionPoints);
    // A toggle tells assistive tools its state as a checked button (the mirror sets it).
    if (look == Look::Toggle) b->setCheckable(true);
    connect(b, &QPushButton::clicked, this, [this, click] { run(click); });
    buttons_.emplace_back(model, b);
    return b;
}

QWidget* FrmMain::lamp(QWidget* parent, const std::string& base, int index, const Rect& r,
                       const Lamp* model) {
    auto* w = new LampWidget(parent);
    name(w, base, index);
    place(w, r);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, qcolour(colours::lampOff));
    w->setPalette(pal);
    if (model)
        lamps_.emplace_back(*model, w);
    else
        w->hide();
    return w;
}

QLabel* FrmMain::label(QWidget* parent, const std::string& base, int index, const Label& model,
                       bool followPlace, const Rect& r, Qt::Alignment align,
                       LabelMirror::Sizing sizing) {
    // Every caption stays readable in its box: a face shrunk a little, or cut short with "…"
    // and shown whole as a tooltip.
    auto* l = new FitLabel(parent);
    name(l, base, index);
    l->setAlignment(align | Qt::AlignVCenter);
    if (!followPlace) place(l, r);
    labels_.emplace_back(model, l, scale_, followPlace, r, sizing);
    return l;
}

QScrollBar* FrmMain::bar(QWidget* parent, const std::string& base, int index, Qt::Orientation o,
                         const Rect& r, ScrollBar& model) {
    auto* b = new QScrollBar(o, parent);
    name(b, base, index);
    place(b, r);
    // Tab reaches every button in the order they are built; Space or Enter presses it.
    b->setFocusPolicy(Qt::StrongFocus);
    // A user's move goes to the model, whose change handler runs as the toolkit's would.
    connect(b, &QScrollBar::valueChanged, this,
            [this, &model](int v) { run([&model, v] { model.setValue(v); }); });
    bars_.emplace_back(model, b);
    return b;
}

QWidget* FrmMain::panelWidget(QWidget* parent, const std::string& base, int index, const Rect& r,
                              Rgb colour) {
    auto* w = new QWidget(parent);
    name(w, base, index);
    place(w, r);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, qcolour(colour));
    w->setPalette(pal);
    return w;
}

// ---- The screen block ----------------------------------------------------------------------

void FrmMain::buildScreens() {
    Panel& p = analyzer_->panel;
    using S = LabelMirror::Sizing;
    for (int s = 0; s < 2; ++s) {
        const auto u = static_cast<std::size_t>(s);
        QWidget* back = picback_[u];
        places_.emplace_back(p.picback[u], back, scale_);
        places_.emplace_back(p.picfore[u], surfaces_[u], scale_);
        label(back, "lblpv", s, p.lblpv[u], true, {}, Qt::AlignRight);
        label(back, "lblm", s, p.lblm[u], true, {}, Qt::AlignHCenter);
        label(back, "lbldim", s, p.lbldim[u], true, {}, Qt::AlignHCenter);
        label(back, "lblmv", s, p.lblmv[u], true, {}, Qt::AlignRight);
        label(back, "lblmf", s, p.lblmf[u], true, {}, Qt::AlignLeft, S::ToTextFromLeft);
        label(back, "lblmode", s, p.lblmode[u], true, {}, Qt::AlignHCenter);
        label(back, "lblf", s, p.lblf[u], true, {}, Qt::AlignRight, S::ToTextFromRight);
        label(back, "lblsearch", s, p.lblsearch[u], true, {}, Qt::AlignHCenter, S::ToTextFromLeft);
        label(back, "lbloctall", s, p.lbloctall[u], true, {}, Qt::AlignLeft, S::ToTextFromLeft);
        // Over the plotting area, beside the decade lines drawn on it; a click on one reaches
        // the area, as if the text were part of its picture.
        for (std::size_t j = 0; j < Panel::kDecadeLabels; ++j)
            label(back, "lbldecade", static_cast<int>(u * Panel::kDecadeLabels + j),
                  p.lbldecade[u][j], true, {}, Qt::AlignLeft, S::ToTextFromLeft)
                ->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void FrmMain::buildStatusLabels() {
    Panel& p = analyzer_->panel;
    using S = LabelMirror::Sizing;
    QWidget* f = picframe_;
    label(f, "lblwin", -1, p.lblwin, false, {0, 0, 1335, 255}, Qt::AlignLeft);
    label(f, "lblforce", -1, p.lblforce, false, {1440, 0, 888, 204}, Qt::AlignLeft);
    label(f, "lblerror", -1, p.lblerror, false, {3456, 0, 60, 240}, Qt::AlignLeft,
          S::ToTextFromLeft);
    // "N=1024 Normal" needs more than the design's box; the free room lies to the left.
    label(f, "lblmethod", -1, p.lblmethod, false, {4956, 0, 816, 204}, Qt::AlignLeft, S::GrowLeft);
    // The sampling readout grows with its numbers; sized to its text so nothing is cut.
    label(f, "lblrange", -1, p.lblrange, false, {120, 240, 2010, 225}, Qt::AlignLeft,
          S::ToTextFromLeft);
    label(f, "lblavg", -1, p.lblavg, false, {4584, 240, 1188, 204}, Qt::AlignLeft, S::GrowLeft);
    auto* file = static_cast<FitLabel*>(
        label(f, "lblfile", -1, p.lblfile, false, {5280, 480, 645, 4455}, Qt::AlignLeft));
    // The file information runs down a narrow strip beside the screens, in a smaller face; a
    // word wider than the strip breaks rather than running out of the window.
    file->setFit(FitLabel::Fit::Wrap);
    setFontPoints(file, kSerif, 6);
    file->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fileStrip_ = file;
    static constexpr double x[6] = {120, 600, 1680, 2520, 3240, 3840};
    static constexpr double w[6] = {492, 1092, 852, 612, 372, 732};
    for (int i = 0; i < 6; ++i)
        label(f, "lbltrig", i, p.lbltrig[static_cast<std::size_t>(i)], false,
              {x[i], 4500, w[i], 252}, Qt::AlignLeft);
}

// ---- Search, scales, modes and run control ------------------------------------------------

void FrmMain::buildSearchAndScales() {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    QGroupBox* search = frame(this, "frasearch", -1, "SEARCH", {6120, 0, 1512, 1092});
    bar(search, "hssearch", -1, Qt::Horizontal, {120, 480, 732, 264}, p.hssearch);
    bar(search, "vssearch", -1, Qt::Vertical, {360, 240, 252, 732}, p.vssearch);
    button(search, "cmdnull", 0, {360, 480, 252, 264}, p.cmdnull[0], [&a] { a.cmdnull_click(0); });
    button(
        search, "cmdseaon", -1, {960, 480, 432, 240}, p.cmdseaon, [&a] { a.cmdseaon_click(); },
        Look::Toggle);

    button(
        this, "cmdylog", -1, {7740, 120, 672, 216}, p.cmdylog, [&a] { a.cmdylog_click(); },
        Look::Toggle);
    button(
        this, "cmdgainup", -1, {7740, 340, 252, 252}, p.cmdgainup, [&a] { a.cmdgainup_click(); },
        Look::Arrow);
    button(
        this, "cmdgaindown", -1, {8004, 340, 252, 252}, p.cmdgaindown,
        [&a] { a.cmdgaindown_click(); }, Look::Arrow);
    button(
        this, "cmdxlog", -1, {7740, 680, 672, 216}, p.cmdxlog, [&a] { a.cmdxlog_click(); },
        Look::Toggle);
    button(
        this, "cmdoct", -1, {7730, 910, 495, 225}, p.cmdoct, [&a] { a.cmdoct_click(); },
        Look::Toggle);
}

void FrmMain::buildModes() {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    static constexpr double top[3] = {1080, 1680, 2280};
    static constexpr double height[3] = {600, 600, 912};
    std::array<QGroupBox*, 3> modes{};
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        modes[u] = frame(this, "framode", i, {}, {6120, top[i], 2292, height[i]});
        frames_.emplace_back(p.framode[u], modes[u]);
    }
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        button(modes[u], "cmdspec", i, {120, 240, 612, 216}, p.cmdspec[u],
               [&a, i] { a.cmdspec_click(i); });
        button(modes[u], "cmdcorr", i, {840, 240, 612, 216}, p.cmdcorr[u],
               [&a, i] { a.cmdcorr_click(i); });
        button(modes[u], "cmdtime", i, {1560, 240, 612, 216}, p.cmdtime[u],
               [&a, i] { a.cmdtime_click(i); });
    }
    QGroupBox* cross = modes[2];
    button(cross, "cmdcrsp", 2, {120, 240, 612, 216}, p.cmdcrsp, [&a] { a.cmdcrsp_click(2); });
    button(cross, "cmdcorr", 2, {840, 240, 612, 216}, p.cmdcorr[2], [&a] { a.cmdcorr_click(2); });
    button(cross, "cmdnyq", -1, {1560, 240, 612, 216}, p.cmdnyq, [&a] { a.cmdnyq_click(); });
    button(cross, "cmdxfer", -1, {120, 540, 612, 216}, p.cmdxfer, [&a] { a.cmdxfer_click(); });
    button(cross, "cmdcoh", 2, {840, 540, 612, 216}, p.cmdcoh, [&a] { a.cmdcoh_click(2); });
    button(cross, "cmdnull", 1, {1560, 540, 612, 216}, p.cmdnull[1], [&a] { a.cmdnull_click(1); });

    for (int v = 0; v < 4; ++v)
        button(this, "cmdspect", v, {6240, 3360 + 360.0 * v, 732, 252},
               p.cmdspect[static_cast<std::size_t>(v)], [&a, v] { a.cmdspect_click(v); });
}

void FrmMain::buildRunControls() {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    button(this, "cmdsecond", -1, {7440, 3300, 852, 216}, p.cmdsecond,
           [&a] { a.cmdsecond_click(); });
    lamp(this, "ledsecond", -1, {8280, 3300, 132, 132}, &p.ledsecond);
    button(
        this, "cmdstart", -1, {7440, 3600, 852, 216}, p.cmdstart, [&a] { a.cmdstart_click(); },
        Look::Latched);
    buttons_.back().checkedBy(&p.ledstart);
    lamp(this, "ledstart", -1, {8280, 3600, 132, 132}, &p.ledstart);
    button(
        this, "cmdpause", -1, {7440, 3900, 852, 216}, p.cmdpause, [&a] { a.cmdpause_click(); },
        Look::Latched);
    buttons_.back().checkedBy(&p.ledpause);
    lamp(this, "ledpause", -1, {8280, 3900, 132, 132}, &p.ledpause);
    button(this, "cmdifft", -1, {7440, 4200, 852, 204}, p.cmdifft, [&a] { a.cmdifft_click(); });
    button(this, "cmdsave", -1, {7440, 4500, 852, 204}, p.cmdsave, [&a] { a.cmdsave_click(); });

    QGroupBox* method = frame(this, "framethod", -1, {}, {6060, 4740, 2412, 612});
    button(method, "cmdmethod", 1, {120, 240, 732, 216}, p.cmdmethod[1],
           [&a] { a.cmdmethod_click(1); });
    button(method, "cmdmethod", 0, {960, 240, 732, 216}, p.cmdmethod[0],
           [&a] { a.cmdmethod_click(0); });
    button(
        method, "cmdPup", -1, {1800, 240, 252, 252}, p.cmdPup, [&a] { a.cmdPup_click(); },
        Look::Arrow);
    button(
        method, "cmdPdown", -1, {2060, 240, 252, 252}, p.cmdPdown, [&a] { a.cmdPdown_click(); },
        Look::Arrow);

    // Lamps of the design that nothing ever lights.
    lamp(this, "ledavg", -1, {0, 0, 132, 132}, nullptr);
    lamp(this, "ledsearch", -1, {0, 0, 132, 132}, nullptr);
    lamp(this, "ledtrig", -1, {0, 0, 132, 132}, nullptr);
}

// ---- Window, averaging, trigger and range panels -------------------------------------------

void FrmMain::buildSettingPanels() {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    QGroupBox* win = frame(this, "frawin", -1, "WINDOW", {0, 4920, 1692, 1332});
    static constexpr double winTop[3] = {240, 960, 600}; // RECT, HANI, FORC
    // Built top to bottom, so that Tab visits them as they stand.
    for (const int i : {0, 2, 1})
        button(win, "cmdwin", i, {120, winTop[i], 612, 240}, p.cmdwin[static_cast<std::size_t>(i)],
               [&a, i] { a.cmdwin_click(i); });
    bar(win, "hsforceleft", -1, Qt::Horizontal, {840, 480, 732, 264}, p.hsforceleft);
    bar(win, "hsforceright", -1, Qt::Horizontal, {840, 745, 732, 264}, p.hsforceright);

    QGroupBox* avg = frame(this, "fraavg", -1, "AVERAGE", {1800, 4920, 1812, 1332});
    static constexpr double avgTop[3] = {240, 600, 960};
    static constexpr double avgHeight[3] = {240, 240, 252};
    for (int i = 0; i < 3; ++i)
        button(avg, "cmdavgmode", i, {120, avgTop[i], 732, avgHeight[i]},
               p.cmdavgmode[static_cast<std::size_t>(i)], [&a, i] { a.cmdavgmode_click(i); });
    bar(avg, "hsavg", -1, Qt::Horizontal, {960, 240, 732, 276}, p.hsavg);
    button(
        avg, "cmdavgon", -1, {960, 600, 612, 240}, p.cmdavgon, [&a] { a.cmdavgon_click(); },
        Look::Toggle);
    button(avg, "cmdavgreset", -1, {960, 960, 612, 240}, p.cmdavgreset,
           [&a] { a.cmdavgreset_click(); });

    QGroupBox* trig = frame(this, "fratrig", -1, "TRIGGER", {3720, 4920, 2232, 1332});
    bar(trig, "vstrig", -1, Qt::Vertical, {360, 360, 252, 732}, p.vstrig);
    bar(trig, "hstrig", -1, Qt::Horizontal, {120, 600, 732, 252}, p.hstrig);
    button(
        trig, "cmdtridelta", -1, {360, 600, 252, 264}, p.cmdtridelta,
        [&a] { a.cmdtridelta_click(); }, Look::Arrow);
    button(trig, "cmdtrich", -1, {960, 240, 612, 240}, p.cmdtrich, [&a] { a.cmdtrich_click(); });
    button(trig, "cmdtrimode", -1, {960, 600, 612, 240}, p.cmdtrimode,
           [&a] { a.cmdtrimode_click(); });
    button(trig, "cmdtriline", -1, {960, 960, 612, 240}, p.cmdtriline,
           [&a] { a.cmdtriline_click(); });
    button(
        trig, "cmdtrion", -1, {1680, 600, 432, 240}, p.cmdtrion, [&a] { a.cmdtrion_click(); },
        Look::Toggle);

    QGroupBox* freq = frame(this, "frafreq", -1, {}, {6180, 5400, 732, 852});
    frames_.emplace_back(p.frafreq, freq);
    bar(freq, "vstrange", -1, Qt::Vertical, {240, 240, 252, 492}, p.vstrange);
    static const char* const channel[2] = {"ChA", "ChB"};
    for (int i = 0; i < 2; ++i) {
        QGroupBox* v = frame(this, "frav", i, channel[i], {6900 + 720.0 * i, 5400, 732, 852});
        bar(v, "vsvrange", i, Qt::Vertical, {240, 240, 252, 492},
            p.vsvrange[static_cast<std::size_t>(i)]);
    }
}

// ---- The input panel -----------------------------------------------------------------------

void FrmMain::buildInputPanel() {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    QGroupBox* input = frame(this, "fragenerator", -1, "Input", {8520, 0, 1692, 6252});
    for (int i = 0; i < 2; ++i) buildGenerator(input, i);
    buildFilePanel(input);
    button(input, "cmd_Source", -1, {120, 5880, 615, 255}, p.cmd_Source,
           [&a] { a.cmd_Source_click(); });
    button(input, "cmd_UNIT", -1, {957, 5880, 615, 255}, p.cmd_UNIT, [&a] { a.cmd_UNIT_click(); });
    button(input, "cmdgene", -1, {120, 5520, 612, 240}, p.cmdgene, [&a] {
        a.cmdgene_click();
    })->hide();
    button(input, "cmdfile", -1, {840, 5520, 612, 240}, p.cmdfile, [&a] {
        a.cmdfile_click();
    })->hide();
}

void FrmMain::buildGenerator(QWidget* parent, int i) {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    const auto u = static_cast<std::size_t>(i);
    QGroupBox* gene = frame(parent, "fragene", i, {}, {120, 240 + 1860.0 * i, 1452, 1740});
    frames_.emplace_back(p.fragene[u], gene);

    // The black readout display: frequency, amplitude and shape, one per line, each with
    // its buttons beside it.
    QWidget* display = panelWidget(gene, "picgene", i, {60, 240, 900, 1020}, kDisplayBack);
    for (QLabel* l :
         {label(display, "txtgf", i, p.txtgf[u], false, {0, 60, 900, 300}, Qt::AlignHCenter),
          label(display, "txtgv", i, p.txtgv[u], false, {0, 380, 900, 300}, Qt::AlignHCenter),
          label(display, "lblgsh", i, p.lblgsh[u], false, {0, 700, 900, 300}, Qt::AlignHCenter)})
        setFontPoints(l, kSerif, kReadoutPoints);
    button(
        gene, "cmdgfup", i, {990, 336, 216, 252}, p.cmdgfup[u], [&a, i] { a.cmdgfup_click(i); },
        Look::Arrow);
    button(
        gene, "cmdgfdown", i, {1206, 336, 216, 252}, p.cmdgfdown[u],
        [&a, i] { a.cmdgfdown_click(i); }, Look::Arrow);
    button(
        gene, "cmdgvup", i, {990, 656, 216, 252}, p.cmdgvup[u], [&a, i] { a.cmdgvup_click(i); },
        Look::Arrow);
    button(
        gene, "cmdgvdown", i, {1206, 656, 216, 252}, p.cmdgvdown[u],
        [&a, i] { a.cmdgvdown_click(i); }, Look::Arrow);
    button(gene, "cmdgsh", i, {990, 976, 432, 252}, p.cmdgsh[u], [&a, i] { a.cmdgsh_click(i); });
    button(
        gene, "cmdgs", i, {60, 1380, 720, 252}, p.cmdgs[u], [&a, i] { a.cmdgs_click(i); },
        Look::Toggle);
    // The power button's colour says whether the generators are the source; its lamp says
    // whether this one is on.
    buttons_.back().checkedBy(&p.ledgs[u]);
    lamp(gene, "ledgs", i, {870, 1440, 132, 132}, &p.ledgs[u]);
}

void FrmMain::buildFilePanel(QWidget* parent) {
    Panel& p = analyzer_->panel;
    Analyzer& a = *analyzer_;
    QGroupBox* file = frame(parent, "frafile", -1, {}, {120, 3960, 1452, 1575});
    frames_.emplace_back(p.frafile, file);
    QWidget* display = panelWidget(file, "picfile", -1, {60, 240, 1332, 732}, kDisplayBack);
    auto* names = static_cast<FitLabel*>(
        label(display, "lblfilename", -1, p.lblfilename, false, {0, 0, 1334, 492}, Qt::AlignLeft));
    // A long file name is cut short with "…"; the tooltip shows it whole.
    names->setFit(FitLabel::Fit::Elide);
    label(display, "lbladress", -1, p.lbladress, false, {0, 480, 1334, 252}, Qt::AlignHCenter);
    bar(file, "hsadress", -1, Qt::Horizontal, {60, 960, 1334, 276}, p.hsadress);
    button(
        file, "cmdfileselect", -1, {60, 1250, 1334, 240}, p.cmdfileselect,
        [&a] { a.cmdfileselect_click(); }, Look::Toggle);
}

// ---- Mouse help and closing -----------------------------------------------------------------

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ToolTip || type == QEvent::QueryWhatsThis || type == QEvent::WhatsThis) {
        // The control's right-click help is also its tooltip and its "What's This?" text.
        const auto it = names_.find(watched);
        if (it == names_.end()) return QWidget::eventFilter(watched, event);
        std::optional<std::string> text =
            helptext(analyzer_->panel, it->second.base, it->second.index);
        // A lamp or scroll bar without help says at least what it is.
        if (const QString name = controlName(it->second.base, it->second.index);
            !text && !name.isEmpty())
            text = name.toStdString();
        if (!text) return QWidget::eventFilter(watched, event);
        if (type == QEvent::QueryWhatsThis) {
            event->accept();
            return true;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        auto* control = qobject_cast<QWidget*>(watched);
        if (type == QEvent::ToolTip)
            QToolTip::showText(help->globalPos(), host_->shown(*text), control);
        else
            QWhatsThis::showText(help->globalPos(), host_->shown(*text), control);
        return true;
    }
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F1 shows the focused control's help as a right click does, until the next key or
        // click.
        const auto it = names_.find(watched);
        if (it != names_.end()) {
            const ControlName& n = it->second;
            run([this, &n] { analyzer_->help_mousedown(n.base, n.index, 2); });
            return true;
        }
    }
    if (type == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        names_.count(watched)) {
        run([this] { analyzer_->help_mouseup(); });
        return true;
    }
    if (type == QEvent::KeyPress) {
        // Enter presses the focused button as Space does (a push button outside a dialog
        // only knows Space).
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* b = qobject_cast<QPushButton*>(watched);
        if (b && (key == Qt::Key_Return || key == Qt::Key_Enter) && names_.count(watched)) {
            if (b->isEnabled()) b->click();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto it = names_.find(watched);
    if (it == names_.end()) return QWidget::eventFilter(watched, event);
    // A disabled or hidden control takes no mouse input, and so shows no help either.
    const auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !control->isEnabled() || !control->isVisibleTo(this))
        return QWidget::eventFilter(watched, event);
    const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (type == QEvent::MouseButtonRelease) {
        run([this] { analyzer_->help_mouseup(); });
        // A right click only asks for help; it never reaches the control's own action.
        return right;
    }
    if (!right) return QWidget::eventFilter(watched, event);
    const ControlName& n = it->second;
    run([this, &n] { analyzer_->help_mousedown(n.base, n.index, 2); });
    return true;
}

void FrmMain::closeEvent(QCloseEvent* event) {
    analyzer_->unload();
    timsmp_.stop();
    timred_.stop();
    timlive_.stop();
    event->accept();
}

} // namespace tavo::ui
