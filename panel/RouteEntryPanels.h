#pragma once

#include "panel/KeypadEntry.h"
#include "trip/TripAction.h"

#include <QList>
#include <QObject>
#include <QRegion>

#include <array>
#include <optional>
#include <span>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace soratobi {

class TripController;

// The route entry on the left of the control panel: two panels on top of
// each other, one in front. The lists ("系統設定"): five lists of the route
// digits and three of the section digits. The keypad: a window showing the
// route and section typed, the keys 0-9, "系統" and "区間". Each has its
// Reset. A double-click on a panel (or F2) sends it to the back and brings
// the other to the front.
class RouteEntryPanels : public QObject {
  Q_OBJECT
public:
  static constexpr int Lists = 0;
  static constexpr int Keypad = 1;
  static constexpr int KeypadKeys = 12;

  // Built on panel, the captions in the Japanese face.
  RouteEntryPanels(QWidget &panel, const QString &japaneseFace);

  // The trip whose sounds a key and a digit chosen play.
  void setTrip(TripController *trip) { trip_ = trip; }

  // Panel 0 (Lists) or 1 (Keypad), and the one in front.
  QGroupBox *panel(int i) const { return panels_.at(size_t(i)); }
  int front() const;
  // The mode the settings file keeps: the panel last sent to the back.
  int mode() const { return mode_; }
  void sendBack(int panel);
  void switchPanels() { sendBack(front()); }

  QPushButton *resetButton(int panel) const { return resetButtons_.at(size_t(panel)); }
  QPushButton *frontReset() const { return resetButton(front()); }
  QPushButton *keypadKey(int index) const { return keys_.at(size_t(index)); }

  // A key of the keypad pressed (a digit, KeypadEntry's route or section
  // key), and the last digit of the number typed taken back.
  void pressKey(int index);
  void deleteDigit();
  // A digit chosen (or its choice taken back) in a list.
  void routeDigitChosen(int list);
  void sectionDigitChosen(int list);
  // Chooses digit in the list with the focus, or takes its choice back
  // without one, as a click would (a keyboard's digits and Backspace);
  // false when no list has the focus.
  bool chooseInFocusedList(std::optional<int> digit);

  // The route and section entered on panel, as Reset takes them.
  QString routeEntered(int panel) const;
  QString sectionEntered(int panel) const;
  // A Reset with what panel shows.
  TripAction entered(int panel) const;
  // Enters action's own route and section on the panel in front, as the
  // driver would there.
  void enter(const TripAction &action);

  // What Tab walks, in order: both panels' controls (the hidden are passed
  // over).
  QList<QWidget *> tabChain() const;

  // The rounded keys (at the first show), and released at shutdown.
  void createKeypadShapes();
  void releaseKeypadShapes();
  const QRegion &keypadShape(int i) const { return shapes_.at(size_t(i)); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildLists();
  void buildKeypad();
  void showKeypad();
  void enterRoute(const QString &route);
  void enterSection(int section);
  static void chooseDigits(std::span<QListWidget *const> lists, const QString &digits,
                           const std::function<void(int list)> &chosen);
  static QString listDigits(std::span<QListWidget *const> lists);

  QWidget &host_;
  QString japanese_;
  TripController *trip_ = nullptr;
  int mode_ = 0;
  std::array<QGroupBox *, 2> panels_{};
  std::array<QListWidget *, 5> routeLists_{};
  std::array<QListWidget *, 3> sectionLists_{};
  QFrame *divider_ = nullptr;
  std::array<QPushButton *, 2> resetButtons_{};
  std::array<QPushButton *, KeypadKeys> keys_{};
  std::array<QRegion, KeypadKeys> shapes_;
  std::array<QLabel *, 3> keypadTexts_{};
  QLabel *keypadWindow_ = nullptr;
  KeypadEntry keypad_;
};

} // namespace soratobi
