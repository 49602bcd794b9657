#pragma once

#include <QImage>
#include <QWidget>

namespace soratobi {

// The panel's ticket preview: a white picture with a persistent
// image. The ticket plug-in draws into the image; the widget shows it. A
// right-button press is handed on to the panel for its copy menu.
class TicketPreview : public QWidget {
  Q_OBJECT
public:
  static constexpr int StartWidth = 220;
  static constexpr int StartHeight = 93;

  explicit TicketPreview(QWidget *parent = nullptr);

  QImage &image() { return image_; }
  const QImage &image() const { return image_; }
  QColor backColor() const { return Qt::white; }
  // Clears the image to the background colour.
  void clear();
  // A new size for the picture and its image (the plug-in's ticket size);
  // the image starts blank.
  void resizePicture(int width, int height);

signals:
  void rightButtonPressed(const QPoint &globalPos);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  QImage image_;
};

} // namespace soratobi
