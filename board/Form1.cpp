#include "board/Form1.h"

#include <QBitmap>
#include <QPainter>

Form1::Form1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setFixedSize(ClientWidth, ClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
}

void Form1::applyRoundShape() {
  // A rounded rectangle over the whole client area with a 7 x 7 corner
  // ellipse, drawn without smoothing so the edge is exact.
  QBitmap shape(size());
  shape.fill(Qt::color0);
  QPainter p(&shape);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::color1);
  p.drawRoundedRect(QRectF(0, 0, width(), height()), 3.5, 3.5);
  p.end();
  setMask(shape);
  update();
}

void Form1::DeleteRgn() { clearMask(); }
