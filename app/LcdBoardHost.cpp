/*
 * Feeds the trip's display calls to the LCD board and keeps that board's options and window state.
 * A call reaches FareBoards, which repeats it on each board it was given; LcdFareBoard passes it
 * to the LcdBoardModel it shares with the window. LcdBoardHost owns that model, the window and the
 * adapter, and moves options between three places: the preferences, the model and a trip script.
 * Route extras arrive with setRoute and are looked up by setStopDetails, so the route has to be
 * set before its stops.
 */
#include "app/LcdBoardHost.h"

#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace soratobi {

// ---------------------------------------------------------------- both boards

void FareBoards::setCell(int cell, const QVariant &value) {
  // The boards are borrowed, not owned: the pointers must be non-null and outlive this object.
  // They are called in the order the constructor received them.
  for (FareBoard *b : boards_)
    b->setCell(cell, value);
}
void FareBoards::lightAllSegments() {
  for (FareBoard *b : boards_)
    b->lightAllSegments();
}
void FareBoards::blankCells() {
  for (FareBoard *b : boards_)
    b->blankCells();
}
void FareBoards::setStopName(const QString &name) {
  for (FareBoard *b : boards_)
    b->setStopName(name);
}
void FareBoards::stopClock() {
  for (FareBoard *b : boards_)
    b->stopClock();
}
void FareBoards::resumeClock() {
  for (FareBoard *b : boards_)
    b->resumeClock();
}
void FareBoards::setRoute(const QString &routeNumber, const QString &destination,
                          const RouteExtras &extras) {
  for (FareBoard *b : boards_)
    b->setRoute(routeNumber, destination, extras);
}
void FareBoards::setStopDetails(const StopDetails &details) {
  for (FareBoard *b : boards_)
    b->setStopDetails(details);
}

// ---------------------------------------------------------------- the LCD board

void LcdFareBoard::setCell(int cell, const QVariant &value) { model_.setCell(cell, value); }
void LcdFareBoard::lightAllSegments() { model_.lightAllSegments(); }
void LcdFareBoard::blankCells() { model_.blankCells(); }
void LcdFareBoard::setStopName(const QString &name) { model_.setStopName(name); }
void LcdFareBoard::stopClock() { model_.stopClock(); }
void LcdFareBoard::resumeClock() { model_.resumeClock(); }

void LcdFareBoard::setRoute(const QString &routeNumber, const QString &destination,
                            const RouteExtras &extras) {
  // The model gets just the number and destination; the extras stay here until setStopDetails
  // picks out one stop's part. A new route replaces them whole, so nothing of the previous route's
  // stops is left over.
  extras_ = extras;
  model_.setRoute(routeNumber, destination);
}

void LcdFareBoard::setStopDetails(const StopDetails &details) {
  LcdStopDetails d;
  d.firstTicket = details.firstTicket;
  d.lastTicket = details.lastTicket;
  d.lateNight = details.lateNight;
  // A stop without an entry in the extras is normal: names, faresAbove40 and childFares then keep
  // the defaults of a fresh LcdStopDetails, so the previous stop's values cannot linger.
  if (const StopExtras *e = extras_.stop(details.entry)) {
    d.names = e->names;
    d.faresAbove40 = e->faresAbove40;
    d.childFares = e->childFares;
  }
  model_.setStopDetails(d);
}

// ---------------------------------------------------------------- the host

Options::Display LcdBoardHost::read(const QSettings &settings) {
  Options::Display d;
  const QString model = settings.value(QLatin1String(ModelKey)).toString();
  // Anything but the exact text "lcd", a missing key included, selects the LED board.
  d.model =
      model == QLatin1String("lcd") ? Options::Display::Model::Lcd : Options::Display::Model::Led;
  d.childFares = settings.value(QLatin1String(ChildFaresKey), true).toBool();
  d.notice = settings.value(QLatin1String(NoticeKey)).toString();
  // toInt alone gives 0 for a missing or non-numeric value, so ok is checked as well as the range.
  // A stored "abc" or 0 leaves languageSeconds at the default that Display was built with.
  bool ok = false;
  const int seconds = settings.value(QLatin1String(LanguageSecondsKey)).toInt(&ok);
  if (ok && seconds >= 1 && seconds <= Options::Display::MaxLanguageSeconds)
    d.languageSeconds = seconds;
  return d;
}

// Uses the same keys and the same "lcd"/"led" words as read, so the two must change together. The
// seconds are stored unchecked; read is where a value outside the range is dropped.
void LcdBoardHost::write(const Options::Display &display, QSettings &settings) {
  settings.setValue(QLatin1String(ModelKey), display.model == Options::Display::Model::Lcd
                                                 ? QStringLiteral("lcd")
                                                 : QStringLiteral("led"));
  settings.setValue(QLatin1String(ChildFaresKey), display.childFares);
  settings.setValue(QLatin1String(NoticeKey), display.notice);
  settings.setValue(QLatin1String(LanguageSecondsKey), display.languageSeconds);
}

// The window and the fare board are built from *model_, so model_ has to be declared before them
// in the class: members are initialised in that order and destroyed in reverse, which keeps the
// model alive longer than both.
LcdBoardHost::LcdBoardHost(const Clock &clock, QSettings *settings, QObject *parent)
    : QObject(parent), settings_(settings), model_(std::make_unique<LcdBoardModel>(clock)),
      window_(std::make_unique<LcdBoardWidget>(*model_)),
      fareBoard_(std::make_unique<LcdFareBoard>(*model_)) {
  // With this policy Qt emits customContextMenuRequested instead of handling the menu itself,
  // which leaves building the menu to whoever connects to that signal.
  window_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A full-screen request from the window goes through setFullScreen, so it is remembered like one
  // from the menu.
  connect(window_.get(), &LcdBoardWidget::fullScreenAsked, this,
          [this](bool on) { setFullScreen(on); });
}

LcdBoardHost::~LcdBoardHost() = default;

void LcdBoardHost::apply(const Options::Display &display) {
  model_->setChildColumnShown(display.childFares);
  model_->setNotice(display.notice);
  // Widened before multiplying, so the product is computed in 64 bits.
  model_->setLanguageDwellMs(qint64(display.languageSeconds) * 1000);
}

TripScript::LcdOptions LcdBoardHost::scriptOptions() const {
  using Lcd = TripScript::LcdOptions;
  // Whole seconds, rounded down and then held within 1 to MaxSeconds: 2500 ms gives 2, while 400
  // ms gives 0 and is raised to 1.
  auto seconds = [](qint64 ms) { return int(std::clamp<qint64>(ms / 1000, 1, Lcd::MaxSeconds)); };
  Lcd lcd;
  lcd.childFares = model_->childColumnShown();
  lcd.notice = model_->notice().left(Lcd::MaxNoticeLength);
  lcd.languageSeconds = seconds(model_->rotation().dwellMs());
  lcd.pageSeconds = seconds(model_->pageDwellMs());
  return lcd;
}

// The display's model choice is left as it was, and nothing is written to the preferences here.
void LcdBoardHost::applyScript(const TripScript::LcdOptions &lcd, Options::Display &display) {
  display.childFares = lcd.childFares;
  display.notice = lcd.notice;
  display.languageSeconds = lcd.languageSeconds;
  apply(display);
  // Options::Display as used here carries no page time, so apply does not set it and it goes
  // straight to the model.
  model_->setPageDwellMs(qint64(lcd.pageSeconds) * 1000);
}

void LcdBoardHost::remember(const Options::Display &display) {
  if (settings_)
    write(display, *settings_);
}

bool LcdBoardHost::fullScreen() const { return window_->isFullScreen(); }

void LcdBoardHost::setFullScreen(bool on, QScreen *screen) {
  if (on)
    window_->showFullScreenOn(screen);
  else
    window_->leaveFullScreen();
  if (settings_) {
    settings_->setValue(QLatin1String(FullScreenKey), on);
    // Without a given screen the stored name stays, so switching full screen off and on again does
    // not forget the screen picked earlier.
    if (on && screen)
      settings_->setValue(QLatin1String(ScreenKey), screen->name());
  }
}

void LcdBoardHost::showAsRemembered() {
  if (settings_ && settings_->value(QLatin1String(FullScreenKey)).toBool()) {
    const QString name = settings_->value(QLatin1String(ScreenKey)).toString();
    // Stays null when the remembered screen is no longer connected; the window then goes full
    // screen where it stands.
    QScreen *screen = nullptr;
    for (QScreen *s : QGuiApplication::screens())
      if (s->name() == name)
        screen = s;
    // Calls the window directly rather than setFullScreen, so showing it does not write the
    // preferences again.
    window_->showFullScreenOn(screen);
    return;
  }
  window_->show();
}

void LcdBoardHost::fillModelMenu(QMenu &menu, Options::Display::Model chosen,
                                 const std::function<void(Options::Display::Model)> &choose) {
  QMenu *sub = menu.addMenu(QStringLiteral("運賃表示器の種類"));
  // An action group is exclusive by default, so checking one model unchecks the other. Being a
  // child of the submenu, it is deleted with it.
  auto *group = new QActionGroup(sub);
  const std::pair<const char *, Options::Display::Model> models[] = {
      {"LED", Options::Display::Model::Led}, {"液晶", Options::Display::Model::Lcd}};
  for (const auto &[caption, model] : models) {
    QAction *a = sub->addAction(QString::fromUtf8(caption));
    a->setCheckable(true);
    a->setChecked(model == chosen);
    group->addAction(a);
    // A plain copy for the lambda, since C++17 does not allow capturing a structured binding.
    // choose is captured by value too, because the caller's function object may be gone by the
    // time an item is picked.
    const Options::Display::Model m = model;
    QObject::connect(a, &QAction::triggered, sub, [choose, m] { choose(m); });
  }
}

void LcdBoardHost::fillWindowMenu(QMenu &menu) {
  QAction *full = menu.addAction(QStringLiteral("全画面表示"));
  full->setCheckable(true);
  // Set before the connection below: setChecked emits toggled, which would otherwise call
  // setFullScreen and write the preferences merely because the menu was opened.
  full->setChecked(fullScreen());
  connect(full, &QAction::toggled, this, [this](bool on) { setFullScreen(on); });
  const QList<QScreen *> screens = QGuiApplication::screens();
  if (screens.size() > 1) {
    QMenu *sub = menu.addMenu(QStringLiteral("全画面表示する画面"));
    for (QScreen *s : screens) {
      QAction *a = sub->addAction(QStringLiteral("%1 (%2 × %3)")
                                      .arg(s->name())
                                      .arg(s->size().width())
                                      .arg(s->size().height()));
      // Listens to triggered and always passes true, so picking a screen while already full screen
      // asks for the move to that one.
      connect(a, &QAction::triggered, this, [this, s] { setFullScreen(true, s); });
    }
  }
}

} // namespace soratobi
