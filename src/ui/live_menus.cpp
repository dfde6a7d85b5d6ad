// The Input and Output menus: the three input sources and the generators played out.
#include "audio/audio_devices.h"
#include "live/live_messages.h"
#include "ui/frm_main.h"
#include "ui/live_control.h"
#include "ui/live_options.h"
#include "ui/main_window.h"
#include "ui/sound_card_dialog.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace tavo::ui {

void MainWindow::buildInputMenu() {
    auto* live = new LiveControl(*form_, this);
    QAction* gene = inputMenu_->addAction(tr("Generators"));
    gene->setObjectName("actionGenerators");
    connect(gene, &QAction::triggered, this,
            [this] { form_->act([this] { form_->analyzer().mnugene_click(); }); });
    QAction* file = inputMenu_->addAction(tr("Data file…"));
    file->setObjectName("actionDataFile");
    connect(file, &QAction::triggered, this,
            [this] { form_->act([this] { form_->analyzer().openfiledialog(); }); });
    QAction* card = inputMenu_->addAction(tr("Sound card…"));
    card->setObjectName("actionSoundCard");
    QAction* none = inputMenu_->addAction(livetext::kNoDevices);
    none->setObjectName("actionNoDevices");
    none->setEnabled(false);
    none->setVisible(false);
    connect(inputMenu_, &QMenu::aboutToShow, this,
            [none] { none->setVisible(audio::inputDevices().isEmpty()); });
    connect(card, &QAction::triggered, this, [this, live] {
        auto settings = liveSettings();
        SoundCardDialog dialog(audio::LiveChoice::load(*settings), this);
        if (dialog.exec() != QDialog::Accepted || !dialog.hasDevices()) return;
        const audio::LiveChoice choice = dialog.choice();
        choice.save(*settings);
        live->startInput(choice);
    });
}

void MainWindow::buildOutputMenu() {
    auto* live = findChild<LiveControl*>("LiveControl");
    QAction* play = outputMenu_->addAction(tr("Play generators"));
    play->setObjectName("actionPlayGenerators");
    play->setCheckable(true);
    connect(play, &QAction::toggled, this, [live, play](bool on) {
        if (!on) {
            live->stopOutput();
            return;
        }
        auto settings = liveSettings();
        if (!live->startOutput(audio::LiveChoice::load(*settings))) {
            const QSignalBlocker block(play);
            play->setChecked(false);
        }
    });
    connect(live, &LiveControl::outputStopped, this, [play] {
        const QSignalBlocker block(play);
        play->setChecked(false);
    });
}

} // namespace tavo::ui
