/*
 * Shows, in a dock beside the main window's form, the analyzer's readings for ChA and ChB, the
 * pair readings between them, each channel's strongest harmonics, a measurement band and
 * weighting, and full-scale and calibrated values. The constructor builds one label per reading
 * text, and refresh later fills those labels in the same order. A frame reaches the panel through
 * the form's handled signal, which only marks the panel dirty. A 100 ms poll then redraws, and it
 * runs only while the panel is visible. Band choices and calibrations go into the follower's
 * averaging or the calibrated rows, and the panel redraws at once.
 */
#include "ui/measurements_panel.h"

#include "instrument/analyzer.h"
#include "instrument/metered_input.h"
#include "live/audio_input.h"
#include "live/input_meter.h"
#include "measure/readings_text.h"
#include "ui/calibration_dialog.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace tavo::ui {

namespace {

// A reading without a number shows the not-measurable text in the window's language. A spread is
// added only when both bounds have numbers and their digits differ. For example, "1.23" with
// bounds "1.20" and "1.25" and unit "dB" gives "1.23 (1.20 … 1.25) dB".
QString shownValue(MainWindow& main, const ReadingText& t, const ReadingText* lowest = nullptr,
                   const ReadingText* highest = nullptr) {
    if (!t.number) return main.shown(QStringLiteral("測定不能"));
    QString text = QString::fromStdString(*t.number);
    // The spread over the frames read, where it shows in the digits.
    if (lowest && highest && lowest->number && highest->number &&
        *lowest->number != *highest->number)
        text += QStringLiteral(" (%1 … %2)")
                    .arg(QString::fromStdString(*lowest->number),
                         QString::fromStdString(*highest->number));
    if (!t.unit.empty()) text += QLatin1Char(' ') + QString::fromStdString(t.unit);
    return text;
}

// The bands the panel offers: AES17's audio band, the whole band, a wider audio band and a
// 400 Hz high-pass (for readings under mains hum).
struct OfferedBand {
    const char* text;
    // Limits in Hz; the 1e300 highs go with the texts ending in fs/2.
    double low, high;
};
// The combo box is filled in this order, so a box index is an index into this array, both in
// bandChosen and setBand.
constexpr OfferedBand kOfferedBands[] = {
    {"20 Hz – 20 kHz", 20, 20000},
    {"10 Hz – fs/2", 10, 1e300},
    {"22 Hz – 22 kHz", 22, 22000},
    {"400 Hz – fs/2", 400, 1e300},
};
// Item 0 (no weighting) is the only item whose text follows the language; refresh rewrites it.
constexpr NoiseWeighting kOfferedWeightings[] = {NoiseWeighting::None, NoiseWeighting::A,
                                                 NoiseWeighting::C, NoiseWeighting::Ccir468};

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
    // values points to one label vector per channel; a pair row uses only values[0] and spans both
    // value columns. Consecutive texts with the same name (one reading in several units) share one
    // name label.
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
    // Rows are laid out from empty readings, so the text functions must give the same count and
    // order for any readings: refresh writes labels[i] from texts[i].
    addRows(channelTexts({}), channelValues_, true);
    // The strongest harmonics, each channel's on a line of its own under the readings.
    for (int ch = 0; ch < 2; ++ch) {
        auto* name = new QLabel(body);
        main.addText(name, ch == 0 ? QStringLiteral("高調波 ChA") : QStringLiteral("高調波 ChB"));
        definitions_.emplace_back(name, QString::fromUtf8(readingDefinition("高調波")));
        grid->addWidget(name, row, 0);
        harmonics_[ch] = new QLabel(body);
        harmonics_[ch]->setObjectName(ch == 0 ? QStringLiteral("harmonicsA")
                                              : QStringLiteral("harmonicsB"));
        harmonics_[ch]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(harmonics_[ch], row++, 1, 1, 2, Qt::AlignRight);
    }
    addRows(pairTexts({}, 1), &pairValues_, false);
    {
        auto* name = new QLabel(body);
        main.addText(name, QStringLiteral("測定帯域"));
        definitions_.emplace_back(name, QString::fromUtf8(readingDefinition("測定帯域")));
        grid->addWidget(name, row, 0);
        bandBox_ = new QComboBox(body);
        bandBox_->setObjectName(QStringLiteral("measurementBand"));
        for (const OfferedBand& b : kOfferedBands) bandBox_->addItem(QString::fromUtf8(b.text));
        weightingBox_ = new QComboBox(body);
        weightingBox_->setObjectName(QStringLiteral("noiseWeighting"));
        for (NoiseWeighting w : kOfferedWeightings)
            weightingBox_->addItem(w == NoiseWeighting::None
                                       ? main.shown(QStringLiteral("重み付けなし"))
                                       : QString::fromStdString(weightingName(w)));
        grid->addWidget(bandBox_, row, 1);
        grid->addWidget(weightingBox_, row++, 2);
        connect(bandBox_, &QComboBox::currentIndexChanged, this, &MeasurementsPanel::bandChosen);
        connect(weightingBox_, &QComboBox::currentIndexChanged, this,
                &MeasurementsPanel::bandChosen);
    }
    addRows(fullScaleTexts({}, 0), fullScaleValues_, true);
    addRows(calibratedTexts({}, {}), calibratedValues_, true);
    auto* calibration = new QPushButton(body);
    calibration->setObjectName(QStringLiteral("calibrate"));
    main.addText(calibration, QStringLiteral("校正…"));
    connect(calibration, &QPushButton::clicked, this, &MeasurementsPanel::calibrate);
    grid->addWidget(calibration, row++, 0, 1, 3, Qt::AlignLeft);
    // The stretch below the last row keeps the rows packed at the top when the dock is taller than
    // they need.
    grid->setRowStretch(row, 1);
    setWidget(body);
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        // The panel redraws only when the average holds a different number of records than last
        // shown, or a new frame arrived.
        if (follower_.average().records() != shownRecords_ || dirty_) refresh();
    });
    connect(&form_, &FrmMain::handled, this, &MeasurementsPanel::follow);
    // Polling stops while the panel is hidden. On showing, the panel refreshes at once, and the
    // room for a docked panel is made on a later turn of the event loop.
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
    // For example, a form 800 wide and a panel hint of 300 want 1100. On a screen with 1920
    // available, the window widens to 1100 unless it is already wider. With 1000 available, the
    // panel floats at the screen's top right.
    const int wanted = form_.width() + sizeHint().width();
    if (!screen || wanted <= screen->availableGeometry().width()) {
        main_.resize(std::max(wanted, main_.width()), main_.height());
        return;
    }
    setFloating(true);
    const QRect room = screen->availableGeometry();
    resize(widget()->sizeHint());
    // Taking the larger with the left edge keeps a panel wider than the screen from starting off
    // its left side.
    move(std::max(room.left(), room.right() - width()), room.top());
}

void MeasurementsPanel::follow() {
    // Every frame joins the readings while they are shown.
    if (isVisible() && follower_.follow(form_.analyzer())) dirty_ = true;
}

void MeasurementsPanel::setBand(const MeasurementBand& band) {
    follower_.average().setBand(band);
    // Only exact matches select an entry; a band not in the list leaves the box on its current
    // item. The blockers keep currentIndexChanged from calling bandChosen and so setBand again.
    for (int i = 0; i < static_cast<int>(std::size(kOfferedBands)); ++i)
        if (kOfferedBands[i].low == band.low && kOfferedBands[i].high == band.high) {
            const QSignalBlocker quiet(bandBox_);
            bandBox_->setCurrentIndex(i);
        }
    for (int i = 0; i < static_cast<int>(std::size(kOfferedWeightings)); ++i)
        if (kOfferedWeightings[i] == band.weighting) {
            const QSignalBlocker quiet(weightingBox_);
            weightingBox_->setCurrentIndex(i);
        }
    refresh();
}

void MeasurementsPanel::bandChosen() {
    // A box without a current item reports -1; the first entry is taken then.
    const OfferedBand& b = kOfferedBands[std::max(0, bandBox_->currentIndex())];
    MeasurementBand band;
    band.low = b.low;
    band.high = b.high;
    band.weighting = kOfferedWeightings[std::max(0, weightingBox_->currentIndex())];
    setBand(band);
}

QString MeasurementsPanel::shownHarmonics(int ch) const {
    return harmonics_[ch]->text();
}

void MeasurementsPanel::refresh() {
    const Analyzer& a = form_.analyzer();
    // A frame analyzed before the panel was shown is read now.
    if (follower_.follow(a)) dirty_ = true;
    // Everything is redrawn below, so the flag is cleared even when the follow above set it.
    dirty_ = false;
    // The poll compares against this count.
    shownRecords_ = follower_.average().records();
    const FrameReadings r = follower_.readings();
    auto show = [this](const std::vector<ReadingText>& texts, const std::vector<QLabel*>& labels,
                       const std::vector<ReadingText>* lowest = nullptr,
                       const std::vector<ReadingText>* highest = nullptr) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            labels[i]->setText(shownValue(main_, texts[i], lowest ? &(*lowest)[i] : nullptr,
                                          highest ? &(*highest)[i] : nullptr));
    };
    const AudioInput* live = meteredInput(a);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        // The lowest and highest readings over the frames read give the spread shown after each
        // number.
        const std::vector<ReadingText> lowest = channelTexts(r.lowest[ch]);
        const std::vector<ReadingText> highest = channelTexts(r.highest[ch]);
        show(channelTexts(r.channel[ch]), channelValues_[ch], &lowest, &highest);
        // Why a tone reading is missing, on the values that have none.
        const QString why =
            main_.shown(QString::fromStdString(failureInJapanese(r.channel[ch].failure)));
        // Every value of the channel gets the failure text as its tooltip, including values that
        // have a number.
        for (QLabel* label : channelValues_[ch]) label->setToolTip(why);
        const std::string summary = harmonicsSummary(r.channel[ch], 4);
        // No harmonics: a dash if the channel has a level, otherwise the same text as a missing
        // number.
        harmonics_[ch]->setText(summary.empty() ? (r.channel[ch].level
                                                       ? QStringLiteral("—")
                                                       : main_.shown(QStringLiteral("測定不能")))
                                                : QString::fromStdString(summary));
        // Without a metered live input, the full scale passed is 0.
        show(fullScaleTexts(r.channel[ch], live ? live->fullScale(static_cast<int>(ch)) : 0),
             fullScaleValues_[ch]);
        show(calibratedTexts(r.channel[ch], calibrations_[ch]), calibratedValues_[ch]);
    }
    show(pairTexts(r, a.npoint * a.df), pairValues_);
    bandBox_->setToolTip(QString::fromStdString(bandText(r.band, a.npoint * a.df)));
    // What each name means, as its tooltip, in the language shown.
    if (main_.language() != definitionsLanguage_) {
        definitionsLanguage_ = main_.language();
        weightingBox_->setItemText(0, main_.shown(QStringLiteral("重み付けなし")));
        for (const auto& [label, definition] : definitions_)
            label->setToolTip(main_.shown(definition));
    }
}

QStringList MeasurementsPanel::shownFullScale(int ch) const {
    // ch is not checked; only 0 and 1 index the arrays.
    return textsOf(fullScaleValues_[static_cast<std::size_t>(ch)]);
}

QStringList MeasurementsPanel::shownCalibrated(int ch) const {
    return textsOf(calibratedValues_[static_cast<std::size_t>(ch)]);
}

void MeasurementsPanel::setCalibrations(const std::array<ChannelCalibration, 2>& calibrations) {
    calibrations_ = calibrations;
    // A hidden panel shows the new calibrations when it is next shown, since showing refreshes.
    if (isVisible()) refresh();
}

void MeasurementsPanel::calibrate() {
    // Before the dialog reads a level, the follower takes in the analyzer's latest frame, so the
    // level is the current channel reading.
    CalibrationDialog dialog(main_, calibrations_, [this](int ch) {
        follower_.follow(form_.analyzer());
        return follower_.readings().channel[static_cast<std::size_t>(ch)].level;
    });
    // A cancelled dialog keeps the calibrations and emits nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    setCalibrations(dialog.calibrations());
    emit calibrationsChosen();
}

QStringList MeasurementsPanel::shownTexts(int column) const {
    // Columns 0 and 1 are the channels; any other column gives the pair readings.
    return textsOf(column < 2 ? channelValues_[static_cast<std::size_t>(column)] : pairValues_);
}

} // namespace tavo::ui
