/*
 * Checks the conversion between QString and code page 932 bytes, and the length and slice
 * functions that count in those bytes instead of characters. The round trip compares both
 * directions against fixed bytes, so an error made alike in encoding and decoding still shows.
 */
#include "common/Cp932.h"

#include <QTest>

using namespace soratobi;

class tst_Cp932 : public QObject {
  Q_OBJECT
private slots:
  void roundTrip_data();
  void roundTrip();
  void unmappableBecomesQuestionMark();
  void byteLengthAndSlices_data();
  void byteLengthAndSlices();
};

void tst_Cp932::roundTrip_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("ascii and backslash") << QStringLiteral("A\\1") << QByteArray("A\\1");
  QTest::newRow("kanji") << QStringLiteral("市役所前")
                         << QByteArray("\x8E\x73\x96\xF0\x8F\x8A\x91\x4F");
  QTest::newRow("circled one (NEC row 13)") << QStringLiteral("①") << QByteArray("\x87\x40");
  QTest::newRow("parenthesised kabushiki") << QStringLiteral("㈱") << QByteArray("\x87\x8A");
  // Bytes 81 60 stand for U+FF5E in this code page, where other Shift_JIS tables use U+301C; a
  // converter built on those would fail here.
  QTest::newRow("wave dash is fullwidth tilde") << QString(QChar(0xFF5E)) << QByteArray("\x81\x60");
  // Half-width katakana take one byte each, and the voicing mark is a character of its own: three
  // characters, three bytes.
  QTest::newRow("half-width katakana") << QStringLiteral("ﾊﾞｽ") << QByteArray("\xCA\xDE\xBD");
  QTest::newRow("long vowel mark") << QStringLiteral("ー") << QByteArray("\x81\x5B");
  QTest::newRow("IBM extension") << QStringLiteral("髙") << QByteArray("\xFB\xFC");
  QTest::newRow("empty") << QString() << QByteArray();
}

void tst_Cp932::roundTrip() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QCOMPARE(Cp932::encode(text), bytes);
  QCOMPARE(Cp932::decode(bytes), text);
  QVERIFY(Cp932::canEncode(text));
}

void tst_Cp932::unmappableBecomesQuestionMark() {
  // The four UTF-8 bytes form one character that QString holds as two code units; it must give a
  // single question mark, not one per unit.
  const QString text =
      QStringLiteral("駅") + QString::fromUtf8("\xF0\x9F\x9A\x8C") + QStringLiteral("A");
  QCOMPARE(Cp932::encode(text), QByteArray("\x89\x77?A"));
  QVERIFY(!Cp932::canEncode(text));
  QVERIFY(!Cp932::canEncode(QStringLiteral("한")));
}

void tst_Cp932::byteLengthAndSlices_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<int>("lenB");
  QTest::addColumn<QString>("slice");
  // Positions count bytes from 1: the first kanji takes bytes 1 and 2, so byte 3 starts the
  // second. The total is 2 + 2 + 1 + 1 = 6.
  QTest::newRow("second kanji") << QStringLiteral("東京AB") << 3 << 2 << 6 << QStringLiteral("京");
  QTest::newRow("half-width pair")
      << QStringLiteral("東京AB") << 5 << 2 << 6 << QStringLiteral("AB");
  QTest::newRow("beyond the end") << QStringLiteral("駅A") << 4 << 2 << 3 << QString();
  // Two bytes are asked for from byte 3 of 3; the slice stops at the end.
  QTest::newRow("cut at the end") << QStringLiteral("駅A") << 3 << 2 << 3 << QStringLiteral("A");
  // A start of 0 gives nothing; it is not taken as 1.
  QTest::newRow("start zero") << QStringLiteral("駅") << 0 << 2 << 2 << QString();
}

void tst_Cp932::byteLengthAndSlices() {
  QFETCH(QString, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(int, lenB);
  QFETCH(QString, slice);
  QCOMPARE(lengthInBytes(text), lenB);
  QCOMPARE(midBytes(text, start, length), slice);
}

QTEST_APPLESS_MAIN(tst_Cp932)
#include "tst_Cp932.moc"
