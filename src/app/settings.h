#pragma once
// What the program remembers between runs, in the toolkit's settings store: the zoom, the
// language, the last folder of each file dialog. A missing, damaged or odd value reads as
// the default, without a word to the user.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tavo::app {

class Settings {
  public:
    // The user's settings file of organisation "TAVO", application "tavo" (INI format); the
    // folder follows QSettings::setPath, so tests can point it elsewhere.
    Settings();

    // One of the zoom steps; nullopt: not chosen yet (the window picks its zoom from the
    // screen).
    std::optional<double> zoom() const;
    // Remembers a zoom step; any other zoom (0) forgets the choice.
    void setZoom(double zoom);
    // "ja" or "en"; nullopt: follow the system's locale.
    std::optional<QString> language() const;
    void setLanguage(const QString& code);
    // The last folder of a dialog ("files": the data and save dialogs, which share the
    // program's current directory; "pictures": the picture export); empty when unknown or gone.
    QString folder(const QString& dialog) const;
    void setFolder(const QString& dialog, const QString& path);
    // "Whole recordings" of the Analysis menu: off unless it was turned on.
    bool wholeRecordings() const;
    void setWholeRecordings(bool on);
    // "Amplitude correction" of the Analysis menu: off unless it was turned on.
    bool amplitudeCorrection() const;
    void setAmplitudeCorrection(bool on);
    // The text of reference trace slot (0 … 3) as the engine's traces give it; empty when the
    // slot was free. Setting an empty text forgets the slot.
    QString trace(int slot) const;
    void setTrace(int slot, const QString& text);
    // File ▸ Open Recent, newest first: each entry the one or two files of a load; entries
    // that are not lists of names are left out.
    QList<QStringList> recentFiles() const;
    void setRecentFiles(const QList<QStringList>& entries);
    // Any other remembered choice (sound cards, ...), or fallback.
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& value);

    // Writes the settings out now (they are written on destruction anyway).
    void sync();
    QString fileName() const { return store_.fileName(); }

  private:
    // False when the file is damaged: then nothing is read from it.
    bool readable() const;

    QSettings store_;
};

} // namespace tavo::app
