// How the panel's own widgets draw themselves: the flat coloured buttons,
// the lined group of the backlight, the group whose title has a face of its
// own, the narrow scroll bars of the digit lists, and the faces of the
// panel's captions.
#include "board/BoardFaces.h"
#include "panel/ControlPanel.h"
#include "panel/FlatButton.h"
#include "panel/LinedGroupBox.h"
#include "panel/NarrowScrollBar.h"
#include "panel/TitleFaceGroupBox.h"
#include "tests/support/PanelParts.h"
#include "tests/support/SimulatorFixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace soratobi;
using namespace soratobi::PanelParts;

namespace {

QImage shot(QWidget &w) { return w.grab().toImage(); }

// The bounding box of the pixels of image inside area that differ from
// the colour at area's top-left corner.
QRect inkIn(const QImage &image, const QRect &area) {
  const QRgb ground = image.pixel(area.topLeft());
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != ground)
        ink |= QRect(x, y, 1, 1);
  return ink;
}

bool contains(const QImage &image, const QColor &colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour)
        return true;
  return false;
}

FlatButton::Look keyLook() {
  FlatButton::Look look;
  look.face = QColor(0, 192, 0);
  look.disabledText = QColor(0x80, 0x80, 0x80);
  return look;
}

// The caption of the panel's widget w, with the face it is drawn in.
struct Caption {
  QString text;
  QFont face;
};

Caption captionOf(QWidget *w) {
  QFont face = w->font();
  QString family;
  QString text;
  if (auto *b = qobject_cast<QAbstractButton *>(w))
    text = b->text();
  else if (auto *l = qobject_cast<QLabel *>(w))
    text = l->text();
  if (auto *g = qobject_cast<LinedGroupBox *>(w)) {
    text = g->title();
    family = g->titleFamily();
  } else if (auto *g = qobject_cast<TitleFaceGroupBox *>(w)) {
    text = g->title();
    family = g->titleFamily();
  }
  if (!family.isEmpty())
    face.setFamilies({family});
  return {text, face};
}

bool latinOnly(const QString &text) {
  for (QChar c : text)
    if (c.unicode() >= 0x2000)
      return false;
  return true;
}

} // namespace

class tst_PanelLook : public QObject {
  Q_OBJECT
private slots:
  void flatButtonBevel_data();
  void flatButtonBevel();
  void flatButtonCaption_data();
  void flatButtonCaption();
  void flatButtonShowsKeyboardFocus_data();
  void flatButtonShowsKeyboardFocus();
  void linedGroupSetsTheTitleIntoItsLine();
  void titleFaceGroupKeepsTheStylesPlaces();
  void narrowScrollBarTakesItsExtent();
  void panelCaptionsNeedNoFallbackFace();
};

// Raised: light top and left, bevel colour at the bottom and right; sunken
// the other way round; a checked button sinks in its own colours.
void tst_PanelLook::flatButtonBevel_data() {
  QTest::addColumn<bool>("sinks");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<bool>("down");
  QTest::addColumn<QColor>("face");
  QTest::addColumn<QColor>("topLeft");
  QTest::addColumn<QColor>("bottomRight");
  const QColor green(0, 192, 0);
  const QColor bevel(0xf0, 0xf0, 0xf0);
  const QColor grey(0x80, 0x80, 0x80);
  const QColor pale(0xe8, 0xe8, 0xe8);
  QTest::newRow("raised") << true << false << false << green << QColor(Qt::white) << bevel;
  QTest::newRow("held down it sinks")
      << true << false << true << green << bevel << QColor(Qt::white);
  QTest::newRow("held down it stays raised when it does not sink")
      << false << false << true << green << QColor(Qt::white) << bevel;
  QTest::newRow("checked it sinks in its own colours")
      << false << true << false << pale << grey << grey.lighter();
}

void tst_PanelLook::flatButtonBevel() {
  QFETCH(bool, sinks);
  QFETCH(bool, checked);
  QFETCH(bool, down);
  QFETCH(QColor, face);
  QFETCH(QColor, topLeft);
  QFETCH(QColor, bottomRight);
  FlatButton::Look look = keyLook();
  look.sinks = sinks;
  look.checkedFace = QColor(0xe8, 0xe8, 0xe8);
  look.checkedBevel = QColor(0x80, 0x80, 0x80);
  FlatButton b(QString(), look);
  b.setCheckable(true);
  b.setChecked(checked);
  b.setDown(down);
  b.resize(40, 30);
  const QImage image = shot(b);
  QCOMPARE(image.pixelColor(20, 15), face);
  QCOMPARE(image.pixelColor(20, 0), topLeft);      // top
  QCOMPARE(image.pixelColor(1, 15), topLeft);      // left
  QCOMPARE(image.pixelColor(20, 29), bottomRight); // bottom
  QCOMPARE(image.pixelColor(38, 15), bottomRight); // right
  QCOMPARE(image.pixelColor(3, 3), face);          // inside the bevel
}

// The caption in the look's colour, grey when disabled; wrapped captions
// take several lines in a narrow button.
void tst_PanelLook::flatButtonCaption_data() {
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("wraps");
  QTest::addColumn<QColor>("ink");
  QTest::addColumn<bool>("severalLines");
  QTest::newRow("enabled") << true << false << QColor(Qt::black) << false;
  QTest::newRow("disabled") << false << false << QColor(0x80, 0x80, 0x80) << false;
  QTest::newRow("wrapped") << true << true << QColor(Qt::black) << true;
}

void tst_PanelLook::flatButtonCaption() {
  QFETCH(bool, enabled);
  QFETCH(bool, wraps);
  QFETCH(QColor, ink);
  QFETCH(bool, severalLines);
  FlatButton b(QStringLiteral("WWW WWW"), keyLook());
  QFont big = b.font();
  big.setPixelSize(16);
  big.setBold(true);
  b.setFont(big);
  b.setCaptionWraps(wraps);
  b.setEnabled(enabled);
  b.resize(44, 60);
  const QImage image = shot(b);
  QVERIFY(contains(image, ink));
  QCOMPARE(contains(image, enabled ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black)), false);
  const QRect text = inkIn(image, QRect(2, 2, 40, 56));
  QCOMPARE(text.height() > QFontMetrics(big).height(), severalLines);
}

// A dotted frame in the caption's colour inside the bevel while the focus
// came by Tab; none after a click.
void tst_PanelLook::flatButtonShowsKeyboardFocus_data() {
  QTest::addColumn<int>("reason");
  QTest::addColumn<bool>("framed");
  QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
  QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
  QTest::newRow("click") << int(Qt::MouseFocusReason) << false;
}

void tst_PanelLook::flatButtonShowsKeyboardFocus() {
  QFETCH(int, reason);
  QFETCH(bool, framed);
  QWidget window;
  window.resize(80, 40);
  auto *b = new FlatButton(QString(), keyLook(), &window);
  b->setGeometry(0, 0, 40, 30);
  auto *other = new FlatButton(QString(), keyLook(), &window);
  other->setGeometry(40, 0, 40, 30);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  other->setFocus(Qt::MouseFocusReason);
  b->setFocus(Qt::FocusReason(reason));
  QVERIFY(b->hasFocus());
  // The caption is empty: black is the frame's alone, and it keeps off the
  // bevel.
  const QImage image = shot(*b);
  QCOMPARE(contains(image, Qt::black), framed);
  QCOMPARE(contains(image.copy(2, 2, 36, 26), Qt::black), framed);
  other->setFocus(Qt::TabFocusReason);
  QCOMPARE(contains(shot(*b), Qt::black), false);
}

void tst_PanelLook::linedGroupSetsTheTitleIntoItsLine() {
  const QColor line(0x80, 0x80, 0x80);
  LinedGroupBox plain(QString(), line);
  LinedGroupBox titled(QStringLiteral("AB"), line);
  QPalette white = titled.palette();
  white.setColor(QPalette::WindowText, Qt::white);
  titled.setPalette(white);
  for (LinedGroupBox *g : {&plain, &titled})
    g->resize(100, 40);
  const QImage open = shot(plain);
  const QImage set = shot(titled);
  // The line runs round the field, six pixels below the top.
  for (const QPoint at : {QPoint(0, 20), QPoint(99, 20), QPoint(50, 39), QPoint(20, 6)})
    QCOMPARE(open.pixelColor(at), line);
  QCOMPARE(open.pixelColor(50, 20), QColor(Qt::black));
  // The title breaks the top line from six pixels in and is drawn there.
  QCOMPARE(set.pixelColor(5, 6), line);
  QCOMPARE(set.pixelColor(6, 6) == line, false);
  QCOMPARE(set.pixelColor(95, 6), line);
  QVERIFY(contains(set, Qt::white));
  QVERIFY(inkIn(set, QRect(7, 0, 30, 14)).left() >= 7);
}

// With the group's own face the title lands where the style puts it, and
// the frame is the style's.
void tst_PanelLook::titleFaceGroupKeepsTheStylesPlaces() {
  QGroupBox reference(QStringLiteral("Announcements"));
  TitleFaceGroupBox own(QStringLiteral("Announcements"));
  for (QGroupBox *g : {&reference, static_cast<QGroupBox *>(&own)})
    g->resize(90, 80);
  const QImage want = shot(reference);
  const QImage got = shot(own);
  const QRect band(0, 0, 90, QFontMetrics(reference.font()).height() + 2);
  QCOMPARE(inkIn(got, band), inkIn(want, band));
  const QRect frame = QRect(0, band.bottom() + 1, 90, 80 - band.height());
  QCOMPARE(inkIn(got, frame), inkIn(want, frame));
}

void tst_PanelLook::narrowScrollBarTakesItsExtent() {
  QListWidget list;
  list.setVerticalScrollBar(new NarrowScrollBar(11, Qt::Vertical));
  list.setHorizontalScrollBar(new NarrowScrollBar(7, Qt::Horizontal));
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list.resize(60, 60);
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  QCOMPARE(list.verticalScrollBar()->width(), 11);
  QCOMPARE(list.horizontalScrollBar()->height(), 7);
}

// Every Japanese caption of the panel is drawn in a face that has all its
// characters (no look-up in the fallback faces); Latin captions keep the
// face they would have anyway. The digit lists keep their narrow bars.
void tst_PanelLook::panelCaptionsNeedNoFallbackFace() {
  const QStringList faces = BoardFaces::defaultStandIns();
  if (std::none_of(faces.begin(), faces.end(), &QFontDatabase::hasFamily))
    QSKIP("no Japanese face installed (fonts-noto-cjk)");
  SimulatorFixture fixture;
  ControlPanel &panel = fixture.simulator.panel();
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  int japanese = 0;
  for (QWidget *w : panel.findChildren<QWidget *>()) {
    const Caption c = captionOf(w);
    if (c.text.isEmpty())
      continue;
    if (latinOnly(c.text)) {
      QCOMPARE(c.face.family(), QApplication::font(w).family());
      continue;
    }
    ++japanese;
    const QRawFont raw = QRawFont::fromFont(c.face);
    for (QChar ch : c.text)
      QVERIFY2(raw.supportsCharacter(ch),
               qPrintable(c.text + QStringLiteral(" in ") + raw.familyName()));
  }
  QVERIFY(japanese >= 15);
  for (int i = 0; i < 5; ++i)
    QCOMPARE(routeDigitList(panel, i)->verticalScrollBar()->width(), 11);
}

QTEST_MAIN(tst_PanelLook)
#include "tst_PanelLook.moc"
