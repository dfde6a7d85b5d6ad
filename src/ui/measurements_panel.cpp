#include "ui/measurements_panel.h"

#include "core/analyzer.h"
#include "live/audio_input.h"
#include "measure/input_meter.h"
#include "measure/readings_text.h"
#include "ui/calibration_dialog.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace tavo::ui {

namespace {

QString shownValue(MainWindow& main, const ReadingText& t) {
    if (!t.number) return main.shown(QStringLiteral("測定不能"));
    QString text = QString::fromStdString(*t.number);
    if (!t.unit.empty()) text += QLatin1Char(' ') + QString::fromStdString(t.unit);
    return text;
}

QStringList textsOf(const std::vector<QLabel*>& labels) {
    QStringList texts;
    for (const QLabel* l : labels) texts << l->text();
    return texts;
}

QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest reading, so the panel keeps its width as numbers change.
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000 samples")));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

MeasurementsPanel::MeasurementsPanel(MainWindow& main, FrmMain& form)
    : QDockWidget(&main), main_(main), form_(form) {
    setObjectName(QStringLiteral("measurementsPanel"));
    main.addText(this, QStringLiteral("測定値"));
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel(QStringLiteral("ChA"), body), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("ChB"), body), 0, 2, Qt::AlignRight);
    // The rows: each reading's name once, at the first of its units.
    int row = 1;
    auto addRows = [&](const std::vector<ReadingText>& texts, std::vector<QLabel*>* values,
                       bool perChannel) {
        std::string previous;
        for (const ReadingText& t : texts) {
            if (t.name != previous) {
                auto* name = new QLabel(body);
                main.addText(name, QString::fromStdString(t.name));
                definitions_.emplace_back(name, QString::fromUtf8(readingDefinition(t.name)));
                grid->addWidget(name, row, 0);
                previous = t.name;
            }
            for (int ch = 0; ch < (perChannel ? 2 : 1); ++ch) {
                QLabel* value = valueLabel(body);
                grid->addWidget(value, row, ch + 1, 1, perChannel ? 1 : 2);
                values[ch].push_back(value);
            }
            ++row;
        }
    };
    addRows(channelTexts({}), channelValues_, true);
    addRows(pairTexts({}, 1), &pairValues_, false);
    addRows(fullScaleTexts({}, 0), fullScaleValues_, true);
    addRows(calibratedTexts({}, {}), calibratedValues_, true);
    auto* calibration = new QPushButton(body);
    calibration->setObjectName(QStringLiteral("calibrate"));
    main.addText(calibration, QStringLiteral("校正…"));
    connect(calibration, &QPushButton::clicked, this, &MeasurementsPanel::calibrate);
    grid->addWidget(calibration, row++, 0, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(row, 1);
    setWidget(body);
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (form_.analyzer().framecount != shownFrame_) refresh();
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            refresh();
            poll_.start();
            if (!isFloating()) QTimer::singleShot(0, this, [this] { makeRoom(); });
        } else {
            poll_.stop();
        }
    });
}

void MeasurementsPanel::makeRoom() {
    // The form keeps its size: the window widens by the panel where the screen has the room,
    // and the panel stands as a window of its own beside it where not.
    const QScreen* screen = main_.screen();
    const int wanted = form_.width() + sizeHint().width();
    if (!screen || wanted <= screen->availableGeometry().width()) {
        main_.resize(std::max(wanted, main_.width()), main_.height());
        return;
    }
    setFloating(true);
    const QRect room = screen->availableGeometry();
    resize(widget()->sizeHint());
    move(std::max(room.left(), room.right() - width()), room.top());
}

void MeasurementsPanel::refresh() {
    const Analyzer& a = form_.analyzer();
    shownFrame_ = a.framecount;
    const FrameReadings r = readFrame(frameView(a));
    auto show = [this](const std::vector<ReadingText>& texts, const std::vector<QLabel*>& labels) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            labels[i]->setText(shownValue(main_, texts[i]));
    };
    const AudioInput* live = meteredInput(a);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        show(channelTexts(r.channel[ch]), channelValues_[ch]);
        show(fullScaleTexts(r.channel[ch], live ? live->fullScale(static_cast<int>(ch)) : 0),
             fullScaleValues_[ch]);
        show(calibratedTexts(r.channel[ch], calibrations_[ch]), calibratedValues_[ch]);
    }
    show(pairTexts(r, a.npoint * a.df), pairValues_);
    // What each name means, as its tooltip, in the language shown.
    if (main_.language() != definitionsLanguage_) {
        definitionsLanguage_ = main_.language();
        for (const auto& [label, definition] : definitions_)
            label->setToolTip(main_.shown(definition));
    }
}

QStringList MeasurementsPanel::shownFullScale(int ch) const {
    return textsOf(fullScaleValues_[static_cast<std::size_t>(ch)]);
}

QStringList MeasurementsPanel::shownCalibrated(int ch) const {
    return textsOf(calibratedValues_[static_cast<std::size_t>(ch)]);
}

void MeasurementsPanel::setCalibrations(const std::array<ChannelCalibration, 2>& calibrations) {
    calibrations_ = calibrations;
    if (isVisible()) refresh();
}

void MeasurementsPanel::calibrate() {
    CalibrationDialog dialog(main_, calibrations_, [this](int ch) {
        return readFrame(frameView(form_.analyzer())).channel[static_cast<std::size_t>(ch)].level;
    });
    if (dialog.exec() != QDialog::Accepted) return;
    setCalibrations(dialog.calibrations());
    emit calibrationsChosen();
}

QStringList MeasurementsPanel::shownTexts(int column) const {
    return textsOf(column < 2 ? channelValues_[static_cast<std::size_t>(column)] : pairValues_);
}

} // namespace tavo::ui
