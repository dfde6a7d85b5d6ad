/*
 * Builds a form from a StimulusOutput, lets the user edit the kind, level, sweep and output side,
 * and hands back the edited copy through stimulus(). The constructor fills each control from now,
 * kindChanged enables only the controls that matter for the chosen kind, and stimulus() reads
 * every control back over a copy of now_, so any field the dialog has no control for passes
 * through unchanged.
 */
#include "ui/stimulus_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace tavo::ui {

StimulusDialog::StimulusDialog(const StimulusOutput& now, const Shown& shown, QWidget* parent)
    : QDialog(parent), now_(now) {
    setObjectName(QStringLiteral("stimulusDialog"));
    setWindowTitle(shown(QStringLiteral("刺激信号")));
    auto* form = new QFormLayout(this);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("stimulusKind"));
    for (const char* k : {"なし", "白色雑音", "ピンク雑音", "対数スイープ"})
        kind_->addItem(shown(QString::fromUtf8(k)));
    // Index 0 means off and indexes 1 and up follow the StimulusKind values in order, so an off
    // stimulus shows index 0 whatever kind it keeps, and a kind whose value is 2 shows as index 3,
    // the one kindChanged treats as the sweep.
    kind_->setCurrentIndex(!now.on ? 0 : 1 + static_cast<int>(now.setting.kind));
    form->addRow(shown(QStringLiteral("種類")), kind_);

    levelKind_ = new QComboBox(this);
    levelKind_->setObjectName(QStringLiteral("stimulusLevelKind"));
    levelKind_->addItem(shown(QStringLiteral("実効値")));
    levelKind_->addItem(shown(QStringLiteral("ピーク")));
    // Any level kind other than Rms shows as the second entry.
    levelKind_->setCurrentIndex(now.setting.level.kind == LevelKind::Rms ? 0 : 1);
    volts_ = new QDoubleSpinBox(this);
    volts_->setObjectName(QStringLiteral("stimulusVolts"));
    // setValue clamps to this range, so a stored level outside 0.001 to 100 V comes back clamped
    // when the dialog is accepted.
    volts_->setRange(0.001, 100);
    volts_->setDecimals(3);
    volts_->setSuffix(QStringLiteral(" V"));
    volts_->setValue(now.setting.level.volts);
    form->addRow(shown(QStringLiteral("レベル")), levelKind_);
    form->addRow(QString(), volts_);

    // Builds the two frequency boxes alike; rows appear in the order addRow is called, not the
    // order the boxes are made.
    auto hertz = [this](double value, const char* name) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromUtf8(name));
        box->setRange(1, 96000);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" Hz"));
        box->setValue(value);
        return box;
    };
    start_ = hertz(now.setting.sweep.startHz, "sweepStart");
    end_ = hertz(now.setting.sweep.endHz, "sweepEnd");
    seconds_ = new QDoubleSpinBox(this);
    seconds_->setObjectName(QStringLiteral("sweepSeconds"));
    seconds_->setRange(0.01, 3600);
    seconds_->setDecimals(2);
    seconds_->setSuffix(QStringLiteral(" s"));
    seconds_->setValue(now.setting.sweep.seconds);
    repeat_ = new QCheckBox(shown(QStringLiteral("繰り返す")), this);
    repeat_->setObjectName(QStringLiteral("sweepRepeat"));
    repeat_->setChecked(now.setting.sweep.repeat);
    form->addRow(shown(QStringLiteral("開始周波数")), start_);
    form->addRow(shown(QStringLiteral("終了周波数")), end_);
    form->addRow(shown(QStringLiteral("長さ")), seconds_);
    form->addRow(QString(), repeat_);

    side_ = new QComboBox(this);
    side_->setObjectName(QStringLiteral("stimulusSide"));
    for (const char* s : {"左", "右", "両方"}) side_->addItem(shown(QString::fromUtf8(s)));
    // Both sides give index 2, right only gives 1, and anything else gives 0, so a stimulus on
    // neither side reads back as left only.
    side_->setCurrentIndex(now.left && now.right ? 2 : now.right ? 1 : 0);
    form->addRow(shown(QStringLiteral("出力")), side_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The initial setCurrentIndex ran before this connection, so kindChanged is called once by
    // hand to match the enabled state to it.
    connect(kind_, &QComboBox::currentIndexChanged, this, &StimulusDialog::kindChanged);
    kindChanged();
}

void StimulusDialog::kindChanged() {
    // The sweep's controls need index 3; level and side need anything but index 0.
    const bool sweep = kind_->currentIndex() == 3;
    const bool on = kind_->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{start_, end_, seconds_, repeat_})
        w->setEnabled(sweep);
    for (QWidget* w : std::initializer_list<QWidget*>{levelKind_, volts_, side_}) w->setEnabled(on);
}

StimulusOutput StimulusDialog::stimulus() const {
    StimulusOutput s = now_;
    s.on = kind_->currentIndex() != 0;
    // When off, the kind keeps now_'s value, so reopening the dialog and turning it on offers that
    // kind again.
    if (s.on) s.setting.kind = static_cast<StimulusKind>(kind_->currentIndex() - 1);
    s.setting.level.kind = levelKind_->currentIndex() == 0 ? LevelKind::Rms : LevelKind::Peak;
    s.setting.level.volts = volts_->value();
    // The sweep fields are written even for noise; disabled boxes still hold the values they were
    // given.
    s.setting.sweep.startHz = start_->value();
    s.setting.sweep.endHz = end_->value();
    s.setting.sweep.seconds = seconds_->value();
    s.setting.sweep.repeat = repeat_->isChecked();
    // Index 0 is left only, 1 right only, 2 both.
    s.left = side_->currentIndex() != 1;
    s.right = side_->currentIndex() != 0;
    return s;
}

} // namespace tavo::ui
