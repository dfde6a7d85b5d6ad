// The Input and Output menus: the three input sources and the generators played out.
#include "audio/audio_devices.h"
#include "instrument/analyzer.h"
#include "live/live_messages.h"
#include "ui/delay_controls.h"
#include "ui/frm_main.h"
#include "ui/live_control.h"
#include "ui/live_options.h"
#include "ui/main_window.h"
#include "ui/sound_card_dialog.h"
#include "ui/stimulus_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace tavo::ui {

void MainWindow::buildInputMenu() {
    // The object name matters: buildOutputMenu and startLiveIfAsked find this LiveControl by it,
    // so the Input menu must be built before the Output menu.
    auto* live = new LiveControl(*form_, this);
    addText(inputMenu_, QStringLiteral("入力(&I)"));
    QAction* gene = inputMenu_->addAction(QStringLiteral("発振器(&G)"));
    addText(gene, gene->text());
    gene->setObjectName("actionGenerators");
    connect(gene, &QAction::triggered, this,
            [this] { form_->act([this] { form_->analyzer().mnugene_click(); }); });
    QAction* file = inputMenu_->addAction(QStringLiteral("データファイル(&F)…"));
    addText(file, file->text());
    file->setObjectName("actionDataFile");
    connect(file, &QAction::triggered, this,
            [this] { form_->act([this] { form_->analyzer().openfiledialog(); }); });
    QAction* card = inputMenu_->addAction(QStringLiteral("サウンドカード(&S)…"));
    addText(card, card->text());
    card->setObjectName("actionSoundCard");
    QAction* none = inputMenu_->addAction(QString::fromUtf8(livetext::kNoDevices));
    addText(none, none->text());
    none->setObjectName("actionNoDevices");
    none->setEnabled(false);
    none->setVisible(false);
    // The disabled no-devices entry appears only when the menu opens and no input device is found.
    connect(inputMenu_, &QMenu::aboutToShow, this,
            [none] { none->setVisible(audio::inputDevices().isEmpty()); });
    // The source in use is the checked one of the three.
    auto* sources = new QActionGroup(inputMenu_);
    // The group is exclusive, so checking one source unchecks the other two.
    for (QAction* item : {gene, file, card}) {
        item->setCheckable(true);
        sources->addAction(item);
    }
    // The checks are set from the analyzer's source each time the menu opens. A click on an entry
    // that does not change the source, such as a cancelled dialog, is therefore not left checked.
    connect(inputMenu_, &QMenu::aboutToShow, this, [this, gene, file, card] {
        const Analyzer& a = form_->analyzer();
        gene->setChecked(a.source == "gene");
        file->setChecked(a.source == "file");
        card->setChecked(a.source == "live");
    });
    inputMenu_->addSeparator();
    QAction* find = inputMenu_->addAction(QString());
    find->setObjectName(QStringLiteral("actionFindDelay"));
    addText(find, QStringLiteral("遅延を測る(&D)"));
    connect(find, &QAction::triggered, this, [this] { delay_->findDelay(); });
    QAction* compensation = inputMenu_->addAction(QString());
    compensation->setObjectName(QStringLiteral("actionDelayCompensation"));
    addText(compensation, QStringLiteral("遅延補正(&C)…"));
    connect(compensation, &QAction::triggered, this, [this] { delay_->askCompensation(); });
    connect(card, &QAction::triggered, this, [this, live] {
        auto settings = liveSettings();
        // The dialog starts from the input measuring now, which may not be the remembered one
        // (a device named on the command line).
        SoundCardDialog dialog(
            live->choiceInUse(audio::LiveChoice::load(*settings)),
            [this](const QString& j) { return shown(j); }, this);
        // A cancelled dialog, or one that found no devices, neither saves the choice nor opens
        // anything.
        if (dialog.exec() != QDialog::Accepted || !dialog.hasDevices()) return;
        const audio::LiveChoice choice = dialog.choice();
        // The choice is saved before the input starts, so it is remembered even if startInput then
        // fails and reports why.
        choice.save(*settings);
        live->startInput(choice);
    });
}

void MainWindow::buildOutputMenu() {
    auto* live = findChild<LiveControl*>("LiveControl");
    addText(outputMenu_, QStringLiteral("出力(&O)"));
    QAction* play = outputMenu_->addAction(QStringLiteral("発振器を再生(&P)"));
    addText(play, play->text());
    play->setObjectName("actionPlayGenerators");
    play->setCheckable(true);
    // toggled also fires when setChecked is called from code, so the stimulus dialog's
    // setChecked(true) starts the output through this handler too.
    connect(play, &QAction::toggled, this, [live, play](bool on) {
        if (!on) {
            live->stopOutput();
            return;
        }
        auto settings = liveSettings();
        if (!live->startOutput(audio::LiveChoice::load(*settings))) {
            // Blocking signals keeps the unchecking from re-entering this handler and calling
            // stopOutput on an output that never started.
            const QSignalBlocker block(play);
            play->setChecked(false);
        }
    });
    // When the output stops, whether by stopOutput, a device fault or releaseDevices, the entry is
    // unchecked without re-emitting toggled.
    connect(live, &LiveControl::outputStopped, this, [play] {
        const QSignalBlocker block(play);
        play->setChecked(false);
    });
    QAction* stimulus = outputMenu_->addAction(QString());
    stimulus->setObjectName(QStringLiteral("actionStimulus"));
    addText(stimulus, QStringLiteral("刺激信号(&S)…"));
    connect(stimulus, &QAction::triggered, this, [this, live, play] {
        StimulusDialog dialog(
            live->stimulus(), [this](const QString& j) { return shown(j); }, this);
        if (dialog.exec() != QDialog::Accepted) return;
        // setStimulus hands the stimulus to a playing output at once; otherwise it is kept for the
        // next startOutput.
        live->setStimulus(dialog.stimulus());
        // A stimulus is there to be heard: the output starts with it.
        if (dialog.stimulus().on && !live->playing()) play->setChecked(true);
    });
}

} // namespace tavo::ui
