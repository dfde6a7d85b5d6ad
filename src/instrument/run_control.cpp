/*
 * Pauses, resumes and restarts the run by setting paused and the start and pause lamps; a start
 * also resets the average.
 */
#include "core/number_text.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::runpause() {
    paused = true;
    panel.ledstart.colour = colours::lampOff;
    panel.ledpause.colour = colours::lampOn;
}

void Analyzer::runresume() {
    // Resuming is refused with a beep once a counting average has reached the count the slider
    // sets.
    if (avgon && avgcounts() && roundEven(avgcount) >= panel.hsavg.value()) {
        host().beep();
        return;
    }
    paused = false;
    panel.ledstart.colour = colours::lampOn;
    panel.ledpause.colour = colours::lampOff;
}

void Analyzer::cmdstart_click() {
    paused = false;
    panel.ledstart.colour = colours::lampOn;
    panel.ledpause.colour = colours::lampOff;
    avgreset();
}

void Analyzer::cmdpause_click() {
    if (paused)
        runresume();
    else
        runpause();
}

} // namespace tavo
