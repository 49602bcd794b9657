/*
 * Checks how the settings travel between the option model, the dialog, the board, the control
 * panel and a 472.in4 file, and what the user is told when a file cannot be read or written. Each
 * test builds a Program on a path in a scratch folder or a small file system, sets values through
 * the dialog's controls or writes bytes made by SettingsFile::write, then loads or saves. The
 * results are read from the widgets, the recorded messages and the bytes on disk. Where a test
 * must prove that something was really stored, a second Program on the same file plays the next
 * start, so nothing left in memory can pass for a value read back.
 */
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/FilesystemFixtures.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "panel/PanelOptionsLink.h"
#include "panel/ReverseScrollBar.h"
#include "settings/ColorButton.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "stopname/StopNameDisplay.h"
#include "tests/support/OptionsParts.h"
#include "tests/support/PanelParts.h"
#include "tests/support/RecordingMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace soratobi;

namespace {

// One start of the program, as far as the settings reach.
// The options dialog edits the model; a load is followed by the dialog
// showing the model, as it does when it is opened.
struct Program {
  explicit Program(const QString &path)
      : panel(messages), link(panel), options(model, messages), io(model, messages, path) {
    // The dialog and io get the same board and the same link to the panel, so a value saved from
    // one part is restored to the very part the tests look at.
    options.setBoard(&board);
    options.setHost(&link);
    io.setHost(&link);
    io.setBoard(&board);
  }
  void load() {
    io.load();
    // Tests read restored values from the dialog's controls, so they go through this method and
    // not through io.load() alone.
    options.showModel();
  }
  // Records 1 to 6 of the model, in the file's form.
  QByteArray optionBytes() const {
    // Only the option record is copied into a fresh SettingsRecords, so the cells' and the panel's
    // records stay at their defaults. Two programs therefore give the same bytes when their
    // options agree, whatever their boards hold.
    SettingsRecords r;
    SettingsFields::save(model, r);
    SettingsRecords only;
    only.option = r.option;
    return SettingsFile::write(only).bytes;
  }

  // Members are built in this order, whatever the order of the constructor's list: messages, model
  // and panel must stand before link, options and io, which are built on them. Destruction runs
  // the other way, so io and options go first.
  RecordingMessageSink messages;
  Options model = Options::startingOn(QDate::currentDate());
  BoardWindow board;
  ControlPanel panel;
  PanelOptionsLink link;
  OptionsDialog options;
  IniIo io;
};

// A failed QVERIFY returns from this helper only. The test is marked as failed but its own body
// runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_IniIo : public QObject {
  Q_OBJECT
private slots:
  void missingFileChangesNothing() {
    QTemporaryDir dir;
    Program p(dir.filePath(QStringLiteral("472.in4")));
    // This second program never loads, so its option bytes are the start-up defaults to compare
    // with.
    Program fresh(dir.filePath(QStringLiteral("other.in4")));
    p.load();
    QVERIFY(p.messages.messages.isEmpty());
    QCOMPARE(p.optionBytes(), fresh.optionBytes());
    // -1 is Qt's index for no selection: without a file, no font is chosen.
    QCOMPARE(OptionsParts::fontList(p.options)->currentIndex(), -1);
  }

  void saveThenLoadRestoresEverything() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    // Declared outside the block, because the first program is gone before the second one starts.
    QByteArray saved;
    {
      Program p(path);
      OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/data/運賃データ"));
      OptionsParts::showTicketNumbersBox(p.options)->setChecked(false);
      // Colours hold red in the lowest byte, then green, then blue: 0x0000FF is pure red, and
      // 0x123456 below is red 0x56, green 0x34, blue 0x12.
      OptionsParts::ticketNumberColorButton(p.options, 1)->setValue(0x0000FF);
      OptionsParts::numberingList(p.options)->setCurrentIndex(7);
      OptionsParts::perModePicturesButton(p.options)->setChecked(true);
      OptionsParts::userPictureButton(p.options, 0)->setChecked(true);
      OptionsParts::pictureFileBox(p.options, 0)->setText(QStringLiteral("/p/off.bmp"));
      OptionsParts::digitColorButton(p.options, 2)->setValue(0x00FF00);
      OptionsParts::infoDigitCheck(p.options, 3)->setChecked(true);
      OptionsParts::infoDigitList(p.options, 4)->setCurrentIndex(149);
      OptionsParts::infoDigitList(p.options, 3)->setCurrentIndex(39);
      OptionsParts::stopNameColorButton(p.options, 1)->setValue(0x123456);
      OptionsParts::fontList(p.options)->setCurrentIndex(4);
      OptionsParts::boldBox(p.options)->setChecked(true);
      OptionsParts::stepByColumnButton(p.options)->setChecked(true);
      OptionsParts::stepWaitButton(p.options)->setChecked(true);
      OptionsParts::stepColumnList(p.options)->setCurrentIndex(2);
      OptionsParts::soundBox(p.options, 9)->setText(QStringLiteral("/s/二.wav"));
      OptionsParts::chimeNoWaitButton(p.options)->setChecked(true);
      OptionsParts::soundBox(p.options, 5)->setText(QStringLiteral("/s/t2.mid"));
      p.model.customColors[16] = 0x7F7F7F;
      p.board.fareCell(7)->setShift(2);
      p.board.fareCell(7)->setZeroMode(3);
      p.board.fareCell(40)->setFillZero(4);
      p.board.move(300, 150);
      // Set and later checked relative to the slider's own minimum, so the test does not depend on
      // its range. One step above the minimum tells a restored slider from one left at its lowest
      // place.
      PanelParts::scrollSlider(p.panel, 1)
          ->setValue(PanelParts::scrollSlider(p.panel, 1)->minimum() + 1);
      PanelParts::lateNightBox(p.panel)->setChecked(true);
      p.io.save();
      QVERIFY(p.messages.messages.isEmpty());
      saved = p.optionBytes();
    }
    const QByteArray file = readFile(path);
    // EmptyFileSize is the length with every string empty, so the folder, picture and sound paths
    // set above must make the file longer.
    QVERIFY(file.size() > SettingsFile::EmptyFileSize);

    Program q(path);
    // One cell gets a value beforehand, so the check for blanks below proves that the load clears
    // the cells, not just that nothing was ever shown in them.
    q.board.fareCell(3)->setValue(123);
    q.load();
    QVERIFY(q.messages.messages.isEmpty());
    QCOMPARE(q.optionBytes(), saved);
    QCOMPARE(q.model.customColors[16], 0x7F7F7F);
    QCOMPARE(q.board.fareCell(7)->shift(), int16_t(2));
    QCOMPARE(q.board.fareCell(7)->zeroMode(), int16_t(3));
    QCOMPARE(q.board.fareCell(40)->fillZero(), int16_t(4));
    // The neighbour of the changed cell 7: a restore that is off by one, or that spreads one
    // cell's record, shows up here.
    QCOMPARE(q.board.fareCell(8)->shift(), int16_t(0));
    QCOMPARE(q.board.pos(), QPoint(300, 150));
    QCOMPARE(PanelParts::scrollSlider(q.panel, 1)->value(),
             PanelParts::scrollSlider(q.panel, 1)->minimum() + 1);
    QVERIFY(PanelParts::lateNightBox(q.panel)->isChecked());
    // Cells blank, in the restored colours; the options are on the board.
    for (int i = 1; i <= 40; ++i) {
      // A blank cell reports one space, not an empty string.
      QCOMPARE(q.board.fareCell(i)->value().toString(), QStringLiteral(" "));
      QCOMPARE(q.board.fareCell(i)->litColor(), 0x00FF00u);
    }
    QCOMPARE(q.board.timeCell(1)->litColor(), 0x00FF00u);
    QCOMPARE(q.board.stopNameDisplay()->foreColor(), 0x123456u);
    QCOMPARE(q.board.stopNameDisplay()->fontMode(), int16_t(4));
    // Saved again unchanged, the file is the same to the byte.
    q.io.save();
    QCOMPARE(readFile(path), file);
  }

  void firstSaveHoldsTheFixedDate() {
    // Every string empty but the fixed date of the ticket page.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    Program p(path);
    p.io.save();
    // A date such as 2008/01/14 has ten characters of one byte each, hence the 10. The byte count
    // in front of the string is already part of EmptyFileSize.
    QCOMPARE(readFile(path).size(), SettingsFile::EmptyFileSize + 10);
  }

  void shortFileReadsAsFarAsItGoes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    SettingsRecords r;
    r.option.dataDir.FareDir = QStringLiteral("/fares");
    r.option.panel.UseSeiriNum = 1;
    // -1 selects the automatic pictures, as the check below shows. The check-box fields differ:
    // they take 0 and 1 and refuse -1.
    r.option.panel.PanelAuto = -1;
    r.option.chimei.BackColor = 0x0000FF;
    // The records count from 0 and the cells from 1, so DegitInfo[0] belongs to fareCell(1). This
    // shift and the background colour above lie behind the cut, so both must come back as zero
    // although they were set.
    r.DegitInfo[0].Shift = 1;
    // Cut inside DegitColorInfo: folders and panel options survive.
    writeFile(path, SettingsFile::write(r).bytes.left(60));
    Program p(path);
    p.load();
    // A file that ends early is not an error: what is missing counts as zero and no message
    // appears.
    QVERIFY(p.messages.messages.isEmpty());
    QCOMPARE(OptionsParts::folderBox(p.options, 0)->text(), QStringLiteral("/fares"));
    QVERIFY(OptionsParts::showTicketNumbersBox(p.options)->isChecked());
    QVERIFY(OptionsParts::automaticPicturesButton(p.options)->isChecked());
    // The rest reads as zero: black cells, nothing chosen, no shift.
    QCOMPARE(OptionsParts::digitColorButton(p.options, 2)->value(), 0u);
    QCOMPARE(OptionsParts::stopNameColorButton(p.options, 0)->value(), 0u);
    QCOMPARE(p.board.fareCell(1)->shift(), int16_t(0));
    QCOMPARE(p.board.stopNameDisplay()->backColor(), 0u);
    // Zero stands for neither of the two wait buttons, so both end up off, whereas the start-up
    // default has the no-wait button checked.
    QVERIFY(!OptionsParts::stepWaitButton(p.options)->isChecked() &&
            !OptionsParts::stepNoWaitButton(p.options)->isChecked());
  }

  // A load that meets a bad value has no rollback: what was restored before it stays, and what
  // comes after it keeps its default. The order in which the load goes through the fields thus
  // decides what this test may expect.
  void rejectedValueStopsTheRestore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    SettingsRecords r;
    r.option.dataDir.TapeDir = QStringLiteral("/announcements");
    r.option.panel.UseSeiriNum = 1;
    // Valid indexes run from 0 to 11, so 12 is the first one past the end.
    r.option.panel.NumberingScheme = 12; // the list has 12 items
    r.option.degitColor.BackColor = 0x0000FF;
    r.option.chimei.ForeColor = 0x00FF00;
    r.DegitInfo[4].ZeroMode = 2;
    writeFile(path, SettingsFile::write(r).bytes);
    Program p(path);
    p.load();
    QCOMPARE(p.messages.messages.size(), 1);
    const Message &m = p.messages.messages.first();
    QCOMPARE(m.title, QStringLiteral("ソラトビRod4"));
    // Only the start of the text is compared, because a description follows the code. QVERIFY2
    // prints the whole text on a failure.
    QVERIFY2(m.text.startsWith(QStringLiteral("エラー Code:380\r\n内容:")), qPrintable(m.text));
    QCOMPARE(m.buttons, Message::Buttons::Ok);
    QCOMPARE(m.icon, Message::Icon::None);
    // Restored before the failure: the cells, the stop-name colours and the
    // options up to the numbering list.
    QCOMPARE(p.board.fareCell(5)->zeroMode(), int16_t(2));
    QCOMPARE(p.board.fareCell(5)->backColor(), 0x0000FFu);
    QCOMPARE(p.board.stopNameDisplay()->foreColor(), 0x00FF00u);
    QCOMPARE(OptionsParts::folderBox(p.options, 1)->text(), QStringLiteral("/announcements"));
    // After it: defaults.
    QCOMPARE(OptionsParts::numberingList(p.options)->currentIndex(), 0);
    // The file holds 0x0000FF for this colour and cell 5 already shows it, but the button's turn
    // comes after the numbering list, so it still has the default gray.
    QCOMPARE(OptionsParts::digitColorButton(p.options, 0)->value(), 0x808080u);
    QVERIFY(OptionsParts::stepNoWaitButton(p.options)->isChecked());
  }

  void garbageNeverCrashes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(3000, '\0');
    // A fixed formula instead of random numbers keeps a failure repeatable. It gives 13 for i = 0
    // and 7932 % 251 = 151 for i = 1.
    for (int i = 0; i < noise.size(); ++i)
      noise[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("noise") << noise;
    // Any 16-bit byte count reads as 65,535 here, far more than the 2000 bytes there are.
    QTest::newRow("all 0xFF") << QByteArray(2000, '\xFF');
    QTest::newRow("one byte") << QByteArray("\x01", 1);
  }
  void garbageNeverCrashes() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    writeFile(path, bytes);
    Program p(path);
    p.load();
    // Garbage may happen to hold acceptable values or be refused at the first bad one, so both no
    // message and one message are right. What counts is that the load returns and does not report
    // field after field.
    QVERIFY(p.messages.messages.size() <= 1);
  }

  void longFileIsCutAtTheNextSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    SettingsRecords r;
    r.option.dataDir.FareDir = QStringLiteral("/f");
    const QByteArray exact = SettingsFile::write(r).bytes;
    writeFile(path, exact + QByteArray(100, 'x'));
    Program p(path);
    p.load();
    QVERIFY(p.messages.messages.isEmpty());
    QCOMPARE(OptionsParts::folderBox(p.options, 0)->text(), QStringLiteral("/f"));
    p.io.save();
    // Compared with the padded length and not with exact, since the program's own save need not
    // match the bytes written by hand. That the file no longer ends in x shows the filler is gone,
    // not just shortened.
    QVERIFY(readFile(path).size() < exact.size() + 100);
    QVERIFY(!readFile(path).endsWith('x'));
  }

  // A settings file of 3 GB, nearly all of it a hole after whole records:
  // the start reads the records the format has and no more, within a
  // memory limit far below the file's size.
  void hugeFileIsReadOnlyAsFarAsTheRecords() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("a sanitizer reserves more address space than any limit allows");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    SettingsRecords r;
    r.option.dataDir.FareDir = QStringLiteral("/huge");
    writeFile(path, SettingsFile::write(r).bytes);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      // Growing a file this way writes no data. The shift needs qint64: 3 << 30 is 3,221,225,472,
      // more than a 32-bit int can hold.
      if (!f.resize(qint64(3) << 30))
        QSKIP("this file system cannot hold a sparse file of 3 GB");
    }
    Program p(path);
    // What the program has mapped now, and 512 MB more for the load.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    // The first number in statm is the size of the whole address space in pages. With pages of
    // 4096 bytes, 50,000 pages would be 204,800,000 bytes. It is read after the Program is built,
    // because the limit counts everything mapped so far and not only the load.
    const qint64 mapped = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    // 512 << 20 is 536,870,912 bytes, about a sixth of the file, so reading or mapping all of it
    // would fail. Only the soft limit is lowered. The hard one stays, so the process may raise the
    // soft limit again without special rights.
    tight.rlim_cur = rlim_t(mapped + (qint64(512) << 20));
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    p.load();
    // The limit is put back before the results are checked: a failing check returns at once and
    // would leave the later tests under it.
    QCOMPARE(setrlimit(RLIMIT_AS, &saved), 0);
    QVERIFY2(p.messages.messages.isEmpty(), qPrintable(p.messages.messages.value(0).text));
    QCOMPARE(OptionsParts::folderBox(p.options, 0)->text(), QStringLiteral("/huge"));
  }

  void unreadableFileIsReported() {
    // A folder where the file should be.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    QVERIFY(QDir().mkdir(path));
    Program p(path);
    p.load();
    // A missing file is passed over in silence, but a folder of that name is reported.
    QCOMPARE(p.messages.messages.size(), 1);
    const QString text = p.messages.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("エラー Code:57\r\n内容:")), qPrintable(text));
    // Says which file and why, not an unknown error.
    QVERIFY2(text.contains(path + QStringLiteral(": 通常のファイルではない")), qPrintable(text));
  }

  void failedSaveKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    Program p(path);
    OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/before"));
    p.io.save();
    const QByteArray before = readFile(path);

    // A text the 16-bit byte count cannot hold.
    OptionsParts::folderBox(p.options, 0)->setMaxLength(40000);
    // U+3042 takes two bytes in code page 932, so the text needs 80,000 bytes where the count ends
    // at 65,535. The box's maximum length is set to match first, because QLineEdit cuts longer
    // texts.
    OptionsParts::folderBox(p.options, 0)->setText(QString(40000, QChar(0x3042)));
    p.io.save();
    QCOMPARE(p.messages.messages.size(), 1);
    QVERIFY(p.messages.messages.first().text.startsWith(QStringLiteral("エラー Code:")));
    QCOMPARE(readFile(path), before);

    // A folder that cannot be created.
    Program q(dir.filePath(QStringLiteral("472.in4/sub/472.in4")));
    // 472.in4 is a regular file since the first save above, so no folder can be made beneath it.
    q.io.save();
    QCOMPARE(q.messages.messages.size(), 1);
    QCOMPARE(q.messages.messages.first().title, QStringLiteral("ソラトビRod4"));
  }

  void saveUnderReadOnlyFolder() {
    // The file beside the program may be written, its folder not: the file
    // is rewritten in place.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    const QString path = folder + QStringLiteral("/472.in4");
    QVERIFY(QDir().mkdir(folder));
    Program p(path);
    OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/before"));
    p.io.save();
    Fixtures::handOver(dir.path());
    Fixtures::handOver(folder);
    Fixtures::handOver(path);
    // Without write permission the folder can still be entered and listed, but no file in it can
    // be created, renamed or removed. A new file that takes the old one's place is therefore
    // impossible.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/after"));
    {
      // Permission bits do not hold root back, so the save runs inside this guard's scope for the
      // read-only folder to have an effect.
      Fixtures::Unprivileged user;
      p.io.save();
    }
    // Given back before the checks, since a failing check returns at once and QTemporaryDir may
    // not be able to empty a folder that is still read-only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(p.messages.messages.isEmpty());
    Program q(path);
    q.load();
    QCOMPARE(OptionsParts::folderBox(q.options, 0)->text(), QStringLiteral("/after"));
    // Hidden files are listed too, so a temporary file left behind by the save would show.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"472.in4"});
  }

  void failedRewriteInPlaceIsReported() {
    // A read-only folder on a full disk: the longer file does not fit in
    // the old one's blocks.
    Fixtures::SmallFilesystem fs;
    if (!fs.mounted())
      QSKIP("mounting a small file system needs root");
    const QString folder = fs.filePath(QStringLiteral("program"));
    const QString path = folder + QStringLiteral("/472.in4");
    QVERIFY(QDir().mkdir(folder));
    Program p(path);
    // The first save runs while there is still room and the folder may be written. It makes the
    // old file that has to survive.
    p.io.save();
    const QByteArray before = readFile(path);
    Fixtures::handOver(folder);
    Fixtures::handOver(path);
    QVERIFY(fs.fill());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // 20,000 bytes are well below the 65,535 a string may hold, so the save fails for want of
    // space and not because of the text's length.
    OptionsParts::folderBox(p.options, 0)->setText(QString(20000, QLatin1Char('a')));
    {
      Fixtures::Unprivileged user;
      p.io.save();
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(p.messages.messages.size(), 1);
    const QString text = p.messages.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("エラー Code:61\r\n内容:")), qPrintable(text));
    // The old bytes must be whole even though the rewrite goes into the file itself: a save that
    // fails halfway may not leave a mixture of old and new.
    QCOMPARE(readFile(path), before);
  }

  void fullDiskKeepsTheOldFile() {
    Fixtures::SmallFilesystem fs;
    if (!fs.mounted())
      QSKIP("mounting a small file system needs root");
    const QString path = fs.filePath(QStringLiteral("472.in4"));
    Program p(path);
    OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/before"));
    p.io.save();
    const QByteArray before = readFile(path);
    QVERIFY(before.size() > SettingsFile::EmptyFileSize);
    QVERIFY(fs.fill());

    // This text is one byte shorter than /before, so the new file would fit into the old one's
    // blocks. That the save still fails shows that in a writable folder it does not write over the
    // old file.
    OptionsParts::folderBox(p.options, 0)->setText(QStringLiteral("/after"));
    p.io.save();
    QCOMPARE(p.messages.messages.size(), 1);
    const Message &m = p.messages.messages.first();
    QVERIFY2(m.text.startsWith(QStringLiteral("エラー Code:61\r\n内容:")), qPrintable(m.text));
    QVERIFY2(m.text.contains(path), qPrintable(m.text));
    QCOMPARE(m.title, QStringLiteral("ソラトビRod4"));
    QCOMPARE(m.buttons, Message::Buttons::Ok);
    QCOMPARE(m.icon, Message::Icon::None);
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(fs.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"472.in4", "filler"}));
  }

  void saveLeavesWhatIsNotARegularFileAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a device") << QStringLiteral("device");
    // Opening a FIFO for writing normally waits for a reader, so a save that simply opened the
    // path would hang on this row.
    QTest::newRow("link to a FIFO") << QStringLiteral("fifo");
  }
  void saveLeavesWhatIsNotARegularFileAlone() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    const QString target = dir.filePath(QStringLiteral("target"));
    QVERIFY(kind == QLatin1String("device") ? Fixtures::makeZeroDevice(target)
                                            : Fixtures::makeFifo(target));
    // QFile::link takes the existing file first and the name of the new link second.
    QVERIFY(QFile::link(target, path));
    const mode_t targetKind = Fixtures::kindOf(target);
    Program p(path);
    p.io.save();
    QCOMPARE(p.messages.messages.size(), 1);
    const QString text = p.messages.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("エラー Code:75\r\n内容:")), qPrintable(text));
    // A save that put a new file in place of the link, or of its target, would turn one of them
    // into a regular file. Both kinds are compared for that reason.
    QCOMPARE(Fixtures::kindOf(path), mode_t(S_IFLNK));
    QCOMPARE(Fixtures::kindOf(target), targetKind);
  }

  void saveFollowsALinkToARegularFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    const QString target = dir.filePath(QStringLiteral("kept.in4"));
    writeFile(target, QByteArray(478, '\0'));
    QVERIFY(QFile::link(target, path));
    Program p(path);
    OptionsParts::folderBox(p.options, 1)->setText(QStringLiteral("/announcements"));
    p.io.save();
    QVERIFY(p.messages.messages.isEmpty());
    QCOMPARE(Fixtures::kindOf(path), mode_t(S_IFLNK));
    // Reads the target by its own name, not through the link, which proves that the text reached
    // the file behind it.
    Program q(target);
    q.load();
    QCOMPARE(OptionsParts::folderBox(q.options, 1)->text(), QStringLiteral("/announcements"));
  }

  void everyCheckFieldTakesOnlyZeroOrOne_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // These names are the keys of the map in the test below, so a field has to be added in both
    // places.
    const char *fields[] = {"UseSeiriNum",  "SeiriNumZeroPad", "ShowStopPos",    "StopPosFromZero",
                            "ShowTicketNo", "ShowRouteNo",     "ShowDataColumn", "FontBold",
                            "UseSeiriPrev", "LateNight",       "PreviewOpen"};
    // 2 is the first number above the range and -1 a common form of true. Eleven fields with two
    // values each give 22 rows.
    for (const char *field : fields)
      for (int value : {2, -1})
        QTest::addRow("%s = %d", field, value) << QString::fromLatin1(field) << value;
  }
  void everyCheckFieldTakesOnlyZeroOrOne() {
    QFETCH(QString, field);
    QFETCH(int, value);
    SettingsRecords r;
    // The numbering scheme and the date are set to values that load without a message, so the one
    // message expected below comes from the field under test.
    r.option.panel.NumberingScheme = 0;
    r.option.seiriPrev.FixedDate = QStringLiteral("2008/01/14");
    // The map holds pointers into r, so storing through one changes the record before it is
    // written to the file.
    const QMap<QString, int16_t *> checks{
        {"UseSeiriNum", &r.option.panel.UseSeiriNum},
        {"SeiriNumZeroPad", &r.option.panel.SeiriNumZeroPad},
        {"ShowStopPos", &r.option.degitColor.ShowStopPos},
        {"StopPosFromZero", &r.option.degitColor.StopPosFromZero},
        {"ShowTicketNo", &r.option.degitColor.ShowTicketNo},
        {"ShowRouteNo", &r.option.degitColor.ShowRouteNo},
        {"ShowDataColumn", &r.option.degitColor.ShowDataColumn},
        {"FontBold", &r.option.chimei.FontBold},
        {"UseSeiriPrev", &r.option.seiriPrev.UseSeiriPrev},
        {"LateNight", &r.ctrlData.LateNight},
        {"PreviewOpen", &r.ctrlData.PreviewOpen},
    };
    // QMap::value gives a null pointer for an unknown name, so this check must come before the
    // pointer is used.
    QVERIFY(checks.contains(field));
    *checks.value(field) = int16_t(value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    writeFile(path, SettingsFile::write(r).bytes);
    Program p(path);
    p.load();
    QCOMPARE(p.messages.messages.size(), 1);
    const QString text = p.messages.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("エラー Code:380\r\n内容:")), qPrintable(text));
    // Never taken as checked.
    QVERIFY(!p.options.ticketPreviewPage()->useBox()->isChecked());
    QVERIFY(!PanelParts::lateNightBox(p.panel)->isChecked());
  }

  void unchangedTextKeepsItsBytes_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("bytes");
    // String fields in file order: 0 FareDir, 4 PanelOn2File, 5
    // RouteSetSound, 14 TapeSound3, 15 SeiriPlgPath, 16 FixedDate.
    QTest::newRow("a byte outside code page 932") << 0 << QByteArray("/\x80\xA0/x", 5);
    QTest::newRow("a lone lead byte") << 4 << QByteArray("a\x81", 2);
    QTest::newRow("an NEC-selected IBM code") << 5 << QByteArray("\xED\x40.wav", 6);
    QTest::newRow("an IBM code of an NEC character") << 14 << QByteArray("\xFA\x54", 2);
    QTest::newRow("the plug-in path") << 15 << QByteArray("\xFF\xFE.4SP", 6);
    QTest::newRow("the fixed date") << 16 << QByteArray("2008/01/1\x80", 10);
  }
  // Some of these bytes have no character, and some share a character with another code, so
  // decoding them and encoding the text again need not give the same bytes. The load has to keep
  // the raw bytes, and the save has to write them back as long as the text is unedited.
  void unchangedTextKeepsItsBytes() {
    QFETCH(int, index);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    SettingsRecords r;
    r.option.panel.NumberingScheme = 0;
    r.option.seiriPrev.FixedDate = QStringLiteral("2008/01/14");
    // The bytes are handed over raw for the string field with this index, because a QString in r
    // could not express them.
    const QByteArray file = SettingsFile::write(r, {{index, bytes}}).bytes;
    writeFile(path, file);
    {
      Program p(path);
      p.load();
      QVERIFY(p.messages.messages.isEmpty());
      p.io.save();
      QVERIFY(p.messages.messages.isEmpty());
    }
    // Compares the strings as stored: once decoded, two different codes of one character would
    // look equal.
    auto stringsOf = [](const QByteArray &bytes) {
      SettingsRecords records;
      return SettingsFile::read(bytes, records).rawStrings;
    };
    QCOMPARE(stringsOf(readFile(path)), stringsOf(file));
    // An edited text is written as its own code page 932 form.
    Program q(path);
    q.load();
    OptionsParts::folderBox(q.options, 0)->setText(QStringLiteral("/edited"));
    q.io.save();
    const QList<QByteArray> saved = stringsOf(readFile(path));
    QCOMPARE(saved.value(0), QByteArray("/edited"));
    // In the row for index 0 the edited text has replaced the bytes, so there is nothing left to
    // compare. Elsewhere, editing one field must leave the raw bytes of the others alone.
    if (index != 0)
      QCOMPARE(saved.value(index).toHex(), bytes.toHex());
  }

  void wholeFieldRoundTrips_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("fare folder") << 0;
    QTest::newRow("OFF panel image") << 2;
    QTest::newRow("ON2 panel image") << 4;
    QTest::newRow("route set sound") << 5;
    QTest::newRow("step sound 3") << 10;
    QTest::newRow("announcement sound 3") << 14;
    QTest::newRow("plug-in path") << 15;
  }
  void wholeFieldRoundTrips() {
    // 65,535 bytes, the most a string field holds, in one- and two-byte
    // characters.
    QFETCH(int, index);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    // 65,535 / 2 is 32,767 in whole numbers, and 1 + 2 × 32,767 is 65,535 again: the leading b
    // supplies the odd byte, so the second text fills the field exactly.
    for (const QByteArray &bytes :
         {QByteArray(SettingsFile::MaxStringBytes, 'a'),
          QByteArray("b") + QByteArray("\x82\xA0").repeated(SettingsFile::MaxStringBytes / 2)}) {
      SettingsRecords r;
      r.option.panel.NumberingScheme = 0;
      r.option.seiriPrev.FixedDate = QStringLiteral("2008/01/14");
      const QByteArray file = SettingsFile::write(r, {{index, bytes}}).bytes;
      QVERIFY(!file.isEmpty());
      writeFile(path, file);
      Program p(path);
      p.load();
      QVERIFY(p.messages.messages.isEmpty());
      // What the dialog's box holds, back in the model.
      p.options.storeControls();
      SettingsRecords shown;
      SettingsFields::save(p.model, shown);
      // No raw bytes are passed this time, so the result comes from the text in the model alone. A
      // box that cut the text short cannot be hidden by bytes kept from the load.
      const SettingsFile::WriteResult again = SettingsFile::write(shown);
      QVERIFY(again.ok());
      SettingsRecords back;
      const SettingsFile::ReadResult read = SettingsFile::read(again.bytes, back);
      // The size is compared first, so a cut text fails with two plain numbers.
      QCOMPARE(read.rawStrings.value(index).size(), bytes.size());
      QCOMPARE(read.rawStrings.value(index), bytes);
    }
  }
};

QTEST_MAIN(tst_IniIo)
#include "tst_IniIo.moc"
