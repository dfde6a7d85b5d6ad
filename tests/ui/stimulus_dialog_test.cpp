// The stimulus dialog shows the stimulus it is given and gives back what its controls show.

#include "ui/stimulus_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

TEST(StimulusDialog, ShowsAndReturnsTheStimulus) {
    StimulusOutput now;
    now.on = true;
    now.setting.kind = StimulusKind::LogSweep;
    now.setting.level = {LevelKind::Peak, 0.25};
    now.setting.sweep = {50, 5000, 2, false, 0.005};
    now.left = false;
    // The second argument takes a QString and returns one; the identity here hands every text
    // through unchanged, so the controls show the stimulus as given.
    const StimulusDialog shown(now, [](const QString& j) { return j; });
    const StimulusOutput back = shown.stimulus();
    // A round trip through the controls must keep every field, including the sweep's five values
    // and the left side being off.
    EXPECT_EQ(back, now);
    // A sweep's own controls are in use only for a sweep.
    auto* kind = shown.findChild<QComboBox*>(QStringLiteral("stimulusKind"));
    ASSERT_NE(kind, nullptr);
    // The starting stimulus is a log sweep, so its start control is enabled.
    EXPECT_TRUE(shown.findChild<QDoubleSpinBox*>(QStringLiteral("sweepStart"))->isEnabled());

    StimulusDialog changed(now, [](const QString& j) { return j; });
    changed.findChild<QComboBox*>(QStringLiteral("stimulusKind"))->setCurrentIndex(2); // pink
    // Index 0 of the level kind gives Rms, as checked below, replacing the starting Peak level.
    changed.findChild<QComboBox*>(QStringLiteral("stimulusLevelKind"))->setCurrentIndex(0);
    changed.findChild<QDoubleSpinBox*>(QStringLiteral("stimulusVolts"))->setValue(1.5);
    changed.findChild<QComboBox*>(QStringLiteral("stimulusSide"))->setCurrentIndex(2); // both
    // Once the kind is no longer a sweep, the sweep's repeat box is disabled.
    EXPECT_FALSE(changed.findChild<QCheckBox*>(QStringLiteral("sweepRepeat"))->isEnabled());
    const StimulusOutput pink = changed.stimulus();
    EXPECT_TRUE(pink.on);
    EXPECT_EQ(pink.setting.kind, StimulusKind::PinkNoise);
    EXPECT_EQ(pink.setting.level.kind, LevelKind::Rms);
    EXPECT_EQ(pink.setting.level.volts, 1.5);
    // The third side entry sets both sides; the starting stimulus had left off.
    EXPECT_TRUE(pink.left && pink.right);

    // Index 0 of the kind list chooses no kind: it turns the output off.
    changed.findChild<QComboBox*>(QStringLiteral("stimulusKind"))->setCurrentIndex(0);
    EXPECT_FALSE(changed.stimulus().on);
}

} // namespace
} // namespace tavo::ui
