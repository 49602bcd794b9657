#pragma once

#include <QColor>
#include <QPushButton>

namespace soratobi {

// A push button of the panel drawn flat in one face colour inside a
// two-pixel bevel: the top and left edges in a lighter shade of the bevel
// colour and the bottom and right edges in the bevel colour itself while
// raised, the other way round while sunken. No hover change; a dotted
// frame in the caption's colour shows the focus when it came from the
// keyboard (Tab), not after a click. The caption is centred on one line,
// or wrapped onto several lines for the narrow buttons ("データ送り").
class FlatButton : public QPushButton {
  Q_OBJECT
public:
  // How the button looks in each state; invalid colours take the ordinary
  // state's.
  struct Look {
    QColor face;
    QColor bevel = QColor(0xf0, 0xf0, 0xf0);
    QColor text = Qt::black;
    QColor disabledText;
    // Sinks while held down.
    bool sinks = true;
    // A checked button sinks with its own face and bevel.
    QColor checkedFace;
    QColor checkedBevel;
  };

  FlatButton(const QString &caption, const Look &look, QWidget *parent = nullptr);

  const Look &look() const { return look_; }
  void setCaptionWraps(bool wraps) { wraps_ = wraps; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  static constexpr int BevelWidth = 2;

  bool sunken() const;
  void drawBevel(QPainter &p, const QColor &colour, bool sunken) const;
  void drawCaption(QPainter &p) const;

  Look look_;
  bool wraps_ = false;
  bool keyboardFocus_ = false;
};

} // namespace soratobi
