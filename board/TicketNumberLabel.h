#pragma once

#include <QFont>
#include <QLabel>
#include <QStaticText>

#include <cstdint>

namespace soratobi {

class BoardFaces;

// A ticket-number label of the board: centred text on a transparent
// background. It keeps the face by its board name and size in points, as
// they were set, and draws with the installed font that stands for it.
class TicketNumberLabel : public QLabel {
  Q_OBJECT
public:
  TicketNumberLabel(BoardFaces &faces, QWidget *parent = nullptr);

  QString faceName() const { return faceName_; }
  void setFaceName(const QString &name);
  double faceSize() const { return faceSize_; }
  void setFaceSize(double pointSize);
  bool faceBold() const { return faceBold_; }
  void setFaceBold(bool bold);

  // Text colour in Windows order (red in the lowest byte).
  uint32_t textColor() const { return textColor_; }
  void setTextColor(uint32_t color);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  void applyFace();
  // Lays the caption out again when its text or face changed since.
  void prepareCaption();

  BoardFaces &faces_;
  QString faceName_;
  double faceSize_ = 12.0;
  bool faceBold_ = true;
  uint32_t textColor_ = 0;

  // The caption as laid out last, with the measures its place comes from.
  QStaticText caption_;
  QString captionText_;
  QFont captionFont_;
  double captionWidth_ = 0;
  double captionInkMiddle_ = 0;
  double captionAscent_ = 0;
};

} // namespace soratobi
