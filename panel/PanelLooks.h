#pragma once

#include "panel/FlatButton.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace soratobi::PanelLooks {

constexpr QRgb KeyGrey = 0xffe0e0e0;
constexpr QRgb StepYellow = 0xffffff00;
constexpr QRgb AnnouncementGreen = 0xff00c000;

// A flat button of the panel in face colour: black caption, grey when
// disabled, sunk while held down.
FlatButton::Look colouredButton(QRgb face);

// The text colour of w, and its background when one is given.
void setTextColour(QWidget *w, const QColor &text, const QColor &background = QColor());

// The application's colours, every role set, so a widget keeps them inside
// a coloured frame.
QPalette ownPalette();

QLabel *label(QWidget *parent, const QString &text, QRect geometry);

// Japanese captions in a Japanese face of the widget's own size and weight:
// a Latin face would send every character through the font fallback first.
template <class W> W *inFace(W *w, const QString &family) {
  if (family.isEmpty())
    return w;
  QFont f = w->font();
  f.setFamilies({family});
  w->setFont(f);
  return w;
}

// Names w for tests and assistive tools; returns it.
template <class W> W *named(W *w, const QString &name) {
  w->setObjectName(name);
  return w;
}

} // namespace soratobi::PanelLooks
