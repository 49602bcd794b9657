#pragma once

#include <QColor>
#include <QGroupBox>

namespace soratobi {

// A group box of the black panel: a one-pixel line round a black field a few
// pixels below the top, with the title set into the top line near its left
// end, in the group's text colour.
class LinedGroupBox : public QGroupBox {
  Q_OBJECT
public:
  LinedGroupBox(const QString &title, const QColor &line, QWidget *parent = nullptr);

  // The title's face, of the group's own size; empty: the group's font.
  // The group's buttons keep their own face.
  void setTitleFamily(const QString &family);
  const QString &titleFamily() const { return titleFamily_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  static constexpr int FieldTop = 6;  // the line's distance from the top
  static constexpr int TitleLeft = 6; // the gap's distance from the left edge
  static constexpr int TitleRise = 2; // the title text starts this far above the top
  static constexpr int TitlePad = 2;  // blank on each side of the title text
  static constexpr int TitleSpace = 3;

  QFont titleFont() const;
  QRect titleGap(const QFontMetrics &fm) const;

  QColor line_;
  QString titleFamily_;
};

} // namespace soratobi
