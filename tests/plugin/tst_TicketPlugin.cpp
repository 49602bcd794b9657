/*
 * Checks how a ticket plug-in, a JSON file, is read and turned into text and barcodes. Sample
 * files go through TicketPlugin::load, while byte arrays built from a small valid ticket go
 * through TicketPlugin::parse, which must accept them or refuse them with a reason. The later
 * tests need no file: they fill PlgInfo, TicketItem and TicketValues by hand and compare the
 * property lines, field texts and barcode data made from them. Except for samplesRead, each test
 * takes its cases from a table in the matching _data function. The expected messages are Japanese,
 * so the language must be installed before the tests run.
 */
#include "common/ProgramLanguage.h"
#include "ticket/TicketPlugin.h"
#include "ticket/TicketText.h"

#include "plugin/PluginFixture.h"

#include <QTest>

using namespace soratobi;

using namespace PluginFixture;

// The propertyLines table keeps whole PlgInfo values in a column, and QTest columns take only
// types known to Qt's meta-type system.
Q_DECLARE_METATYPE(PlgInfo)

class tst_TicketPlugin : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // QTest runs initTestCase before the tests and skips them all if it fails. The exact texts in
    // refusalSaysWhere and propertyLines are thus not compared against another language's
    // messages.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void samplesRead();
  // QTest pairs the slots by name: it calls the one ending in _data first, then runs its partner
  // once for each row. Renaming one without the other breaks the pair.
  void invalidFilesAreRefused_data();
  void invalidFilesAreRefused();
  void refusalSaysWhere_data();
  void refusalSaysWhere();
  void acceptedVariants_data();
  void acceptedVariants();
  void propertyLines_data();
  void propertyLines();
  void fieldTexts_data();
  void fieldTexts();
  void barcodeData_data();
  void barcodeData();
};

void tst_TicketPlugin::samplesRead() {
  QString error;
  const auto standard = TicketPlugin::load(standardPath(), &error);
  QVERIFY2(standard, qPrintable(error));
  const PlgInfo &i = standard->info;
  QCOMPARE(i.FormatVersion, 1);
  QCOMPARE(i.PrevWidth, 220);
  QCOMPARE(i.PrevHeight, 110);
  // The five flags are compared as one list, so a failure reports the index of the first one that
  // differs.
  QCOMPARE((QList<int>{i.CanDate, i.CanTime, i.CanRouteNo, i.CanStopName, i.CanBarcode}),
           (QList<int>{1, 1, 1, 1, 1}));
  QCOMPARE(i.BarcodeCount, 1);
  QCOMPARE(i.BarcodeScheme, 1);
  QCOMPARE(i.RouteMax, 999);
  QCOMPARE(i.StopFrom, 1);
  QCOMPARE(i.StopTo, 150);
  // CorpSwitch is a number rather than a yes or no: it is 2 beside the two company names checked
  // next, and 0 in the minimal sample.
  QCOMPARE(i.CorpSwitch, 2);
  QCOMPARE(standard->companies,
           (QStringList{QStringLiteral("そらとび交通"), QStringLiteral("ろばんた観光バス")}));
  QVERIFY(standard->notes.contains(u'\n'));

  const auto minimal = TicketPlugin::load(minimalPath(), &error);
  QVERIFY2(minimal, qPrintable(error));
  QCOMPARE(minimal->items.size(), 1);
  QCOMPARE(minimal->items[0].binding, TicketBinding::TicketNo);
  QCOMPARE(minimal->info.CanBarcode + minimal->info.CanDate + minimal->info.CorpSwitch, 0);

  // From here load is called without an error string, so that argument must stay optional. A
  // missing file, an empty path and a directory all have to end in a plain refusal.
  QVERIFY(!TicketPlugin::load(samplePath(QStringLiteral("none.4SP"))));
  QVERIFY(!TicketPlugin::load(QString()));
  QVERIFY(!TicketPlugin::load(QDir::tempPath()));
  // On systems that have it, this device opens normally but never reaches an end. A load that read
  // until end of file would not return, so the amount read has to be bounded.
  QVERIFY(!TicketPlugin::load(QStringLiteral("/dev/zero")));
}

// The arguments of plugin() are extra top-level members, the items array and the prints object.
// Each row should have a single fault, because the test only sees that the ticket was refused, and
// a second fault would hide a check that no longer works.
void tst_TicketPlugin::invalidFilesAreRefused_data() {
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray field =
      R"({"type":"field","bind":"ticketNo","x":0,"y":0,"width":10,"height":10})";
  QByteArray tooMany = "[";
  // The <= makes one item more than MaxItems, and the comma is left out before the first. The
  // array is therefore well-formed JSON and only its length is wrong.
  for (int i = 0; i <= TicketPlugin::MaxItems; ++i)
    tooMany += (i ? "," : "") + field;
  tooMany += "]";
  // There are no outer braces because this text is inserted as a member of the ticket object.
  const QByteArray barcode =
      R"("barcode":{"count":1,"scheme":"serial","routeMax":999,"stopFrom":1,"stopTo":99})";
  const QByteArray bar = R"({"type":"barcode","x":0,"y":0,"width":100,"height":20})";

  QTest::newRow("empty file") << QByteArray();
  QTest::newRow("not JSON") << QByteArray("MZ\x90\x00\x03");
  QTest::newRow("JSON array") << QByteArray("[1,2]");
  QTest::newRow("trailing text") << plugin() + " x";
  QTest::newRow("comment") << QByteArray("// a ticket\n") + plugin();
  // replace() changes nothing when the search text is absent. If the fixture's wording or spacing
  // changes, such a row becomes the valid ticket again and the test fails, so these strings must
  // follow plugin() exactly.
  QTest::newRow("no format marker")
      << QByteArray(plugin()).replace("\"soratobiTicketPlugin\":1,", "");
  QTest::newRow("unknown version")
      << QByteArray(plugin()).replace("\"soratobiTicketPlugin\":1", "\"soratobiTicketPlugin\":2");
  QTest::newRow("version as text") << QByteArray(plugin()).replace(
      "\"soratobiTicketPlugin\":1", "\"soratobiTicketPlugin\":\"1\"");
  // One above the largest accepted width; acceptedVariants holds the other side of the limit with
  // 2000.
  QTest::newRow("width 2001") << QByteArray(plugin()).replace("\"width\":100,", "\"width\":2001,");
  QTest::newRow("height 0") << QByteArray(plugin()).replace("\"height\":40,", "\"height\":0,");
  QTest::newRow("width fraction") << QByteArray(plugin()).replace("\"width\":100,",
                                                                  "\"width\":100.5,");
  // 1e300 has no fraction but fits no int. Its range has to be checked while it is still a
  // floating-point number, since converting it first is undefined in C++.
  QTest::newRow("width 1e300") << QByteArray(plugin()).replace("\"width\":100,",
                                                               "\"width\":1e300,");
  QTest::newRow("301 items") << plugin({}, tooMany);
  QTest::newRow("unknown member") << plugin(R"("script":"format c:")");
  QTest::newRow("prints flag as number")
      << plugin({}, R"([])", R"({"date":1,"time":false,"routeNo":false,"stopName":false})");
  QTest::newRow("prints flag missing")
      << plugin({}, R"([])", R"({"date":false,"time":false,"routeNo":false})");
  // The prints object and the items must agree in both directions: this row promises a date that
  // no item draws, and the next draws a time that is not declared.
  QTest::newRow("says date, has no date") << plugin(
      {}, "[" + field + "]", R"({"date":true,"time":false,"routeNo":false,"stopName":false})");
  QTest::newRow("prints time, says not")
      << plugin({}, R"([{"type":"field","bind":"time","x":0,"y":0,"width":10,"height":10}])");
  // The ticket is 100 wide and the box ends at 90 + 20 = 110.
  QTest::newRow("item beyond the ticket")
      << plugin({}, R"([{"type":"field","bind":"ticketNo","x":90,"y":0,"width":20,"height":10}])");
  QTest::newRow("negative position")
      << plugin({}, R"([{"type":"frame","x":-1,"y":0,"width":20,"height":10}])");
  QTest::newRow("unknown item type")
      << plugin({}, R"([{"type":"image","x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("unknown binding")
      << plugin({}, R"([{"type":"field","bind":"fare","x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("unknown placeholder") << plugin(
      {},
      R"([{"type":"field","bind":"ticketNo","format":"{text}","x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("unclosed placeholder") << plugin(
      {},
      R"([{"type":"field","bind":"ticketNo","format":"No.{n","x":0,"y":0,"width":20,"height":10}])");
  // A width such as :3 belongs to numbers, as in {n:3}. stopName is declared true here so that the
  // refusal can't come from the prints check instead.
  QTest::newRow("width on a text") << plugin(
      {},
      R"([{"type":"field","bind":"stopName","format":"{text:3}","x":0,"y":0,"width":20,"height":10}])",
      R"({"date":false,"time":false,"routeNo":false,"stopName":true})");
  QTest::newRow("font size 0") << plugin(
      {}, R"([{"type":"text","text":"A","size":0,"x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("bad colour") << plugin(
      {}, R"([{"type":"line","x1":0,"y1":0,"x2":9,"y2":9,"color":"red"}])");
  QTest::newRow("company field, no companies")
      << plugin({}, R"([{"type":"field","bind":"company","x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("companies, no company field") << plugin(R"("companies":["A社"])");
  // The company field is present so that the empty name is the only fault; without it the row
  // would repeat the one above.
  QTest::newRow("empty company name")
      << plugin(R"("companies":[""])",
                R"([{"type":"field","bind":"company","x":0,"y":0,"width":20,"height":10}])");
  QTest::newRow("barcode without description") << plugin({}, "[" + bar + "]");
  QTest::newRow("barcode count differs") << plugin(barcode, "[" + field + "]");
  QTest::newRow("barcode wider than its box")
      << plugin(barcode, R"([{"type":"barcode","x":0,"y":0,"width":60,"height":20}])");
  // Wide must be at least twice narrow, and 3 is less than 2 * 2.
  QTest::newRow("wide below twice narrow") << plugin(
      barcode, R"([{"type":"barcode","x":0,"y":0,"width":100,"height":20,"narrow":2,"wide":3}])");
  // Only stopFrom changes, giving a range from 100 to 99.
  QTest::newRow("stop range reversed")
      << plugin(QByteArray(barcode).replace("\"stopFrom\":1", "\"stopFrom\":100"), "[" + bar + "]");
  QTest::newRow("unknown scheme") << plugin(QByteArray(barcode).replace("serial", "random"),
                                            "[" + bar + "]");
  QTest::newRow("notes not text") << plugin(R"("notes":42)");
  // 0x93 is a continuation byte and can't begin a UTF-8 character.
  QTest::newRow("not UTF-8") << plugin("\"notes\":\"\x93\xFA\x95\x74\"");
  // The notes alone fill the limit, so the surrounding JSON takes the file over it. The bytes go
  // straight to parse, which must therefore check the size itself and not leave it to load.
  QTest::newRow("larger than the limit")
      << plugin("\"notes\":\"" + QByteArray(TicketPlugin::MaxFileBytes, 'a') + "\"");
}

void tst_TicketPlugin::invalidFilesAreRefused() {
  QFETCH(QByteArray, bytes);
  QString error;
  QVERIFY(!TicketPlugin::parse(bytes, &error));
  // A refusal without a reason also counts as a failure, since the user would have nothing to go
  // by.
  QVERIFY(!error.isEmpty());
}

// The reason a plug-in is refused, in Japanese, with the member concerned
// or the line and column.
void tst_TicketPlugin::refusalSaysWhere_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("error");
  QTest::newRow("unknown member") << plugin(R"("script":"format c:")")
                                  << "script: 知らない項目 \"script\" があります";
  // A repeated key is reported by line and column, with the key in brackets. The column depends on
  // the exact length of the text plugin() puts before the extra member.
  QTest::newRow("a member twice") << plugin(R"("width":100)")
                                  << "1 行 121 列 (width): キー \"width\" が二度あります";
  // Items are counted from 0, so items[1] is the second frame, which ends at 95 + 20 = 115 on a
  // ticket 100 wide.
  QTest::newRow("item beyond the ticket")
      << plugin({}, R"([{"type":"frame","x":0,"y":0,"width":9,"height":9},)"
                    R"({"type":"frame","x":95,"y":0,"width":20,"height":10}])")
      << "items[1]: 枠が券の外にはみ出しています";
  QTest::newRow("prints flag as number")
      << plugin({}, R"([])", R"({"date":1,"time":false,"routeNo":false,"stopName":false})")
      << "prints.date: \"date\" は true か false です";
  QTest::newRow("unknown placeholder")
      << plugin({}, R"([{"type":"field","bind":"ticketNo","format":"{text}","x":0,"y":0,)"
                    R"("width":20,"height":10}])")
      << "items[0].format: 書式の {text} はこの項目では使えません";
  // The extra member starts at column 121, as in the duplicate key row. The opening "notes":"
  // takes nine columns, which puts the first bad byte at 130.
  QTest::newRow("not UTF-8") << plugin("\"notes\":\"\x93\xFA\x95\x74\"")
                             << "1 行 130 列: UTF-8 のテキストではありません";
}

void tst_TicketPlugin::refusalSaysWhere() {
  QFETCH(QByteArray, bytes);
  QString error;
  QVERIFY(!TicketPlugin::parse(bytes, &error));
  // QTEST compares with the row's "error" column directly; a QFETCH of that name would clash with
  // the local variable.
  QTEST(error, "error");
}

void tst_TicketPlugin::acceptedVariants_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("plain") << plugin();
  QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + plugin();
  QTest::newRow("size 2000") << QByteArray(plugin()).replace("\"width\":100,", "\"width\":2000,");
  QTest::newRow("notes as lines") << plugin(R"("notes":["一行目","二行目"])");
  // An empty items array is valid as long as prints declares nothing.
  QTest::newRow("no items drawn") << plugin({}, "[]");
}

void tst_TicketPlugin::acceptedVariants() {
  QFETCH(QByteArray, bytes);
  QString error;
  QVERIFY2(TicketPlugin::parse(bytes, &error), qPrintable(error));
}

void tst_TicketPlugin::propertyLines_data() {
  QTest::addColumn<PlgInfo>("info");
  QTest::addColumn<QStringList>("lines");
  PlgInfo none;
  // Without CanBarcode the lines for count, scheme, route range and stop range are left out, which
  // gives six lines instead of ten.
  QTest::newRow("nothing, no barcode")
      << none
      << QStringList{
             QStringLiteral("日付の印字 ---> 不可"),     QStringLiteral("時刻の印字 ---> 不可"),
             QStringLiteral("系統番号の印字 ---> 不可"), QStringLiteral("停名の印字 ---> 不可"),
             QStringLiteral("バーコード印字 ---> 不可"), QStringLiteral("社名切り替え:---> 不可")};
  PlgInfo all;
  all.CanDate = all.CanTime = all.CanRouteNo = all.CanStopName = all.CanBarcode = 1;
  all.BarcodeCount = 2;
  all.BarcodeScheme = 1;
  all.RouteMax = 999;
  all.StopFrom = 1;
  all.StopTo = 150;
  all.CorpSwitch = 2;
  QTest::newRow("everything, serial barcodes")
      << all
      << QStringList{QStringLiteral("日付の印字 ---> 可能"),
                     QStringLiteral("時刻の印字 ---> 可能"),
                     QStringLiteral("系統番号の印字 ---> 可能"),
                     QStringLiteral("停名の印字 ---> 可能"),
                     QStringLiteral("バーコード印字 ---> 可能"),
                     QStringLiteral("バーコード本数 ---> 2"),
                     QStringLiteral("バーコード系統方式 ---> 連番式"),
                     QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"),
                     QStringLiteral("停留所認識範囲 ---> 1 ～ 150"),
                     QStringLiteral("社名切り替え:---> 可能")};
  // Starts as a copy of all, so only the fields set below differ. The route range still begins at
  // 1 because only its upper end comes from RouteMax, while both ends of the stop range are taken
  // from the fields.
  PlgInfo direction = all;
  direction.CanDate = 0;
  direction.BarcodeScheme = 2;
  direction.BarcodeCount = 1;
  direction.RouteMax = 99999;
  direction.StopFrom = 5;
  direction.StopTo = 60;
  direction.CorpSwitch = 0;
  QTest::newRow("route-and-direction barcode")
      << direction
      << QStringList{QStringLiteral("日付の印字 ---> 不可"),
                     QStringLiteral("時刻の印字 ---> 可能"),
                     QStringLiteral("系統番号の印字 ---> 可能"),
                     QStringLiteral("停名の印字 ---> 可能"),
                     QStringLiteral("バーコード印字 ---> 可能"),
                     QStringLiteral("バーコード本数 ---> 1"),
                     QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"),
                     QStringLiteral("設定可能な系統範囲 ---> 1 ～ 99999"),
                     QStringLiteral("停留所認識範囲 ---> 5 ～ 60"),
                     QStringLiteral("社名切り替え:---> 不可")};
}

void tst_TicketPlugin::propertyLines() {
  QFETCH(PlgInfo, info);
  QFETCH(QStringList, lines);
  QCOMPARE(info.propertyLines(), lines);
}

void tst_TicketPlugin::fieldTexts_data() {
  QTest::addColumn<int>("binding");
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("fullWidth");
  QTest::addColumn<QString>("text");
  // The binding column is an int, so the enum is converted here and converted back in fieldTexts.
  const auto b = [](TicketBinding t) { return int(t); };
  // An empty format selects the binding's default. The source text is "01-04-2008", month first,
  // and the default puts the year first.
  QTest::newRow("system date, default")
      << b(TicketBinding::Date) << QString() << false << QStringLiteral("2008/01/04");
  // Single letters give unpadded numbers and {yy} the last two digits of the year, while {text}
  // inserts the source text unchanged.
  QTest::newRow("date parts") << b(TicketBinding::Date) << QStringLiteral("{yy}.{m}.{d} ({text})")
                              << false << QStringLiteral("08.1.4 (01-04-2008)");
  QTest::newRow("time, default") << b(TicketBinding::Time) << QString() << false
                                 << QStringLiteral("07:05");
  QTest::newRow("time parts") << b(TicketBinding::Time) << QStringLiteral("{h}時{mm}分{ss}秒")
                              << false << QStringLiteral("7時05分09秒");
  QTest::newRow("padded ticket number") << b(TicketBinding::TicketNo) << QStringLiteral("No.{n:3}")
                                        << false << QStringLiteral("No.007");
  // Full width applies to the finished text, not just the number: the space between number and
  // word is widened too.
  QTest::newRow("route in full width") << b(TicketBinding::RouteNo) << QStringLiteral("{n} 系統")
                                       << true << QStringLiteral("１２０　系統");
  // Doubled braces stand for literal ones, so {{, {n} and }} become {, 12 and }.
  QTest::newRow("stop number, braces")
      << b(TicketBinding::StopNo) << QStringLiteral("{{{n}}}") << false << QStringLiteral("{12}");
  QTest::newRow("stop name") << b(TicketBinding::StopName) << QStringLiteral("{text}から") << false
                             << QStringLiteral("市役所前から");
  QTest::newRow("second company") << b(TicketBinding::Company) << QString() << false
                                  << QStringLiteral("B交通");
}

void tst_TicketPlugin::fieldTexts() {
  QFETCH(int, binding);
  QFETCH(QString, format);
  QFETCH(bool, fullWidth);
  QFETCH(QString, text);
  TicketItem item;
  item.kind = TicketItem::Kind::Field;
  item.binding = TicketBinding(binding);
  item.format = format;
  item.fullWidth = fullWidth;
  // Keeps the table to formats that suit their binding. The empty one is let through because it
  // means the default.
  QVERIFY(format.isEmpty() || TicketText::isValidFormat(item.binding, format));
  // Every value is filled in for every row, so a field that read the wrong one would show a
  // different text.
  TicketValues v;
  v.stopName = QStringLiteral("市役所前");
  v.dateText = QStringLiteral("01-04-2008");
  v.timeText = QStringLiteral("07:05:09");
  v.routeNo = 120;
  v.ticketNo = 7;
  v.stopNo = 12;
  // Counts from 0, so 1 picks the second name in the list.
  v.corpIndex = 1;
  QCOMPARE(TicketText::itemText(item, v, {QStringLiteral("A交通"), QStringLiteral("B交通")}), text);
}

void tst_TicketPlugin::barcodeData_data() {
  QTest::addColumn<int>("scheme");
  QTest::addColumn<int>("routeNo");
  QTest::addColumn<int>("ticketNo");
  QTest::addColumn<int>("stopNo");
  QTest::addColumn<QByteArray>("data");
  // With RouteMax 999 the route takes three digits and the ticket number three more: 120 and 007.
  QTest::newRow("serial") << 1 << 120 << 7 << 3 << QByteArray("120007");
  QTest::newRow("serial, short route padded") << 1 << 3 << 150 << 150 << QByteArray("003150");
  // Scheme 2 puts the item's flag between route and ticket: 120, 1, 007. The stop number is
  // checked against the range but does not appear in the data.
  QTest::newRow("route and direction flag") << 2 << 120 << 7 << 3 << QByteArray("1201007");
  // From here on a value is out of range, and the result is empty data rather than a shortened or
  // wrapped number.
  QTest::newRow("route above RouteMax") << 1 << 1000 << 7 << 3 << QByteArray();
  QTest::newRow("route 0 (none entered)") << 1 << 0 << 7 << 3 << QByteArray();
  QTest::newRow("stop outside the range") << 1 << 120 << 7 << 151 << QByteArray();
  QTest::newRow("negative ticket") << 1 << 120 << -1 << 3 << QByteArray();
}

void tst_TicketPlugin::barcodeData() {
  QFETCH(int, scheme);
  QFETCH(int, routeNo);
  QFETCH(int, ticketNo);
  QFETCH(int, stopNo);
  QFETCH(QByteArray, data);
  PlgInfo info;
  info.BarcodeScheme = scheme;
  info.RouteMax = 999;
  info.StopFrom = 1;
  info.StopTo = 150;
  TicketItem item;
  item.flag = 1;
  item.start = 'C';
  item.stop = 'D';
  TicketValues v;
  v.routeNo = routeNo;
  // The table columns are int and are narrowed to 16 bits here, so row values must stay within
  // that range.
  v.ticketNo = int16_t(ticketNo);
  v.stopNo = int16_t(stopNo);
  QCOMPARE(TicketText::barcodeData(item, info, v), data);
  // Without data there is no symbol at all, not a bare "CD" of start and stop characters.
  QCOMPARE(TicketText::barcodeSymbol(item, info, v),
           data.isEmpty() ? QByteArray() : "C" + data + "D");
  // The length is worked out from the plug-in's description alone, 6 for scheme 1 and 7 for scheme
  // 2 here, so real data must always match it.
  if (!data.isEmpty())
    QCOMPARE(data.size(), TicketText::barcodeDataLength(info));
}

// Creates a QCoreApplication, which initTestCase needs for installing the language, and no GUI, so
// the test runs without a display.
QTEST_GUILESS_MAIN(tst_TicketPlugin)
#include "tst_TicketPlugin.moc"
