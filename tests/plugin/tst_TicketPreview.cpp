// The ticket preview beside the control panel, end to end: the options
// page chooses the plug-in, Reset and the step buttons draw the ticket of
// each stop through the real board update.
#include "app/TicketPreviewLink.h"
#include "board/BoardWindow.h"
#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "common/UiWait.h"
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
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingMessageSink.h"
#include "ticket/Nw7Barcode.h"

#include "plugin/PluginFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace soratobi;

using namespace PluginFixture;

namespace {

class NoWait : public UiWait {
public:
  void wait(int, const std::function<bool()> &until) override {
    if (until)
      until();
  }
};

// A route fare file of stops "停留所1".."停留所n", stop i with ticket number i.
QByteArray routeFile(int count) {
  QByteArray out;
  auto put16 = [&out](int16_t v) {
    char b[2];
    qToLittleEndian<qint16>(v, b);
    out.append(b, 2);
  };
  put16(int16_t(count));
  for (int i = 1; i <= count; ++i) {
    const QByteArray name = Cp932::encode(QStringLiteral("停留所") + QString::number(i));
    put16(int16_t(name.size()));
    out.append(name);
    put16(int16_t(i));
    for (int k = 1; k <= RouteStop::FareCount; ++k)
      put16(int16_t(100 + 10 * k));
  }
  return out;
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
  NoWait wait;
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

  PanelServices s;
  s.wait = &wait;
  s.clock = &clock;
  s.route = &table;
  s.board = &board;
  s.options = &model;
  s.sound = &sound;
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
  QCOMPARE(panel.picSeirikenPrev()->size(), QSize(220, 110));
  QCOMPARE(panel.Combo1()->count(), 2);
  QCOMPARE(panel.Combo1()->currentIndex(), -1);
  panel.Combo1()->setCurrentIndex(1);

  // Reset on route 00120, section 1: the first stop's ticket.
  for (int key : {10, 0, 0, 1, 2, 0, 11, 1})
    panel.CommandButton1_Click(key);
  panel.Command1_Click(1);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(u'\n')));
  const QImage first = panel.picSeirikenPrev()->image();
  QVERIFY(!isBlank(first));
  QCOMPARE(barcodeOf(first), QByteArray("A120001A"));

  // Every step draws the new stop's ticket.
  panel.Command2_Click(1);
  const QImage second = panel.picSeirikenPrev()->image();
  QCOMPARE(barcodeOf(second), QByteArray("A120002A"));
  QVERIFY(second != first);

  // Switched off, the preview is cleared and stays blank.
  options.showModel(); // the dialog opened
  options.ticketPreviewPage()->useBox()->setChecked(false);
  panel.Command2_Click(1);
  QVERIFY(isBlank(panel.picSeirikenPrev()->image()));
}

QTEST_MAIN(tst_TicketPreview)
#include "tst_TicketPreview.moc"
