// The ticket preview beside the control panel, end to end: the options
// page chooses the plug-in, Reset and the step buttons draw the ticket of
// each stop through the real board update.
#include "panel/ControlPanel.h"
#include "panel/TicketPreview.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFile.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "ticket/Nw7Barcode.h"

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
  SimulatorFixture::Setup setup;
  setup.start = QDateTime(QDate(2008, 1, 14), QTime(9, 30));
  setup.sound = [](UiWait &wait) { return std::make_unique<SdlSoundPlayer>(wait); };
  SimulatorFixture fixture(setup);
  Simulator &sim = fixture.simulator;
  RecordingMessageSink &messages = fixture.messages;
  ControlPanel &panel = sim.panel();
  const QTemporaryDir &dir = fixture.dir;
  QVERIFY(!fixture.write(QStringLiteral("120.hy3"), routeFile(3)).isEmpty());

  // The plug-in as the settings file restores it.
  SettingsRecords records;
  records.option.dataDir.FareDir = dir.path();
  records.option.dataDir.TapeDir = dir.path();
  SeiriPrevInfo &record = records.option.seiriPrev;
  record.UseSeiriPrev = 1;
  record.SeiriPlgPath = standardPath();
  record.DateModeSystem = -1;
  record.FixedDate = QStringLiteral("2008/01/14");
  QFile file(sim.files().settings);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(SettingsFile::write(records).bytes);
  file.close();
  sim.settingsFile().load();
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
  OptionsDialog &options = sim.optionsDialog();
  options.showModel(); // the dialog opened
  options.ticketPreviewPage()->useBox()->setChecked(false);
  panel.stepForward();
  QVERIFY(isBlank(panel.ticketPreview()->image()));
}

QTEST_MAIN(tst_TicketPreview)
#include "tst_TicketPreview.moc"
