/*
 * Edits a working copy of both channels' calibrations. The combo boxes' signals drive two helpers.
 * keepChannel copies the sensitivity box (mV per unit) back into calibrations_ as volts per unit.
 * showChannel loads the chosen channel's unit, sensitivity and default reference into the widgets.
 * Switching channels keeps the old channel's sensitivity before showing the new one, and OK keeps
 * the current one before accepting. calibrateFromReference turns the level measured through
 * fundamental_ into a sensitivity, and the public setters drive the same widgets the user does.
 */
#include "ui/calibration_dialog.h"

#include "ui/main_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace tavo::ui {

namespace {

// Row i of the unit box holds kUnits[i], and showChannel and chooseUnit use static_cast<int>(unit)
// as the row, so this order must match the enum's values.
constexpr CalibratedUnit kUnits[] = {CalibratedUnit::Volt, CalibratedUnit::Pascal,
                                     CalibratedUnit::MeterPerSecondSquared,
                                     CalibratedUnit::StandardGravity};

QString symbol(CalibratedUnit unit) {
    return QString::fromUtf8(unitSymbol(unit));
}

} // namespace

CalibrationDialog::CalibrationDialog(MainWindow& main,
                                     std::array<ChannelCalibration, 2> calibrations,
                                     std::function<std::optional<double>(int ch)> fundamental)
    : QDialog(&main), main_(main), calibrations_(calibrations),
      fundamental_(std::move(fundamental)) {
    setObjectName(QStringLiteral("calibrationDialog"));
    setWindowTitle(main.shown(QStringLiteral("校正")));
    channelBox_ = new QComboBox(this);
    channelBox_->addItems({QStringLiteral("ChA"), QStringLiteral("ChB")});
    unitBox_ = new QComboBox(this);
    for (const CalibratedUnit u : kUnits) unitBox_->addItem(symbol(u));
    sensitivityBox_ = new QDoubleSpinBox(this);
    sensitivityBox_->setObjectName(QStringLiteral("calibrationSensitivity"));
    sensitivityBox_->setDecimals(4);
    // A positive minimum keeps a zero sensitivity out of the box; four decimals of mV resolve 0.1
    // µV per unit.
    sensitivityBox_->setRange(0.0001, 1e6);
    referenceBox_ = new QDoubleSpinBox(this);
    referenceBox_->setObjectName(QStringLiteral("calibrationReference"));
    referenceBox_->setDecimals(3);
    referenceBox_->setRange(0.001, 1e6);
    sensitivityUnit_ = new QLabel(this);
    referenceUnit_ = new QLabel(this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    auto* fromReference = new QPushButton(main.shown(QStringLiteral("基準信号で校正")), this);
    fromReference->setObjectName(QStringLiteral("calibrationFromReference"));

    auto* form = new QFormLayout(this);
    form->addRow(main.shown(QStringLiteral("チャンネル")), channelBox_);
    form->addRow(main.shown(QStringLiteral("単位")), unitBox_);
    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addWidget(sensitivityBox_);
    sensitivityRow->addWidget(sensitivityUnit_);
    form->addRow(main.shown(QStringLiteral("感度")), sensitivityRow);
    auto* referenceRow = new QHBoxLayout;
    referenceRow->addWidget(referenceBox_);
    referenceRow->addWidget(referenceUnit_);
    referenceRow->addWidget(fromReference);
    form->addRow(main.shown(QStringLiteral("基準信号")), referenceRow);
    form->addRow(status_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);

    // The sensitivity box reaches calibrations_ only through keepChannel, so OK must call it
    // before accept() or a typed value would not be kept.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        keepChannel();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // When this runs, channel_ still holds the channel being left, so keepChannel stores the edit
    // there before channel_ moves on.
    connect(channelBox_, &QComboBox::currentIndexChanged, this, [this](int ch) {
        keepChannel();
        channel_ = ch;
        showChannel();
    });
    // The unit is stored straight into the working copy. showChannel then relabels the units,
    // resets the reference to that unit's default, and reloads the sensitivity box from the
    // working copy.
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        calibrations_[static_cast<std::size_t>(channel_)].unit = kUnits[index];
        showChannel();
    });
    connect(fromReference, &QPushButton::clicked, this, [this] { calibrateFromReference(); });
    // addItems already moved the channel box to row 0 before the handlers were connected, so
    // channel 0 must be shown here by hand.
    showChannel();
}

void CalibrationDialog::keepChannel() {
    // The box is in mV per unit and the stored value in V per unit: 2.5 in the box keeps 0.0025.
    calibrations_[static_cast<std::size_t>(channel_)].sensitivity = sensitivityBox_->value() / 1000;
}

void CalibrationDialog::showChannel() {
    const ChannelCalibration& c = calibrations_[static_cast<std::size_t>(channel_)];
    // Blocked so that setting the row does not re-enter the unit handler, which would call
    // showChannel again.
    const QSignalBlocker blockUnit(unitBox_);
    unitBox_->setCurrentIndex(static_cast<int>(c.unit));
    sensitivityBox_->setValue(c.sensitivity * 1000);
    sensitivityUnit_->setText(QStringLiteral("mV/") + symbol(c.unit));
    const bool pressure = c.unit == CalibratedUnit::Pascal;
    referenceUnit_->setText(pressure ? QStringLiteral("dB SPL")
                                     : symbol(c.unit) + QStringLiteral(" RMS"));
    // Each show resets the reference to its unit's default: 94 dB SPL for pressure, 1 RMS for the
    // other units.
    referenceBox_->setValue(pressure ? 94 : 1);
    status_->clear();
}

bool CalibrationDialog::calibrateFromReference() {
    const ChannelCalibration& c = calibrations_[static_cast<std::size_t>(channel_)];
    // For pressure the box holds dB SPL, so pascalOfLevel converts it to pascals; other units are
    // taken as RMS as they stand.
    const double reference = c.unit == CalibratedUnit::Pascal
                                 ? pascalOfLevel(referenceBox_->value())
                                 : referenceBox_->value();
    const std::optional<double> measured = fundamental_(channel_);
    const std::optional<double> sensitivity =
        measured ? sensitivityFrom(*measured, reference) : std::nullopt;
    // A channel with no fundamental and a level that sensitivityFrom refuses both end in the same
    // message.
    if (!sensitivity) {
        status_->setText(main_.shown(QStringLiteral("基準信号が読めません")));
        return false;
    }
    // The result goes into the box and then through keepChannel, so the box and the working copy
    // agree.
    sensitivityBox_->setValue(*sensitivity * 1000);
    keepChannel();
    status_->setText(main_.shown(QStringLiteral("校正しました")));
    return true;
}

// Goes through the combo box so the same handler keeps the old channel and shows the new one;
// choosing the row already current emits nothing.
void CalibrationDialog::chooseChannel(int ch) {
    channelBox_->setCurrentIndex(ch);
}

void CalibrationDialog::chooseUnit(CalibratedUnit unit) {
    unitBox_->setCurrentIndex(static_cast<int>(unit));
}

void CalibrationDialog::setReference(double value) {
    referenceBox_->setValue(value);
}

// Reads the box in mV rather than the stored copy, so it includes a value typed but not yet kept.
double CalibrationDialog::sensitivityMillivolts() const {
    return sensitivityBox_->value();
}

QString CalibrationDialog::status() const {
    return status_->text();
}

} // namespace tavo::ui
