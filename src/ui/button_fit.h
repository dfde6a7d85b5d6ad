#pragma once
// Button captions that stay whole in their boxes at every zoom.

class QWidget;

namespace tavo::ui {

// Gives every push button, check box and option button under root whose caption does not fit
// its box a face just small enough that it does (down to 70 % of its own size).
void fitButtonCaptions(QWidget& root);

} // namespace tavo::ui
