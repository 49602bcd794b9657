#pragma once

#include <QWidget>

// The fare board window: borderless, 711 x 227, with rounded corners.
class Form1 : public QWidget {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 711;
  static constexpr int ClientHeight = 227;

  explicit Form1(QWidget *parent = nullptr);

  // Gives the window its rounded shape (7 x 7 corner ellipse).
  void applyRoundShape();
  // Drops the window shape again (shutdown).
  void DeleteRgn();
};
