#pragma once
// The reference traces between runs: the slots the settings hold come back into the window's
// analyzer, and every later change of the traces is written to the settings at once.

namespace tavo::ui {
class MainWindow;
}

namespace tavo::app {

class Settings;

// Restores the kept traces into window (a damaged entry leaves its slot free, without a word)
// and keeps the traces in settings from now on; settings must outlive window.
void keepTraces(ui::MainWindow& window, Settings& settings);

} // namespace tavo::app
