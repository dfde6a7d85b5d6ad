#pragma once
// A main window at a fixed zoom for the UI tests, with lookups of its controls by name.

#include "ui/frm_main.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

namespace tavo::ui::test {

// The zoom the tests build the window at: not 100 %, so scaling errors show.
inline constexpr double kTestZoom = 1.5;

// A length in layout units at the test zoom, rounded as the window rounds it.
inline int scaled(double units) {
    return static_cast<int>(std::lround(units * kTestZoom / kUnitsPerPixel));
}

inline QColor rgb(Rgb c) {
    return {c.r, c.g, c.b};
}

class WindowTest : public ::testing::Test {
  protected:
    FrmMain frm{kTestZoom};
    Analyzer& a = frm.analyzer();

    template <class W = QWidget> W* find(const char* name) {
        W* w = frm.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends a full mouse click (press and release) of the given button to a widget.
    void mouseClick(QWidget* w, Qt::MouseButton button) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Runs one tick of a timer as its timeout would.
    void tick(const char* timer) {
        auto* t = frm.findChild<QTimer*>(QString::fromLatin1(timer));
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(t, "timeout"));
    }
};

} // namespace tavo::ui::test
