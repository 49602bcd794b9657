// The Japanese catalogue as the programs load it: every text of the code
// translated, none left unfinished or empty, and each translation taking
// the same arguments as its English text (a %2 lost in the translation
// would drop a file name or a number from the message).
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

class tst_Translations : public QObject {
  Q_OBJECT
private slots:
  void everyTextTranslated_data();
  void everyTextTranslated();
};

void tst_Translations::everyTextTranslated_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("translation");
  QTest::addColumn<QString>("state"); // the translation's type: empty when finished
  QFile ts(qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
           QStringLiteral("/translations/soratobi_ja.ts"));
  QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
  QXmlStreamReader xml(&ts);
  QString context, source;
  int rows = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      const QString state = xml.attributes().value(QLatin1String("type")).toString();
      const QString translation = xml.readElementText();
      QTest::addRow("%s: %s", qPrintable(context), qPrintable(source.left(40)))
          << source << translation << state;
      ++rows;
    }
  }
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  QVERIFY(rows > 0);
}

void tst_Translations::everyTextTranslated() {
  QFETCH(QString, source);
  QFETCH(QString, translation);
  QFETCH(QString, state);
  QVERIFY2(state.isEmpty(), qPrintable(QStringLiteral("the translation is %1").arg(state)));
  QVERIFY(!translation.trimmed().isEmpty());
  const auto arguments = [](const QString &text) {
    QSet<QString> found;
    static const QRegularExpression argument(QStringLiteral("%[1-9][0-9]?"));
    for (const QRegularExpressionMatch &m : argument.globalMatch(text))
      found.insert(m.captured());
    return found;
  };
  QCOMPARE(arguments(translation), arguments(source));
}

QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_Translations.moc"
