// The start-up yardstick (bench/startup_captions) draws the texts the
// program's windows show at start, in their faces, sizes and places: this
// compares its table with the windows as the program builds them.
//
// SORATOBI_DUMP_CAPTIONS=1 prints the windows' captions as table rows.
#include "app/Simulator.h"
#include "bench/StartupCaptions.h"
#include "board/BoardWindow.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace soratobi;

namespace {

// One caption as the user would see it. The final comparison works on describe()'s strings, not on
// operator==, so a new field is checked only once describe() prints it too.
struct Shown {
  QString text;
  QString family;
  int pixelSize = 0;
  bool bold = false;
  QRect place;
  bool operator==(const Shown &) const = default;
};

// One line per caption, readable in a failed QCOMPARE: text A in family F at 12 pixels, bold, at
// 3,4 and 50 by 20 gives "A F 12px bold (3,4 50x20)".
QString describe(const Shown &s) {
  return QStringLiteral("%1 %2 %3px%4 (%5,%6 %7x%8)")
      .arg(s.text, s.family)
      .arg(s.pixelSize)
      .arg(s.bold ? QStringLiteral(" bold") : QString())
      .arg(s.place.x())
      .arg(s.place.y())
      .arg(s.place.width())
      .arg(s.place.height());
}

// A font set in points reports a pixelSize of -1; QFontInfo then gives the size in pixels it
// resolves to.
int pixelsOf(const QFont &f) {
  return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
}

// Every text a widget of window shows: buttons, labels and group titles,
// placed in the window.
QList<Shown> captionsOf(QWidget &window) {
  QList<Shown> out;
  const QList<QWidget *> widgets = window.findChildren<QWidget *>();
  for (QWidget *w : widgets) {
    // Asked relative to window, so a hidden parent in between leaves the widget out, while the
    // window itself need not be on screen.
    if (!w->isVisibleTo(&window))
      continue;
    QString text;
    QRect local = w->rect();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
      text = b->text();
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
      text = l->text();
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
      // A group box covers its whole content, so the style is asked for the rectangle of the title
      // alone. It measures that from opt.text, which must be set first.
      text = g->title();
      QStyleOptionGroupBox opt;
      opt.initFrom(g);
      opt.text = g->title();
      opt.subControls = QStyle::SC_GroupBoxLabel;
      opt.lineWidth = 1;
      local = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    }
    // Mnemonic marks are not drawn: "&Reset" becomes "Reset". Widgets of other kinds still have an
    // empty text here and drop out below with the blank captions.
    text.remove(QLatin1Char('&'));
    if (text.isEmpty())
      continue;
    const QFont f = w->font();
    const QString family = f.families().isEmpty() ? f.family() : f.families().constFirst();
    out.append({text, family, pixelsOf(f), f.bold(),
                QRect(w->mapTo(&window, local.topLeft()), local.size())});
  }
  return out;
}

// The yardstick's rows in the same form as captionsOf() gives. Rows flagged printed take no part
// in the comparison.
QList<Shown> table(const StartupCaptions::Caption *rows, size_t count) {
  QList<Shown> out;
  for (size_t i = 0; i < count; ++i) {
    const StartupCaptions::Caption &c = rows[i];
    if (c.printed)
      continue;
    out.append({QString::fromUtf8(c.text), QString::fromUtf8(c.family), c.pixelSize, c.bold,
                QRect(c.x, c.y, c.w, c.h)});
  }
  return out;
}

void dumpRows(const char *name, const QList<Shown> &shown) {
  std::printf("// %s\n", name);
  for (const Shown &s : shown)
    std::printf("    {\"%s\", \"%s\", %d, %s, %d, %d, %d, %d, false},\n", qPrintable(s.text),
                qPrintable(s.family), s.pixelSize, s.bold ? "true" : "false", s.place.x(),
                s.place.y(), s.place.width(), s.place.height());
}

// Sorted, because the table's order need not follow that of findChildren(). Duplicates stay, so a
// caption shown twice needs two rows.
QStringList described(const QList<Shown> &list) {
  QStringList out;
  for (const Shown &s : list)
    out << describe(s);
  out.sort();
  return out;
}

} // namespace

class tst_StartupCaptions : public QObject {
  Q_OBJECT
private slots:
  void yardstickDrawsWhatTheWindowsShow();
};

void tst_StartupCaptions::yardstickDrawsWhatTheWindowsShow() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  RecordingMessageSink messages;
  // The settings path lies in a new, empty folder, so the captions do not depend on settings saved
  // on this machine.
  Simulator sim(QStringLiteral("tst_captions"),
                {.messages = &messages,
                 .files = Simulator::Files{dir.filePath(QStringLiteral("472.ini")), {}}});
  sim.start();
  // Lets events queued by start() run before places and sizes are measured.
  QCoreApplication::processEvents();
  const QList<Shown> board = captionsOf(sim.board());
  const QList<Shown> panel = captionsOf(sim.panel());
  // Printed before the comparisons, since a failing QCOMPARE leaves the function and the new rows
  // are wanted just then.
  if (qEnvironmentVariableIsSet("SORATOBI_DUMP_CAPTIONS")) {
    dumpRows("board", board);
    dumpRows("panel", panel);
  }
  QCOMPARE(described(table(StartupCaptions::board, std::size(StartupCaptions::board))),
           described(board));
  QCOMPARE(described(table(StartupCaptions::panel, std::size(StartupCaptions::panel))),
           described(panel));
}

QTEST_MAIN(tst_StartupCaptions)
#include "tst_StartupCaptions.moc"
