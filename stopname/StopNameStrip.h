#pragma once

#include <QImage>
#include <QWidget>

namespace soratobi {

// The strip of the stop-name display: a persistent image that carries the
// dots. What is drawn stays until the strip is cleared; painting only
// copies the image, so moving the strip never redraws a dot.
class StopNameStrip : public QWidget {
  Q_OBJECT
public:
  StopNameStrip(int width, int height, QWidget *parent = nullptr);

  const QImage &image() const { return image_; }
  QColor background() const { return background_; }

  // Sets the background and erases the strip to it.
  void setBackground(const QColor &color);
  void clear();
  // Gives the strip a new height; its content is erased.
  void setStripHeight(int height);
  // One dot; points outside the strip are ignored.
  void setDot(int x, int y, QRgb color);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage image_;
  QColor background_;
};

} // namespace soratobi
