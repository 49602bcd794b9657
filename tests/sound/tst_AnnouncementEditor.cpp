/*
 * Drives the announcement editor dialog through its buttons, table model and save(), on a fresh
 * copy of a sample file for each test. Messages, playback and speech analysis are passed in as
 * services, so the tests record the first two and need the speech engine in only one test. Results
 * are checked in the file on disk as well as in the dialog, since a refused save must leave the
 * file alone.
 */
#include "common/Cp932.h"
#include "sound/AnnouncementEditor.h"
#include "sound/AnnouncementFile.h"
#include "sound/OpenJTalkVoice.h"
#include "support/RecordingMessageSink.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

// Gives empty bytes when the file cannot be opened, the same as for an empty file; init()
// therefore checks the sample before it is used for comparison.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this function, and the caller runs on. The QFile closes as it goes
// out of scope, so the bytes are written by the time this returns.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Finds a button by its object name and gives null if there is none. Callers use the result
// directly, so the names here must match those set in the dialog.
QPushButton *button(AnnouncementEditor &editor, const char *name) {
  return editor.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class tst_AnnouncementEditor : public QObject {
  Q_OBJECT
private:
  // One folder for the whole run, shared by the tests; init() puts its contents back to the start.
  QTemporaryDir dir_;
  QString file_;
  QByteArray original_;
  RecordingMessageSink messages_;
  QList<AnnouncementEntry> played_;

  // The play callback captures this test object, so an editor must not outlive it. Without the
  // engine the analyse service stays null.
  AnnouncementEditor::Services services(bool withEngine) {
    AnnouncementEditor::Services s{messages_, [this](const AnnouncementEntry &e) { played_ << e; },
                                   nullptr, QString()};
    // The lambda holds its own voice, which therefore lives as long as the service does and not
    // just for this call.
    if (withEngine)
      s.analyse = [voice = OpenJTalkVoice()](const QString &text) {
        return SpeechAnalysis::analyse(voice, text);
      };
    return s;
  }

private slots:
  // Runs before each test. The reading dictionary has to go too, or a reading typed in one test
  // would change what the engine says in the next.
  void init() {
    file_ = dir_.filePath(QStringLiteral("3tp.csv"));
    QFile::remove(file_);
    QFile::remove(dir_.filePath(ReadingDictionary::fileName()));
    original_ = readFile(qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
                         QStringLiteral("/data/sample/3tp.csv"));
    QVERIFY(!original_.isEmpty());
    writeFile(file_, original_);
    messages_.messages.clear();
    played_.clear();
  }

  void editsAndSavesInTheOldFormat() {
    AnnouncementEditor editor(services(false));
    QVERIFY(editor.openFile(file_));
    QVERIFY(!button(editor, "save")->isEnabled());
    auto &model = editor.model();
    QCOMPARE(model.rowCount(), 6);
    // Add after the first, type its text, move it up, then take the link off.
    editor.findChild<QTableView *>(QStringLiteral("entries"))
        ->setCurrentIndex(model.index(0, AnnouncementTableModel::TextColumn));
    // Adds after the current row, so row 0 puts the new entry at row 1. It becomes the current
    // row, which is the one "up" then moves to row 0.
    button(editor, "add")->click();
    QVERIFY(model.setData(model.index(1, AnnouncementTableModel::TextColumn),
                          QStringLiteral("次は、東町です。"), Qt::EditRole));
    button(editor, "up")->click();
    QVERIFY(model.setData(model.index(0, AnnouncementTableModel::LinkColumn), Qt::Unchecked,
                          Qt::CheckStateRole));
    QVERIFY(button(editor, "save")->isEnabled());
    QVERIFY(editor.save());
    const AnnouncementReadResult back = AnnouncementFile::read(readFile(file_));
    QVERIFY(back.ok);
    QCOMPARE(back.entries.size(), 7);
    // Link is 0 because the box was cleared; sound is the 1 a new entry starts with. The six
    // entries after it must equal the original ones.
    QCOMPARE(back.entries[0], (AnnouncementEntry{QStringLiteral("次は、東町です。"), 0, 1}));
    QCOMPARE(back.entries.mid(1), AnnouncementFile::read(original_).entries);
    // Undone to the start and saved: the very bytes it was read from.
    while (button(editor, "undo")->isEnabled())
      button(editor, "undo")->click();
    // The earlier save must not have cleared the undo history, and going back past it must still
    // let the file be written.
    QVERIFY(editor.save());
    QCOMPARE(readFile(file_), original_);
    QVERIFY(messages_.messages.isEmpty());
  }

  void refusesWhatTheFileCannotHoldAndKeepsIt() {
    AnnouncementEditor editor(services(false));
    QVERIFY(editor.openFile(file_));
    auto &model = editor.model();
    QVERIFY(model.setData(model.index(3, AnnouncementTableModel::TextColumn),
                          QStringLiteral("다음은 시청입니다"), Qt::EditRole));
    QVERIFY(!editor.save());
    // The text has to be encoded before the file is opened for writing, or a refusal would cost
    // the user the old contents.
    QCOMPARE(readFile(file_), original_);
    QCOMPARE(messages_.messages.size(), 1);
    QVERIFY2(messages_.texts().first().contains(QStringLiteral("アナウンス 4: ")),
             qPrintable(messages_.texts().first()));
    // Row 3 is announcement 4 in the message. The table selects it so that the user lands on the
    // text to correct.
    QCOMPARE(editor.findChild<QTableView *>(QStringLiteral("entries"))->currentIndex().row(), 3);
    QCOMPARE(editor.document().entry(3).text, QStringLiteral("다음은 시청입니다"));
  }

  void playsTheSelectedEntry() {
    AnnouncementEditor editor(services(false));
    QVERIFY(editor.openFile(file_));
    editor.findChild<QTableView *>(QStringLiteral("entries"))
        ->setCurrentIndex(editor.model().index(2, AnnouncementTableModel::TextColumn));
    // The callback only records the entry, so no sound device is needed.
    button(editor, "play")->click();
    QCOMPARE(played_.size(), 1);
    QCOMPARE(played_[0], editor.document().entry(2));
  }

  void closingAsksToSaveChanges() {
    AnnouncementEditor editor(services(false));
    QVERIFY(editor.openFile(file_));
    editor.show();
    QVERIFY(editor.model().setData(editor.model().index(1, AnnouncementTableModel::SoundColumn), 2,
                                   Qt::EditRole));
    // Set before reject(), because the question is asked and answered inside that call.
    messages_.answerYesNo = Message::Answer::Yes;
    editor.reject();
    QCOMPARE(messages_.messages.size(), 1);
    QCOMPARE(messages_.messages[0].buttons, Message::Buttons::YesNo);
    QCOMPARE(AnnouncementFile::read(readFile(file_)).entries[1].soundFlag, int16_t(2));
  }

  // The 読み column: what the engine says, and a typed reading goes into the
  // route folder's dictionary and is what the engine then says.
  void aTypedReadingGoesIntoTheRoutesDictionary() {
    if (!OpenJTalkVoice().installed())
      QSKIP("Open JTalk with its dictionary and voice is not installed");
    AnnouncementEditor editor(services(true));
    QVERIFY(editor.openFile(file_));
    auto &model = editor.model();
    QVERIFY(model.setData(model.index(1, AnnouncementTableModel::TextColumn),
                          QStringLiteral("次は母恋です"), Qt::EditRole));
    const QModelIndex reading = model.index(1, AnnouncementTableModel::ReadingColumn);
    // The reading arrives some time after the text is set, so this keeps the event loop running
    // until it appears or 20 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        model.data(reading, Qt::DisplayRole).toString().contains(QStringLiteral("ハハコイ")),
        20000);
    // The whole sentence is typed as it sounds, with わ for the particle は. Only the word whose
    // reading differs goes into the dictionary, in katakana: 母恋 as ボコイ.
    QVERIFY(model.setData(reading, QStringLiteral("つぎわぼこいです"), Qt::EditRole));
    const auto dictionary = ReadingDictionary::load(editor.routeDictionary());
    QVERIFY(dictionary);
    QCOMPARE(dictionary->find(QStringLiteral("母恋")).value().reading, QStringLiteral("ボコイ"));
    // Waits for a second analysis. The new reading must come from the engine using the dictionary.
    QTRY_VERIFY_WITH_TIMEOUT(
        model.data(reading, Qt::DisplayRole).toString().contains(QStringLiteral("ボコイ")), 20000);
    QVERIFY(messages_.messages.isEmpty());
  }
};

QTEST_MAIN(tst_AnnouncementEditor)
#include "tst_AnnouncementEditor.moc"
