#pragma once
// A label whose whole caption stays readable in its fixed box at every zoom. The caption
// itself (text()) is never changed; only the way it is painted:
// - Shrink: a caption wider than the box is drawn in a smaller face, down to a floor; beyond
//   that its lines are cut short with "…".
// - Elide: lines wider than the box are cut short with "…" at once (file names).
// - Wrap: the caption wraps at word boundaries, inside a word only where one word is wider than
//   the box, so no word is cut off at the edge; lines step aside from areas kept clear (other
//   labels lying over the box).
// Whenever a line is cut short the whole caption becomes the label's tooltip.

#include <QLabel>

namespace tavo::ui {

class FitLabel : public QLabel {
    Q_OBJECT
  public:
    enum class Fit { Shrink, Elide, Wrap };

    explicit FitLabel(QWidget* parent = nullptr, Fit fit = Fit::Shrink);

    void setFit(Fit fit);
    Fit fit() const { return fit_; }
    // Works out the face and the lines for the current caption and size; the window calls it
    // after changing the caption.
    void refit();
    // The lines as painted (cut short where needed) and the face they are painted in.
    const QStringList& shownLines() const { return lines_; }
    const QFont& shownFont() const { return shown_; }
    // True when a line had to be cut short.
    bool elided() const { return elided_; }
    // Wrap: areas (in the label's coordinates) that the text must leave clear; a line that
    // would run into one starts right of it instead.
    void setKeepClear(const QList<QRect>& areas);
    const QList<QRect>& keepClear() const { return keepClear_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void paintWrapped(QPainter& g);

    Fit fit_;
    QList<QRect> keepClear_;
    QFont shown_;
    QStringList lines_;
    bool elided_ = false;
    QString fittedText_;
    QSize fittedSize_;
    QFont fittedFont_;
};

} // namespace tavo::ui
