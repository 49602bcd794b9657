/*
 * Checks the steps that put a new board into its starting state: the captions of the ticket-number
 * labels, the unlit fare digits, the panel pictures and the wording of an error message, and also
 * which installed font stands in for a board face. The caption test is table-driven: its data
 * function lists schemes with the expected text and face, and the test body applies one row to a
 * new BoardWindow. The class has no members and each slot that needs a board builds its own, so no
 * slot depends on what another left behind.
 */
#include "board/BoardFaces.h"
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "settings/ColorButton.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingMessageSink.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QTest>

using namespace soratobi;

// Board initialisation and the ticket-number captions on a real board.
class tst_BoardSetup : public QObject {
  Q_OBJECT
private slots:
  void numberingSchemes_data();
  void numberingSchemes();
  void schemeSwitchBackRestoresFirstLabel();
  void initBoardDigitsShowsBlankBoardFace();
  void boardDefaults();
  void errorMessageText();
  void labelFaceStandIns();
};

// Qt Test calls this before numberingSchemes and then runs that slot once per row. In schemes 2 to
// 11 label 1 has a wording of its own or is blank, in pGothic 11. The other labels show their own
// number in odd schemes and one less in even ones: label 10 reads 9 in scheme 2 and 10 in scheme
// 3. Column names and types must match the QFETCH lines.
void tst_BoardSetup::numberingSchemes_data() {
  QTest::addColumn<int>("scheme");
  QTest::addColumn<int>("pad");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("firstFace");
  QTest::addColumn<double>("firstSize");
  QTest::addColumn<QString>("second");
  QTest::addColumn<QString>("tenth");
  QTest::addColumn<QString>("last");

  const QString num5 = BoardFaces::num5(), pg = BoardFaces::pGothic();
  QTest::newRow("0") << 0 << 0 << "１" << num5 << 12.0 << "２"
                     << "１０"
                     << "４０";
  // Padding adds a leading zero to one-digit numbers only: label 2 becomes ０２ while label 10 stays
  // １０.
  QTest::newRow("0 padded") << 0 << 1 << "０１" << num5 << 12.0 << "０２"
                            << "１０"
                            << "４０";
  // A pad of -1 pads just as 1 does, so any test for it has to be for non-zero, not for 1. This
  // scheme counts from zero, so label 1 reads ００ and label 40 ３９.
  QTest::newRow("1 padded") << 1 << -1 << "００" << num5 << 12.0 << "０１"
                            << "０９"
                            << "３９";
  QTest::newRow("2") << 2 << 0 << "な し" << pg << 11.0 << "１"
                     << "９"
                     << "３９";
  QTest::newRow("3") << 3 << 0 << "な し" << pg << 11.0 << "２"
                     << "１０"
                     << "４０";
  QTest::newRow("4") << 4 << 0 << "無 券" << pg << 11.0 << "１"
                     << "９"
                     << "３９";
  // Padding leaves the wording on label 1 alone and still reaches label 2.
  QTest::newRow("5 padded") << 5 << 1 << "無 券" << pg << 11.0 << "０２"
                            << "１０"
                            << "４０";
  QTest::newRow("6") << 6 << 0 << "券なし" << pg << 11.0 << "１"
                     << "９"
                     << "３９";
  QTest::newRow("7") << 7 << 0 << "券なし" << pg << 11.0 << "２"
                     << "１０"
                     << "４０";
  QTest::newRow("8") << 8 << 0 << "券無し" << pg << 11.0 << "１"
                     << "９"
                     << "３９";
  QTest::newRow("9") << 9 << 0 << "券無し" << pg << 11.0 << "２"
                     << "１０"
                     << "４０";
  QTest::newRow("10") << 10 << 0 << "" << pg << 11.0 << "１"
                      << "９"
                      << "３９";
  QTest::newRow("11") << 11 << 0 << "" << pg << 11.0 << "２"
                      << "１０"
                      << "４０";
  // Outside the list: no caption changes beyond label 1's rule. The board
  // starts with 1..40 captions.
  QTest::newRow("-1 nothing chosen") << -1 << 0 << "１" << num5 << 12.0 << "２"
                                     << "１０"
                                     << "４０";
  // Above the list, label 1 is still blanked and given pGothic 11, unlike -1, where it keeps its
  // number and face.
  QTest::newRow("12") << 12 << 0 << "" << pg << 11.0 << "２"
                      << "１０"
                      << "４０";
}

void tst_BoardSetup::numberingSchemes() {
  QFETCH(int, scheme);
  QFETCH(int, pad);
  QFETCH(QString, first);
  QFETCH(QString, firstFace);
  QFETCH(double, firstSize);
  QFETCH(QString, second);
  QFETCH(QString, tenth);
  QFETCH(QString, last);

  BoardWindow board;
  RecordingMessageSink messages;
  BoardSetup::setTicketNumberCaptions(board, messages, int16_t(scheme), int16_t(pad));
  QCOMPARE(board.ticketNumberLabel(1)->text(), first);
  QCOMPARE(board.ticketNumberLabel(1)->faceName(), firstFace);
  QCOMPARE(board.ticketNumberLabel(1)->faceSize(), firstSize);
  QVERIFY(board.ticketNumberLabel(1)->faceBold());
  QCOMPARE(board.ticketNumberLabel(2)->text(), second);
  QCOMPARE(board.ticketNumberLabel(10)->text(), tenth);
  QCOMPARE(board.ticketNumberLabel(40)->text(), last);
  // Labels 2..40 keep their own face.
  QCOMPARE(board.ticketNumberLabel(2)->faceName(), BoardFaces::num5());
  QCOMPARE(board.ticketNumberLabel(40)->faceSize(), 12.0);
  // Holds for the rows -1 and 12 too: a scheme outside the list is not reported.
  QVERIFY(messages.messages.isEmpty());
}

// Both calls must go to the same board. Scheme 5 leaves wording in pGothic 11 on label 1, so
// scheme 0 has to set text, face and size again; a new board already starts with them and would
// prove nothing.
void tst_BoardSetup::schemeSwitchBackRestoresFirstLabel() {
  BoardWindow board;
  RecordingMessageSink messages;
  BoardSetup::setTicketNumberCaptions(board, messages, 5, 0);
  BoardSetup::setTicketNumberCaptions(board, messages, 0, 0);
  QCOMPARE(board.ticketNumberLabel(1)->text(), QStringLiteral("１"));
  QCOMPARE(board.ticketNumberLabel(1)->faceName(), BoardFaces::num5());
  QCOMPARE(board.ticketNumberLabel(1)->faceSize(), 12.0);
  // The hidden spare label is never touched.
  QCOMPARE(board.ticketNumberLabel(0)->text(), QStringLiteral("１"));
  QCOMPARE(board.ticketNumberLabel(0)->faceName(), BoardFaces::pGothic());
}

void tst_BoardSetup::initBoardDigitsShowsBlankBoardFace() {
  BoardWindow board;
  board.fareCell(0)->setValue(5);
  board.fareCell(7)->setValue(120);
  // Cell 7 alone gets a zero mode, to show that clearing the value keeps the mode: its 120 is
  // gone, yet the empty value is drawn as "0", while the cells left in their initial mode draw
  // nothing.
  board.fareCell(7)->setZeroMode(3);
  BoardSetup::showUnlitDigits(board);
  for (int i = 1; i <= 40; ++i) {
    QCOMPARE(board.fareCell(i)->digitStyle(), int16_t(2));
    QCOMPARE(board.fareCell(i)->value().toString(), QString());
    QCOMPARE(board.fareCell(i)->visibleText(), i == 7 ? QStringLiteral("0") : QString());
  }
  // The spare and the clock cells keep their face.
  QCOMPARE(board.fareCell(0)->digitStyle(), int16_t(0));
  QCOMPARE(board.timeCell(0)->digitStyle(), int16_t(0));
  QCOMPARE(board.fareCell(0)->value().toInt(), 5);
}

void tst_BoardSetup::boardDefaults() {
  BoardWindow board;
  RecordingMessageSink messages;
  // A picture of another size is put in first, so that the comparison below can only hold if the
  // defaults replace it. Its pixels are never set, as the size alone makes it differ.
  board.builtInPicture(1) = QImage(10, 10, QImage::Format_RGB32);
  BoardSetup::applyBoardDefaults(board);
  QCOMPARE(board.panelImage().size(), QSize(711, 226));
  QCOMPARE(board.panelImage(), board.builtInPicture(0));
  QCOMPARE(board.builtInPicture(1), board.builtInPicture(0));
  QCOMPARE(board.builtInPicture(2), board.builtInPicture(0));
}

void tst_BoardSetup::errorMessageText() {
  // The whole text is compared, with its \r\n breaks; the code and the description come from the
  // arguments.
  QCOMPARE(BoardSetup::errorMessageText(9, QStringLiteral("インデックスが有効範囲にありません。")),
           QStringLiteral(
               "エラーです！\r\n\r\nコード：9\r\n\r\n内容：インデックスが有効範囲にありません。"
               "\r\n\r\nモジュール：IniIO-SeirikenNumSet( )"));
}

void tst_BoardSetup::labelFaceStandIns() {
  const QString noto = QStringLiteral("Noto Sans CJK JP");
  if (!QFontDatabase::families().contains(noto))
    QSKIP("fonts-noto-cjk is not installed");
  // One capture spans all three blocks below, so the count at the end is their sum: none from the
  // first, one each from the second and third.
  const LogCapture log("soratobi.fonts");
  {
    // The preferred stand-in draws the board's faces without a word.
    BoardFaces faces(BoardFaces::defaultStandIns());
    QCOMPARE(faces.family(BoardFaces::num5()), noto);
    const QFont f = faces.font(BoardFaces::num5(), 12, true);
    // Size 12 becomes 16 pixels, the ratio of points at 96 dots per inch: 12 x 96 / 72 = 16.
    QCOMPARE(f.pixelSize(), 16);
    QVERIFY(f.bold());
    QVERIFY(faces.noted().isEmpty());
  }
  {
    // A lesser stand-in is noted once per face.
    BoardFaces faces({QStringLiteral("No Such Family"), noto});
    QCOMPARE(faces.family(BoardFaces::num5()), noto);
    // Asked again only to show that the repeat adds no second note or warning.
    faces.family(BoardFaces::num5());
    QCOMPARE(faces.noted().size(), 1);
  }
  {
    BoardFaces faces({QStringLiteral("No Such Family")});
    QCOMPARE(faces.family(BoardFaces::pGothic()), QString());
    faces.font(BoardFaces::pGothic(), 11, false);
  }
  const QStringList &said = log.warnings();
  // A failed QCOMPARE returns from the slot, so the two lookups by index below are reached only
  // when both entries exist.
  QCOMPARE(said.size(), 2);
  QVERIFY(said[0].contains(QStringLiteral("\"M_Num5\" with \"Noto Sans CJK JP\"")));
  QVERIFY(said[1].contains(QStringLiteral("no Japanese face for \"ＭＳ Ｐゴシック\"")));
}

// QTEST_MAIN creates the application object that must exist before any widget. The .moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_BoardSetup)
#include "tst_BoardSetup.moc"
