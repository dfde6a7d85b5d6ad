/*
 * Makes each LampWidget answer assistive tools as a read-only check box whose checked state is the
 * lamp's lit flag. A factory installed on the first lamp built gives every LampWidget a
 * LampAccessible. setLit announces a state change only when the flag really changes.
 */
#include "ui/lamp_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavo::ui {

namespace {

class LampAccessible : public QAccessibleWidget {
  public:
    explicit LampAccessible(LampWidget* lamp) : QAccessibleWidget(lamp, QAccessible::CheckBox) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const LampWidget*>(widget())->lit();
        s.readOnly = true;
        return s;
    }
};

QAccessibleInterface* lampInterface(const QString& className, QObject* object) {
    // The match is on the class's qualified meta-object name; any other object gets nullptr, which
    // leaves it to the other factories.
    if (className == QLatin1String("tavo::ui::LampWidget") && object && object->isWidgetType())
        return new LampAccessible(static_cast<LampWidget*>(object));
    return nullptr;
}

} // namespace

LampWidget::LampWidget(QWidget* parent) : QWidget(parent) {
    // The toolkit keeps its factories in a list of its own; one entry serves every lamp.
    static const bool installed = [] {
        QAccessible::installFactory(lampInterface);
        return true;
    }();
    (void)installed;
}

void LampWidget::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace tavo::ui
