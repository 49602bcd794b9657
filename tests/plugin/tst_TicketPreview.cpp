// The ticket preview beside the control panel, end to end: the options
// page chooses the plug-in, Reset and the step buttons draw the ticket of
// each stop through the real board update.
#include "app/TicketPreviewLink.h"
#include "board/BoardWindow.h"
#include "common/Clock.h"
#include "common/MessageSink.h"
#include "panel/BoardFareBoard.h"
#include "panel/ControlPanel.h"
#include "panel/PanelOptionsLink.h"
#include "panel/TicketPreview.h"
#include "route/RouteTable.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFile.h"
#include "sound/AnnouncementData.h"
#include "sound/Announcements.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/support/InstantWait.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RouteFileWriter.h"
#include "ticket/Nw7Barcode.h"
#include "trip/TripController.h"

#include "plugin/PluginFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

using namespace PluginFixture;

namespace {

// A route fare file of stops "停留所1".."停留所n", stop i with ticket number i.
QByteArray routeFile(int count) {
  RouteFileWriter file;
  for (int i = 1; i <= count; ++i)
    file.stop(QStringLiteral("停留所") + QString::number(i), int16_t(i), 0);
  for (RouteStop &stop : file.records)
    for (int k = 1; k <= RouteStop::FareCount; ++k)
      stop.setFare(k, int16_t(100 + 10 * k));
  return file.bytes();
}

bool isBlank(const QImage &image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255))
        return false;
  return true;
}

// The standard sample's barcode, read across its box (10,81 200 x 27).
QByteArray barcodeOf(const QImage &image) {
  QList<bool> row;
  for (int x = 10; x < 210; ++x)
    row << (qGray(image.pixel(x, 88)) < 128);
  return Nw7Barcode::decode(row);
}

} // namespace

class tst_TicketPreview : public QObject {
  Q_OBJECT
private slots:
  void ticketFollowsEveryStop();
};

void tst_TicketPreview::ticketFollowsEveryStop() {
  RecordingMessageSink messages;
  ManualClock clock{QDateTime(QDate(2008, 1, 14), QTime(9, 30))};
  InstantWait wait;
  RouteTable table;
  BoardWindow board;
  Options model;
  OptionsDialog options{model, messages};
  SdlSoundPlayer sound{wait};
  AnnouncementData tapeData;
  Announcements tape{tapeData, sound, [] { return AnnouncementOptions{}; },
                     [] { return std::unique_ptr<SpeechEngine>(); },
                     [] { return QStringLiteral("Linux"); }};
  ControlPanel panel{messages};
  PanelOptionsLink link{panel};
  options.setBoard(&board);
  options.setHost(&link);

  BoardFareBoard fareBoard{board};
  TripController trip{{table, fareBoard, panel, model, wait, clock, messages, &sound, &tape}};
  PanelServices s;
  s.trip = &trip;
  s.clock = &clock;
  s.board = &board;
  s.tape = &tape;
  TicketPreviewLink::connect(s);
  panel.attach(s);

  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("120.hy3")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(routeFile(3));
  f.close();

  // The plug-in as the settings file restores it.
  SettingsRecords records;
  records.option.dataDir.FareDir = dir.path();
  records.option.dataDir.TapeDir = dir.path();
  SeiriPrevInfo &record = records.option.seiriPrev;
  record.UseSeiriPrev = 1;
  record.SeiriPlgPath = standardPath();
  record.DateModeSystem = -1;
  record.FixedDate = QStringLiteral("2008/01/14");
  const QString settings = dir.filePath(QStringLiteral("472.in4"));
  QFile file(settings);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(SettingsFile::write(records).bytes);
  file.close();
  IniIo io(model, messages, settings);
  io.setBoard(&board);
  io.setHost(&link);
  io.LoadSettings();
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(u'\n')));
  QCOMPARE(panel.ticketPreview()->size(), QSize(220, 110));
  QCOMPARE(panel.companyList()->count(), 2);
  QCOMPARE(panel.companyList()->currentIndex(), -1);
  panel.companyList()->setCurrentIndex(1);

  // Reset on route 00120, section 1: the first stop's ticket.
  for (int key : {10, 0, 0, 1, 2, 0, 11, 1})
    panel.pressKeypadKey(key);
  panel.resetFrom(1);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(u'\n')));
  const QImage first = panel.ticketPreview()->image();
  QVERIFY(!isBlank(first));
  QCOMPARE(barcodeOf(first), QByteArray("A120001A"));

  // Every step draws the new stop's ticket.
  panel.stepForward();
  const QImage second = panel.ticketPreview()->image();
  QCOMPARE(barcodeOf(second), QByteArray("A120002A"));
  QVERIFY(second != first);

  // Switched off, the preview is cleared and stays blank.
  options.showModel(); // the dialog opened
  options.ticketPreviewPage()->useBox()->setChecked(false);
  panel.stepForward();
  QVERIFY(isBlank(panel.ticketPreview()->image()));
}

QTEST_MAIN(tst_TicketPreview)
#include "tst_TicketPreview.moc"
