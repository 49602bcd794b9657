/*
 * Checks the strict JSON parser and the object reader built on it, mostly by the exact Japanese
 * text of their messages. Texts go through StrictJson::parseObject(), which gives either an object
 * or an error with its position; the last test hands such an object on to a JsonObjectReader,
 * whose faults name a path instead. The Japanese catalogue has to be installed before any message
 * is made, since the expected texts are compared whole.
 */
#include "common/ProgramLanguage.h"
#include "common/StrictJson.h"

#include <QTest>

using namespace soratobi;

class tst_StrictJson : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as a Japanese
  // locale shows them.
  void initTestCase() {
    // If the catalogue does not load, the failure here stops the run, instead of every message row
    // failing on its language.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void refused_data();
  void refused();
  void accepted_data();
  void accepted();
  void readerKeepsTheFirstFault_data();
  void readerKeepsTheFirstFault();
};

void tst_StrictJson::refused_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error"); // JsonError::text()
  QTest::newRow("empty") << QByteArray() << "1 行 1 列: JSON の値として読めません";
  // The position is where the text ends, not where the open brace stands.
  QTest::newRow("unclosed object")
      << QByteArray("{\n  \"a\": 1\n") << "3 行 1 列: オブジェクト {...} が閉じていません";
  QTest::newRow("trailing data") << QByteArray("{\"a\": 1}\n x")
                                 << "2 行 2 列: JSON の後に余分なものがあります";
  QTest::newRow("comment") << QByteArray("// x\n{}") << "1 行 2 列: JSON の値として読めません";
  // The three characters of the key take nine bytes, so counting bytes would give column 16
  // instead of 10.
  QTest::newRow("column counts characters")
      << QByteArray("{\"停留所\": tru}") << "1 行 10 列: JSON の値として読めません";
  QTest::newRow("array") << QByteArray("[1]") << "全体が JSON のオブジェクト {...} ではありません";
  QTest::newRow("not UTF-8") << QByteArray("{\"a\":\n \"\x93\xFA\"}")
                             << "2 行 3 列: UTF-8 のテキストではありません";
  // The three bytes have the shape of a UTF-8 sequence but encode the surrogate U+D800, which
  // UTF-8 does not allow.
  QTest::newRow("surrogate in UTF-8")
      << QByteArray("{\"a\": \"\xED\xA0\x80\"}") << "1 行 8 列: UTF-8 のテキストではありません";
  QTest::newRow("key twice") << QByteArray("{\"a\": 1,\n \"a\": 2}")
                             << "2 行 2 列 (a): キー \"a\" が二度あります";
  QTest::newRow("key twice, once escaped") << QByteArray("{\"ab\": 1, \"a\\u0062\": 2}")
                                           << "1 行 11 列 (ab): キー \"ab\" が二度あります";
  // The path leads through arrays by an index from 0, so items[1] is the second element.
  QTest::newRow("key twice deep")
      << QByteArray(R"({"items": [{"x": 1}, {"x": 2, "y": {"z": 0, "z": 1}}]})")
      << "1 行 45 列 (items[1].y.z): キー \"z\" が二度あります";
}

void tst_StrictJson::refused() {
  QFETCH(QByteArray, text);
  const Expected<QJsonObject, JsonError> r = StrictJson::parseObject(text);
  QVERIFY(!r);
  QTEST(r.error().text(), "error");
}

void tst_StrictJson::accepted_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("keys");
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\": 1}") << 1;
  // A key may come back in another object; it is refused only when repeated within one. The count
  // is of the outermost keys: a, b and c.
  QTest::newRow("same key in two objects")
      << QByteArray(R"({"a": {"x": 1}, "b": {"x": 1}, "c": [{"x": 1}, {"x": 2}]})") << 3;
  QTest::newRow("key text as a value") << QByteArray(R"({"a": "a", "b": ["a", "a"]})") << 2;
  // Braces, brackets and escaped quotes inside strings must not count as structure. In "\\" the
  // backslash is itself escaped, so the quote after it closes the string.
  QTest::newRow("quotes and brackets in strings")
      << QByteArray(R"({"a\"{": "}],\"", "b": "\\"})") << 2;
  QTest::newRow("trailing blanks") << QByteArray("{}\r\n\t ") << 0;
}

void tst_StrictJson::accepted() {
  QFETCH(QByteArray, text);
  const Expected<QJsonObject, JsonError> r = StrictJson::parseObject(text);
  QVERIFY2(r.hasValue(), qPrintable(r ? QString() : r.error().text()));
  QTEST(int(r->size()), "keys");
}

void tst_StrictJson::readerKeepsTheFirstFault_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error"); // empty: read through
  QTest::newRow("all good") << QByteArray(R"({"n": 3, "b": true, "s": "x", "c": "two"})") << "";
  QTest::newRow("unknown key") << QByteArray(R"({"n": 3, "b": true, "s": "x", "q": 1})")
                               << "box.q: 知らない項目 \"q\" があります";
  // Only n is reported though s and c are absent too: those are read with a default, n without
  // one.
  QTest::newRow("missing") << QByteArray(R"({"b": true})") << "box.n: \"n\" がありません";
  QTest::newRow("fraction") << QByteArray(R"({"n": 2.5})")
                            << "box.n: \"n\" は 1 から 9 までの整数です";
  // Far beyond any int, yet it gets the same range message as a fraction.
  QTest::newRow("huge") << QByteArray(R"({"n": 1e300})")
                        << "box.n: \"n\" は 1 から 9 までの整数です";
  QTest::newRow("text for a number")
      << QByteArray(R"({"n": "3"})") << "box.n: \"n\" は 1 から 9 までの整数です";
  // Both b and s have the wrong type; b is read first and its fault stays.
  QTest::newRow("first of two faults")
      << QByteArray(R"({"n": 3, "b": 1, "s": 2})") << "box.b: \"b\" は true か false です";
  QTest::newRow("long text") << QByteArray(R"({"n": 3, "s": "xyz"})")
                             << "box.s: \"s\" は 2 文字までの文字列です";
  QTest::newRow("unknown choice") << QByteArray(R"({"n": 3, "c": "four"})")
                                  << "box.c: \"c\" は \"one\"、\"two\" のどれかです";
}

void tst_StrictJson::readerKeepsTheFirstFault() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  const Expected<QJsonObject, JsonError> doc = StrictJson::parseObject(text);
  QVERIFY(doc.hasValue());
  JsonObjectReader r(*doc, QStringLiteral("box"));
  // The reads go on after a fault and their results are ignored; r holds on to the first one. The
  // order of these calls therefore decides which fault is reported, with unknown keys looked for
  // before any value.
  r.only({"n", "b", "s", "c"});
  r.integer("n", 1, 9);
  r.boolean("b", false);
  r.string("s", 2, QString());
  r.choice("c", {"one", "two"}, 0);
  QCOMPARE(r.ok(), error.isEmpty());
  QCOMPARE(r.fault() ? r.fault()->text() : QString(), error);
}

QTEST_GUILESS_MAIN(tst_StrictJson)
#include "tst_StrictJson.moc"
