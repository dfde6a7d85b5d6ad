/*
 * Wraps one INI-format QSettings store with typed getters and setters. Every getter first checks
 * readable(), so a file the store could not parse yields defaults. Most getters also check the
 * stored value's type or range before returning it. Setters write as given, except that setZoom
 * and setTrace remove the key rather than store a zoom that is not a step or an empty trace.
 */
#include "app/settings.h"

#include "files/recent_files.h"
#include "ui/english.h"
#include "ui/zoom_steps.h"

#include <QDir>
#include <QFile>

namespace tavo::app {

namespace {
const QString kZoom = QStringLiteral("view/zoom");
const QString kLanguage = QStringLiteral("view/language");
const QString kWhole = QStringLiteral("analysis/whole");
const QString kCorrection = QStringLiteral("analysis/amplitudecorrection");
// Slots count from 0 in code but from 1 in the file: slot 0 is stored as traces/slot1.
QString traceKey(int slot) {
    return QStringLiteral("traces/slot%1").arg(slot + 1);
}
const QString kRecent = QStringLiteral("recent");
QString folderKey(const QString& dialog) {
    return QStringLiteral("folders/") + dialog;
}
} // namespace

Settings::Settings()
    : store_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TAVO"),
             QStringLiteral("tavo")) {
    // Removing the damaged file lets a fresh one be written in its place instead of the store
    // refusing every write.
    if (store_.status() == QSettings::FormatError) {
        // A damaged file is replaced by a good one with the next choice: the store would
        // otherwise keep refusing to write over it.
        QFile::remove(store_.fileName());
        store_.clear();
    }
}

bool Settings::readable() const {
    return store_.status() != QSettings::FormatError;
}

std::optional<double> Settings::zoom() const {
    if (!readable()) return std::nullopt;
    bool ok = false;
    // A value that is not a number or not a zoom step reads as not chosen; a stored 150, if that
    // is a step, gives 1.5.
    const int percent = store_.value(kZoom).toInt(&ok);
    if (!ok || !ui::isZoomStep(percent)) return std::nullopt;
    return percent / 100.0;
}

void Settings::setZoom(double zoom) {
    // The zoom goes back to a percentage; when that is not a step (as for 0) the key is removed,
    // so the next zoom() gives nullopt.
    const int percent = ui::zoomPercent(zoom);
    if (ui::isZoomStep(percent))
        store_.setValue(kZoom, percent);
    else
        store_.remove(kZoom);
}

std::optional<QString> Settings::language() const {
    if (!readable()) return std::nullopt;
    const QString code = store_.value(kLanguage).toString();
    ui::Language language;
    // The code is returned only when parseLanguage accepts it; the parsed Language is dropped, and
    // callers parse the code again.
    if (!ui::parseLanguage(code, language)) return std::nullopt;
    return code;
}

void Settings::setLanguage(const QString& code) {
    store_.setValue(kLanguage, code);
}

QString Settings::folder(const QString& dialog) const {
    if (!readable()) return {};
    const QString path = store_.value(folderKey(dialog)).toString();
    // A folder deleted since it was saved reads as empty, so callers fall back instead of opening
    // a dialog on a missing path.
    return !path.isEmpty() && QDir(path).exists() ? path : QString();
}

void Settings::setFolder(const QString& dialog, const QString& path) {
    store_.setValue(folderKey(dialog), path);
}

bool Settings::wholeRecordings() const {
    // Compared as text because the INI file holds a bool as the word true; a missing key or any
    // other text means off.
    return readable() && store_.value(kWhole).toString() == QStringLiteral("true");
}

void Settings::setWholeRecordings(bool on) {
    store_.setValue(kWhole, on);
}

bool Settings::amplitudeCorrection() const {
    return readable() && store_.value(kCorrection).toString() == QStringLiteral("true");
}

void Settings::setAmplitudeCorrection(bool on) {
    store_.setValue(kCorrection, on);
}

QString Settings::trace(int slot) const {
    if (!readable()) return {};
    const QVariant text = store_.value(traceKey(slot));
    // Only a plain string counts; a value of any other type reads as a free slot.
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

void Settings::setTrace(int slot, const QString& text) {
    if (text.isEmpty())
        store_.remove(traceKey(slot));
    else
        store_.setValue(traceKey(slot), text);
}

QList<QStringList> Settings::recentFiles() const {
    QList<QStringList> entries;
    if (!readable()) return entries;
    // recent/1 … recent/8, each a list of one or two names.
    for (std::size_t i = 1; i <= RecentFiles::kMost; ++i) {
        // Keys run recent/1 to recent/kMost; a plain string is taken as a one-name entry.
        const QVariant v = store_.value(kRecent + QStringLiteral("/%1").arg(i));
        QStringList files;
        if (v.typeId() == QMetaType::QStringList)
            files = v.toStringList();
        else if (v.typeId() == QMetaType::QString)
            files = QStringList{v.toString()};
        // Empty lists and lists of three or more names are dropped, and missing numbers are
        // skipped, so the order is kept but not the numbering.
        if (files.size() == 1 || files.size() == 2) entries << files;
    }
    return entries;
}

void Settings::setRecentFiles(const QList<QStringList>& entries) {
    // Removing the whole group first drops old entries past the new count; at most kMost entries
    // are written, numbered from 1.
    store_.remove(kRecent);
    for (qsizetype i = 0; i < entries.size() && i < qsizetype{RecentFiles::kMost}; ++i)
        store_.setValue(kRecent + QStringLiteral("/%1").arg(i + 1), entries[i]);
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const {
    return readable() ? store_.value(key, fallback) : fallback;
}

void Settings::setValue(const QString& key, const QVariant& value) {
    store_.setValue(key, value);
}

void Settings::sync() {
    store_.sync();
}

} // namespace tavo::app
