/*
 * Supplies the panel's shared looks: button colours, widget palettes and placed labels.
 */
#include "panel/PanelLooks.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

namespace soratobi {

FlatButton::Look PanelLooks::colouredButton(QRgb face) {
  FlatButton::Look look;
  look.face = QColor::fromRgb(face);
  look.disabledText = QColor(0x80, 0x80, 0x80);
  return look;
}

void PanelLooks::setTextColour(QWidget *w, const QColor &text, const QColor &background) {
  QPalette pal = w->palette();
  // Setting a role without a colour group covers all groups, so the text keeps this colour when
  // the widget is disabled.
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::ButtonText, text);
  // An invalid background leaves the fill as it was.
  if (background.isValid()) {
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Button, background); // check boxes fill with the button role
    w->setAutoFillBackground(true);
  }
  w->setPalette(pal);
}

QPalette PanelLooks::ownPalette() {
  const QPalette app = QGuiApplication::palette();
  QPalette pal = app;
  // Setting each colour again marks it as explicitly chosen, so a widget given this palette does
  // not inherit its parent's colours; a plain copy would lack those marks.
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      pal.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                   app.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
  return pal;
}

QLabel *PanelLooks::label(QWidget *parent, const QString &text, QRect geometry) {
  auto *l = new QLabel(text, parent);
  l->setGeometry(geometry);
  return l;
}

} // namespace soratobi
