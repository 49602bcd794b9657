#pragma once

#include <QGroupBox>

namespace soratobi {

// A group box of the style's look whose title is drawn in a face of its
// own: the frame and the title's place stay as the group's font lays them
// out, and measuring the title never needs characters the group's face
// lacks.
class TitleFaceGroupBox : public QGroupBox {
  Q_OBJECT
public:
  using QGroupBox::QGroupBox;

  // Empty: the group's font.
  void setTitleFamily(const QString &family);
  const QString &titleFamily() const { return titleFamily_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString titleFamily_;
};

} // namespace soratobi
