// The import dialog behind "GTFS-JPから取り込む..." on the options dialog's
// folders page, on the bundled sample feed.
#include "common/MessageSink.h"
#include "common/ProgramLanguage.h"
#include "settings/GtfsImportDialog.h"
#include "settings/OptionsDialog.h"
#include "tests/gtfs/SampleFeed.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedPickers.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include <sys/stat.h>

using namespace soratobi;

// Drives the GTFS import dialog in two ways: through the options dialog, whose button loads it
// from a module at run time, and directly as a locally built object. Most tests follow one path:
// set the target folders, start a read that ends later with loadFinished, pick a pattern by its
// id, give a route number, then import and compare the written files or the report text. The
// fixtures come from the sample feed, and files are written only into temporary folders. One
// message recorder and one scripted picker are shared by the tests, so what one test leaves in
// them is seen by the next; tests that count messages exactly bring their own recorder.
class tst_GtfsImportDialog : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // Later tests compare literal Japanese texts, so the language has to be in place first. If
    // this check fails, Qt Test runs none of the test functions.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void optionsButtonOpensItOverTheFolders();
  void optionsButtonWithoutTheModule_data();
  void optionsButtonWithoutTheModule();
  void listsFiltersAndImports();
  void asksBeforeOverwriting();
  void refusesWithoutRouteNumberOrFolders();
  void badFeedIsReportedInJapanese();
  void cancelWhileReading();
  void closingWhileReading();
  void refusesFifosAndDevices_data();
  void refusesFifosAndDevices();
  void listsAFeedWithoutFares();
  void longNamesLeaveTheColumnsInView();

private:
  static QString sample(const QString &p) { return SampleFeed::source(p); }
  static QByteArray bytes(const QString &path) { return SampleFeed::bytes(path); }
  // Runs one read to its end. The spy is created before startLoad so that the signal cannot be
  // missed, and isLoading must be true as soon as startLoad returns, since the result arrives
  // later through the event loop. A failing check returns from this helper only; the calling test
  // carries on with its next line.
  static void load(GtfsImportDialog &d, const QString &feed) {
    QSignalSpy finished(&d, &GtfsImportDialog::loadFinished);
    d.startLoad(feed);
    QVERIFY(d.isLoading());
    QVERIFY(finished.wait(10000));
    QVERIFY(!d.isLoading());
  }
  // Makes the row whose column 5 holds the pattern id, such as "R2#1", the current one, which is
  // the row an import then uses. Searching by id keeps the tests independent of the order of the
  // rows.
  static void choose(GtfsImportDialog &d, const QString &id) {
    for (int i = 0; i < d.patternList()->topLevelItemCount(); ++i) {
      QTreeWidgetItem *item = d.patternList()->topLevelItem(i);
      if (item->text(5) == id) {
        d.patternList()->setCurrentItem(item);
        return;
      }
    }
    QFAIL("pattern not listed");
  }
  // Qt Test runs all the test functions on one object, so messages recorded here pile up from test
  // to test until somebody clears them.
  RecordingMessageSink messages_;
  ScriptedPickers pickers_;
};

void tst_GtfsImportDialog::optionsButtonOpensItOverTheFolders() {
  Options model;
  OptionsDialog options(model, messages_);
  options.setPickers(pickers_);
  // The list is tried past a path that does not exist: the first entry fails, the second loads,
  // and moduleFile() below must name the second.
  options.gtfsImport().setModules(
      {QStringLiteral("/nonexistent/import.so"), QStringLiteral(SORATOBI_GTFS_IMPORT_MODULE_FILE)});
  options.folderBox(0)->setText(QStringLiteral("/fares"));
  options.folderBox(1)->setText(QStringLiteral("/tapes"));
  QCOMPARE(options.gtfsImportButton()->text(), QStringLiteral("GTFS-JPから取り込む..."));
  QCOMPARE(options.gtfsImportButton()->parentWidget(), static_cast<QWidget *>(options.page(0)));
  // Building the options dialog loads nothing; the module is loaded by the first press of the
  // button.
  QCOMPARE(options.gtfsImport().state(), GtfsImportLoader::State::NotLoaded);
  options.gtfsImportButton()->click();
  // The dialog comes from the module (its own copy of the class): it is
  // found as a dialog and driven through its widgets.
  QCOMPARE(options.gtfsImport().state(), GtfsImportLoader::State::Loaded);
  QCOMPARE(options.gtfsImport().moduleFile(), QStringLiteral(SORATOBI_GTFS_IMPORT_MODULE_FILE));
  auto *d = options.findChild<QDialog *>();
  QVERIFY(d);
  QVERIFY(d->isVisible());
  QCOMPARE(d->windowTitle(), QStringLiteral("GTFS-JPから取り込む"));
  QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
  // The zip picker's answer is read at once.
  pickers_.answer = sample(QStringLiteral("feed"));
  // The string form of the signal is needed because d is only known as a QDialog, which has no
  // loadFinished to point at. The spy has to exist before the click below starts the read.
  QSignalSpy finished(d, SIGNAL(loadFinished()));
  const QList<QPushButton *> buttons = d->findChildren<QPushButton *>();
  // The folder button is found by its caption, as the widgets' accessors are out of reach through
  // a QDialog pointer. The picker's answer is already set, so the click goes straight on to
  // reading.
  for (QPushButton *b : buttons) {
    if (b->text() == QStringLiteral("フォルダー..."))
      b->click();
  }
  QVERIFY(finished.wait(10000));
  auto *list = d->findChild<QTreeWidget *>();
  QVERIFY(list);
  QCOMPARE(list->topLevelItemCount(), 3);
  // The folders of the options page are the targets.
  const QList<QLabel *> labels = d->findChildren<QLabel *>();
  QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *l) {
    return l->text().contains(QStringLiteral("/fares")) &&
           l->text().contains(QStringLiteral("/tapes"));
  }));
  d->reject();
  // listsFiltersAndImports expects the shared recorder to be empty, so nothing may be left behind
  // here.
  messages_.messages.clear();
}

// Without the module (or with a file that is none) the button opens
// nothing and says so; the options dialog itself goes on working.
void tst_GtfsImportDialog::optionsButtonWithoutTheModule_data() {
  QTest::addColumn<QString>("module");
  QTest::newRow("missing") << QStringLiteral("/nonexistent/import.so");
  QTest::newRow("not a module") << QStringLiteral(SORATOBI_SOURCE_FILE);
}

void tst_GtfsImportDialog::optionsButtonWithoutTheModule() {
  QFETCH(QString, module);
  Options model;
  // A recorder of its own, because the texts are compared as a whole list and then counted.
  RecordingMessageSink messages;
  OptionsDialog options(model, messages);
  options.setPickers(pickers_);
  options.gtfsImport().setModules({module});
  // Has to be registered before the click that prints the warning. It also works as a check: the
  // test fails if no matching warning appears.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no GTFS-JP import: ")));
  options.gtfsImportButton()->click();
  QCOMPARE(options.gtfsImport().state(), GtfsImportLoader::State::Failed);
  QVERIFY(!options.findChild<QDialog *>());
  QCOMPARE(messages.texts(),
           QStringList{QStringLiteral("GTFS-JPの取り込み機能が見つかりません。")});
  // A second press tells again without trying to load once more.
  options.gtfsImportButton()->click();
  QCOMPARE(messages.texts().size(), 2);
}

void tst_GtfsImportDialog::listsFiltersAndImports() {
  QTemporaryDir dir;
  // Two separate folders, so that a fare file and a tape file landing in the wrong place would be
  // noticed.
  QDir().mkpath(dir.filePath("fare"));
  QDir().mkpath(dir.filePath("tape"));
  GtfsImportDialog d(pickers_, messages_);
  d.setFolders(dir.filePath("fare"), dir.filePath("tape"));
  load(d, sample(QStringLiteral("feed")));
  QCOMPARE(d.progressBar()->value(), 100);
  QCOMPARE(d.patternList()->topLevelItemCount(), 3);
  const QTreeWidgetItem *first = d.patternList()->topLevelItem(0);
  QCOMPARE(first->text(0), QStringLiteral("1"));
  QCOMPARE(first->text(1), QStringLiteral("ニュータウン"));
  QCOMPARE(first->text(2), QStringLiteral("駅前 → ニュータウン"));
  QCOMPARE(first->text(3), QStringLiteral("7"));
  QCOMPARE(first->text(4), QStringLiteral("2"));

  // The filter matches route names, headsigns and the stops on the way.
  d.filter()->setText(QStringLiteral("循環"));
  QCOMPARE(d.visiblePatterns(), 1);
  d.filter()->setText(QStringLiteral("運動公園"));
  QCOMPARE(d.visiblePatterns(), 1);
  d.filter()->setText(QStringLiteral("中町"));
  QCOMPARE(d.visiblePatterns(), 3);
  // Brings all three rows back before one is chosen by id.
  d.filter()->clear();

  choose(d, QStringLiteral("R2#1"));
  QVERIFY(!d.importButton()->isEnabled()); // no route number yet
  // Typed key by key so that the field's input check sees each character: 1 and 2 are taken, x is
  // refused, 3, 4 and 5 are taken, and 6 would be a sixth digit, which leaves 12345.
  QTest::keyClicks(d.routeNumber(), QStringLiteral("12x3456"));
  QCOMPARE(d.routeNumber()->text(), QStringLiteral("12345")); // digits, five at most
  // Leading zeros do not reach the file names: 002 gives 2.hy3 and 2tp.csv.
  d.routeNumber()->setText(QStringLiteral("002"));
  QVERIFY(d.importButton()->isEnabled());
  d.importButton()->click();
  QCOMPARE(bytes(dir.filePath("fare/2.hy3")), bytes(sample("expected/2.hy3")));
  QCOMPARE(bytes(dir.filePath("tape/2tp.csv")), bytes(sample("expected/2tp.csv")));
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("取り込みました")));
  // A warning is reported next to the success text and does not stop the import.
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("警告：複数の運賃規則")));
  // Neither target file existed, so no overwrite question was asked.
  QVERIFY(messages_.messages.isEmpty());
}

void tst_GtfsImportDialog::asksBeforeOverwriting() {
  QTemporaryDir dir;
  // Only the fare file exists beforehand; its content "mine" shows later whether it was touched.
  QFile mine(dir.filePath("1.hy3"));
  mine.open(QIODevice::WriteOnly);
  mine.write("mine");
  mine.close();
  RecordingMessageSink messages;
  GtfsImportDialog d(pickers_, messages);
  d.setFolders(dir.path(), dir.path());
  load(d, sample(QStringLiteral("feed")));
  choose(d, QStringLiteral("R1#1"));
  d.routeNumber()->setText(QStringLiteral("1"));

  messages.answerYesNo = Message::Answer::No;
  // Answering No gives up the whole import: the existing file keeps its bytes, and the tape file,
  // which was not in the way, is not written either.
  QVERIFY(!d.importSelected());
  QCOMPARE(messages.messages.size(), 1);
  QCOMPARE(messages.messages[0].buttons, Message::Buttons::YesNo);
  QVERIFY(messages.messages[0].text.contains(QStringLiteral("上書きしますか")));
  QVERIFY(messages.messages[0].text.contains(QDir::toNativeSeparators(dir.filePath("1.hy3"))));
  QCOMPARE(bytes(dir.filePath("1.hy3")), QByteArray("mine"));
  QVERIFY(!QFile::exists(dir.filePath("1tp.csv")));

  messages.answerYesNo = Message::Answer::Yes;
  // The pattern and the number are still set after the refusal, so the same call can simply be
  // repeated.
  QVERIFY(d.importSelected());
  QCOMPARE(bytes(dir.filePath("1.hy3")), bytes(sample("expected/1.hy3")));
  QCOMPARE(bytes(dir.filePath("1tp.csv")), bytes(sample("expected/1tp.csv")));
}

void tst_GtfsImportDialog::refusesWithoutRouteNumberOrFolders() {
  GtfsImportDialog d(pickers_, messages_);
  // Only the fare folder is empty, so the last refusal below must be about that one.
  d.setFolders(QString(), QDir::tempPath());
  load(d, sample(QStringLiteral("feed")));
  // importSelected is called directly because the button is disabled while the number is missing.
  // The refusals come in a fixed order, pattern, then number, then folder, and each step below
  // supplies what the previous one lacked.
  QVERIFY(!d.importSelected());
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("選んでください")));
  choose(d, QStringLiteral("R1#2"));
  QVERIFY(!d.importSelected());
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("系統番号")));
  d.routeNumber()->setText(QStringLiteral("7"));
  QVERIFY(!d.importSelected());
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("運賃データ(*.hy3)のあるフォルダー")));
}

void tst_GtfsImportDialog::badFeedIsReportedInJapanese() {
  GtfsImportDialog d(pickers_, messages_);
  // The folder with the expected output files stands in for a feed; the report has to name
  // agency.txt.
  load(d, sample(QStringLiteral("expected")));
  QCOMPARE(d.patternList()->topLevelItemCount(), 0);
  QVERIFY(d.report()->toPlainText().startsWith(
      QStringLiteral("エラー：フィードを読み込めませんでした")));
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("agency.txt")));
  QVERIFY(!d.importButton()->isEnabled());
}

// A cancel pressed while the worker reads: the window goes on handling
// input meanwhile, the cancel button is live, and the cancelled read leaves
// the list empty however far the worker got.
void tst_GtfsImportDialog::cancelWhileReading() {
  GtfsImportDialog d(pickers_, messages_);
  d.show();
  QSignalSpy finished(&d, &GtfsImportDialog::loadFinished);
  d.startLoad(sample(QStringLiteral("feed")));
  QVERIFY(d.isLoading());
  QVERIFY(d.cancelButton()->isEnabled());
  QVERIFY(!d.importButton()->isEnabled());
  QTest::keyClicks(d.filter(), QStringLiteral("typed"));
  QCOMPARE(d.filter()->text(), QStringLiteral("typed"));
  // The click only asks the worker to stop. loadFinished is emitted for a cancelled read too, and
  // the state is settled only after it.
  d.cancelButton()->click();
  QVERIFY(finished.wait(10000));
  QVERIFY(!d.isLoading());
  QCOMPARE(d.patternList()->topLevelItemCount(), 0);
  // Compared in full, so no partial result or error may stand beside the cancel text.
  QCOMPARE(d.report()->toPlainText(), QStringLiteral("読み込みを中止しました。"));
  QVERIFY(!d.cancelButton()->isEnabled());
}

// Closing the dialog during a read cancels it and the dialog goes; the
// worker, told to stop, ends without touching it.
void tst_GtfsImportDialog::closingWhileReading() {
  // On the heap, because WA_DeleteOnClose makes the dialog delete itself; a local object would be
  // destroyed twice.
  auto *d = new GtfsImportDialog(pickers_, messages_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  d->startLoad(sample(QStringLiteral("feed")));
  QVERIFY(d->isLoading());
  QPointer<GtfsImportDialog> alive(d);
  d->close();
  // The deletion goes through the event loop, so the check is retried while events are handled.
  // The QPointer turns null once the dialog is destroyed.
  QTRY_VERIFY(alive.isNull());
}

// A folder whose stops.txt is a FIFO nobody writes, or a device: refused at
// once, naming the file, instead of a read that never ends.
void tst_GtfsImportDialog::refusesFifosAndDevices_data() {
  QTest::addColumn<bool>("fifo");
  QTest::newRow("FIFO") << true;
  QTest::newRow("device") << false;
}

void tst_GtfsImportDialog::refusesFifosAndDevices() {
  QFETCH(bool, fifo);
  QTemporaryDir dir;
  // A real agency.txt, so that the refusal concerns stops.txt and not a missing agency file.
  QFile::copy(sample("feed/agency.txt"), dir.filePath("agency.txt"));
  if (fifo)
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("stops.txt")).constData(), 0600), 0);
  else
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("stops.txt")));
  GtfsImportDialog d(pickers_, messages_);
  // If the read hung on the special file, the ten second wait inside load would end it as a
  // failure.
  load(d, dir.path());
  QCOMPARE(d.patternList()->topLevelItemCount(), 0);
  const QString report = d.report()->toPlainText();
  QVERIFY2(report.contains(QStringLiteral("stops.txt")) &&
               report.contains(QStringLiteral("通常のファイルではない")),
           qPrintable(report));
}

// A feed without fares lists its patterns, as the command line does; only
// the import is refused, saying why.
void tst_GtfsImportDialog::listsAFeedWithoutFares() {
  QTemporaryDir dir;
  for (const char *f : {"agency.txt", "stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
    QVERIFY(QFile::copy(sample(QStringLiteral("feed/") + QLatin1String(f)), dir.filePath(f)));
  QDir().mkpath(dir.filePath("out"));
  GtfsImportDialog d(pickers_, messages_);
  d.setFolders(dir.filePath("out"), dir.filePath("out"));
  load(d, dir.path());
  QCOMPARE(d.patternList()->topLevelItemCount(), 3);
  QVERIFY(d.report()->toPlainText().contains(QStringLiteral("運賃がない")));
  choose(d, QStringLiteral("R1#1"));
  d.routeNumber()->setText(QStringLiteral("1"));
  // Pattern, number and folders are all given here, so the missing fares are the only reason left
  // to refuse.
  QVERIFY(!d.importSelected());
  QVERIFY2(d.report()->toPlainText().contains(QStringLiteral("fare_attributes.txt")),
           qPrintable(d.report()->toPlainText()));
  // The refusal comes before anything is written: not even one of the two files may appear.
  QVERIFY(QDir(dir.filePath("out")).isEmpty());
}

// A route name far longer than the list is cut short in its column: every
// column, the pattern id last, stays inside the list's width.
void tst_GtfsImportDialog::longNamesLeaveTheColumnsInView() {
  QTemporaryDir dir;
  QVERIFY(QDir().mkpath(dir.filePath("feed")));
  // routes.txt is left out of the copy because the test writes its own below.
  for (const char *f : {"agency.txt", "stops.txt", "trips.txt", "stop_times.txt",
                        "fare_attributes.txt", "fare_rules.txt"})
    QVERIFY(QFile::copy(sample(QStringLiteral("feed/") + QLatin1String(f)),
                        dir.filePath(QStringLiteral("feed/") + QLatin1String(f))));
  const QString longName = QString(80, QChar(0x9577)); // 長長長…
  QFile routes(dir.filePath("feed/routes.txt"));
  QVERIFY(routes.open(QIODevice::WriteOnly));
  // The short name is empty in both rows, so the list falls back to the long name. The ids R1 and
  // R2 stay as they are, since the copied trips.txt refers to them.
  routes.write("route_id,route_short_name,route_long_name\nR1,," + longName.toUtf8() +
               "\nR2,,循環\n");
  // Closing flushes the text to disk before the worker opens the file.
  routes.close();
  GtfsImportDialog d(pickers_, messages_);
  d.resize(760, 560);
  d.show();
  // Column widths are measured below, so the window must be on screen and laid out at its fixed
  // size first.
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  load(d, dir.filePath("feed"));
  QTreeWidget *list = d.patternList();
  // The item keeps the full 80 characters and the tooltip repeats them; only the drawing in the
  // column is shortened.
  QCOMPARE(list->topLevelItem(0)->text(0), longName);
  QCOMPARE(list->topLevelItem(0)->toolTip(0), longName);
  const int last = list->columnCount() - 1;
  // Position plus size is the right edge of the last column: starting at 600 with a width of 100
  // it ends at 700, which fits a viewport 740 wide.
  QVERIFY2(list->header()->sectionPosition(last) + list->header()->sectionSize(last) <=
               list->viewport()->width(),
           qPrintable(QStringLiteral("%1 + %2 > %3")
                          .arg(list->header()->sectionPosition(last))
                          .arg(list->header()->sectionSize(last))
                          .arg(list->viewport()->width())));
  // A column squeezed to nothing would also pass the edge check, so each one after the name must
  // keep some width.
  for (int c = 1; c <= last; ++c)
    QVERIFY(list->header()->sectionSize(c) > 0);
}

// Provides the QApplication that the widgets need and runs the slots in the order they are
// declared, which the shared recorder relies on.
QTEST_MAIN(tst_GtfsImportDialog)
#include "tst_GtfsImportDialog.moc"
