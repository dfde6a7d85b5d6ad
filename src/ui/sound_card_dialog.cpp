/*
 * Builds the sound card form from the device lists read once at construction, preselecting the
 * devices and settings of the starting choice. Changing the input device refills the rate and
 * channel lists. It keeps the earlier picks where the new device offers them. Changing the rate
 * only updates the note about the server's conversion. choice() starts from the starting choice
 * and overwrites each field whose control has a selection. Fields whose lists stayed empty
 * therefore keep the values the dialog was opened with.
 */
#include "ui/sound_card_dialog.h"

#include "audio/audio_devices.h"
#include "live/live_messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace tavo::ui {

namespace {

// The range starts at 0.001 V, so a full-scale value can never be set to zero.
QDoubleSpinBox* voltsBox(QWidget* parent, const char* name, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0.001, 10000);
    box->setDecimals(3);
    box->setSuffix(" V");
    box->setValue(value);
    return box;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// An empty id picks the device flagged as default. An id that is not found, or no default flag,
// falls back to the first device. The result is -1 only for an empty list, which leaves the combo
// with no selection.
int indexOfDevice(const QList<audio::AudioDevice>& devices, const QByteArray& id) {
    for (int i = 0; i < devices.size(); ++i)
        if (id.isEmpty() ? devices[i].isDefault : devices[i].id == id) return i;
    return devices.isEmpty() ? -1 : 0;
}

} // namespace

SoundCardDialog::SoundCardDialog(const audio::LiveChoice& choice, const Shown& shown,
                                 QWidget* parent)
    : QDialog(parent), inputs_(audio::inputDevices()), outputs_(audio::outputDevices()),
      start_(choice), shown_(shown) {
    setObjectName("SoundCardDialog");
    setWindowTitle(shown_(QString::fromUtf8(livetext::kTitle)));
    auto* form = new QFormLayout(this);
    none_ = new QLabel(shown_(QString::fromUtf8(livetext::kNoDevices)), this);
    none_->setObjectName("nodevices");
    form->addRow(none_);

    input_ = combo(this, "input");
    // Monitor devices get a suffix, and that combined text goes through shown_. Other descriptions
    // are shown as they are.
    for (const audio::AudioDevice& d : inputs_)
        input_->addItem(d.monitor ? shown_(d.description + QStringLiteral(" (モニター)"))
                                  : d.description,
                        d.id);
    format_ = new QLabel(this);
    format_->setObjectName("deviceformat");
    rate_ = combo(this, "rate");
    resampled_ = new QLabel(this);
    resampled_->setObjectName("resampled");
    channelA_ = combo(this, "channelA");
    channelB_ = combo(this, "channelB");
    voltsA_ = voltsBox(this, "voltsA", choice.map.voltsA);
    voltsB_ = voltsBox(this, "voltsB", choice.map.voltsB);
    output_ = combo(this, "output");
    for (const audio::AudioDevice& d : outputs_) output_->addItem(d.description, d.id);
    voltsOut_ = voltsBox(this, "voltsOut", choice.voltsOut);

    form->addRow(shown_(QStringLiteral("入力デバイス")), input_);
    form->addRow(QString(), format_);
    form->addRow(shown_(QStringLiteral("サンプリング周波数")), rate_);
    form->addRow(QString(), resampled_);
    form->addRow(shown_(QStringLiteral("ChAの入力")), channelA_);
    form->addRow(shown_(QStringLiteral("ChBの入力")), channelB_);
    form->addRow(shown_(QStringLiteral("ChAのフルスケール電圧 (ピーク値)")), voltsA_);
    form->addRow(shown_(QStringLiteral("ChBのフルスケール電圧 (ピーク値)")), voltsB_);
    form->addRow(shown_(QStringLiteral("出力デバイス")), output_);
    form->addRow(shown_(QStringLiteral("出力のフルスケール電圧 (ピーク値)")), voltsOut_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The selections are set before the signals are connected, so no inputChanged runs yet; the
    // single explicit call below then fills rates and channels.
    input_->setCurrentIndex(indexOfDevice(inputs_, choice.input));
    output_->setCurrentIndex(indexOfDevice(outputs_, choice.output));
    connect(input_, &QComboBox::currentIndexChanged, this, &SoundCardDialog::inputChanged);
    connect(rate_, &QComboBox::currentIndexChanged, this, &SoundCardDialog::rateChanged);
    inputChanged();

    // Without input devices the input controls and OK are disabled and the note is shown. The
    // output controls depend only on the output list.
    const bool any = !inputs_.isEmpty();
    none_->setVisible(!any);
    for (QWidget* w :
         std::initializer_list<QWidget*>{input_, rate_, channelA_, channelB_, voltsA_, voltsB_})
        w->setEnabled(any);
    output_->setEnabled(!outputs_.isEmpty());
    voltsOut_->setEnabled(!outputs_.isEmpty());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(any);
}

void SoundCardDialog::inputChanged() {
    const int i = input_->currentIndex();
    // With no selection, a default-constructed device is used; the isNull check below handles it.
    const audio::AudioDevice device = i >= 0 ? inputs_[i] : audio::AudioDevice();
    // Keep what the user had picked where the new device allows it.
    const int wantRate = rate_->count() ? rate_->currentData().toInt() : start_.rate;
    const int wantA = channelA_->count() ? channelA_->currentData().toInt() : start_.map.a;
    const int wantB = channelB_->count() ? channelB_->currentData().toInt() : start_.map.b;
    {
        // The rate is settled below; meanwhile the note stays as it is.
        const QSignalBlocker block(rate_);
        rate_->clear();
    }
    channelA_->clear();
    channelB_->clear();
    format_->clear();
    // With no device the rate and channel lists stay empty and rateChanged hides the conversion
    // note.
    if (device.isNull()) {
        rateChanged();
        return;
    }
    format_->setText(shown_(
        QStringLiteral("デバイス本来の形式: %1 ch, %2 Hz").arg(device.channels).arg(device.rate)));
    {
        const QSignalBlocker block(rate_);
        // Signals stay blocked while filling, so rateChanged runs just once, after the rate is
        // settled.
        for (int r : audio::supportedRates(device)) rate_->addItem(QString("%1 Hz").arg(r), r);
        // Fallback order: the wanted rate, then the device's own rate, then kDefaultRate, then the
        // first entry. For example, wanted 44100 Hz not offered on a 48000 Hz device selects
        // 48000.
        int at = rate_->findData(wantRate);
        if (at < 0) at = rate_->findData(device.rate);
        if (at < 0) at = rate_->findData(audio::kDefaultRate);
        rate_->setCurrentIndex(std::max(at, 0));
    }
    rateChanged();
    // A device with more than two channels offers only the first two; a count below one still
    // offers one.
    const int channels = std::clamp(device.channels, 1, 2);
    for (int c = 0; c < channels; ++c) {
        const QString name = shown_(channels == 1 ? QStringLiteral("1 (モノラル)")
                                    : c == 0      ? QStringLiteral("1 (左)")
                                                  : QStringLiteral("2 (右)"));
        channelA_->addItem(name, c);
        channelB_->addItem(name, c);
    }
    // Only ChB gets the silent entry, with data -1; ChA always takes a device channel.
    channelB_->addItem(shown_(QStringLiteral("無音")), -1);
    // ChA falls back to the first channel when the wanted one is not offered, as when going from
    // stereo channel 1 to a mono device.
    channelA_->setCurrentIndex(std::max(channelA_->findData(wantA), 0));
    // A wanted -1 is always found because the silent entry was just added. On a stereo device a
    // missing wanted channel falls back to channel 1.
    int b = channelB_->findData(wantB);
    // A mono device feeds ChB from its one channel unless silence was chosen.
    if (b < 0) b = channelB_->findData(channels == 1 ? 0 : 1);
    channelB_->setCurrentIndex(b);
}

void SoundCardDialog::rateChanged() {
    const int i = input_->currentIndex();
    // A rate of 0 stands for unknown, and then no note is shown. For example, a 48000 Hz device at
    // a chosen 44100 Hz shows the note naming 48000.
    const int native = i >= 0 ? inputs_[i].rate : 0;
    const int rate = rate_->currentIndex() >= 0 ? rate_->currentData().toInt() : 0;
    const bool converted = native > 0 && rate > 0 && rate != native;
    resampled_->setText(converted
                            ? shown_(QStringLiteral("サーバーが%1 Hzから変換します").arg(native))
                            : QString());
    resampled_->setVisible(converted);
}

// Starting from start_ keeps every field whose control has no selection at its opening value.
audio::LiveChoice SoundCardDialog::choice() const {
    audio::LiveChoice c = start_;
    if (input_->currentIndex() >= 0) c.input = input_->currentData().toByteArray();
    if (rate_->currentIndex() >= 0) c.rate = rate_->currentData().toInt();
    if (channelA_->currentIndex() >= 0) c.map.a = channelA_->currentData().toInt();
    if (channelB_->currentIndex() >= 0) c.map.b = channelB_->currentData().toInt();
    c.map.voltsA = voltsA_->value();
    c.map.voltsB = voltsB_->value();
    if (output_->currentIndex() >= 0) c.output = output_->currentData().toByteArray();
    c.voltsOut = voltsOut_->value();
    return c;
}

} // namespace tavo::ui
