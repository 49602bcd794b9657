#include "options/Options.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "tests/support/ChangedOptions.h"

#include <QtTest>

#include <optional>

using namespace soratobi;

namespace {

using Labels = Options::LabelsAndPanels;
using Sounds = Options::Sounds;
using Preview = Options::TicketPreview;

// The stored field name of records 1 to 8 (record.name) and its value.
struct StoredField {
  QString name;
  QVariant value;
};

// Collects records 1 to 8 field by field as record.name = value (Count and
// the cell formats stand outside them).
class Collector {
public:
  void beginRecord(const char *name) { record_ = QString::fromLatin1(name); }
  void endRecord() { record_.clear(); }
  void int16(const char *name, int16_t &v) { add(name, int(v)); }
  void int32(const char *name, int32_t &v) { add(name, int(v)); }
  void string(const char *name, QString &v) { add(name, v); }
  void int32Array(const char *, int32_t *, int) {}
  void beginList(const char *, int) { record_ = QStringLiteral("list"); }
  void beginItem(int) {}
  void endItem() {}
  void endList() { record_.clear(); }

  QMap<QString, QVariant> fields;

private:
  void add(const char *name, const QVariant &v) {
    if (!record_.isEmpty() && record_ != QLatin1String("list"))
      fields.insert(record_ + QLatin1Char('.') + QString::fromLatin1(name), v);
  }
  QString record_;
};

QMap<QString, QVariant> fieldsOf(SettingsRecords r) {
  Collector c;
  SettingsFile::visit(r, c);
  return c.fields;
}

SettingsRecords saved(const Options &o) {
  SettingsRecords r;
  SettingsFields::save(o, r);
  return r;
}

// Records with every field of records 1 to 8 away from what a start holds.
// The ON2 picture pair holds a state a user cannot click (neither selected).
SettingsRecords changedRecords() {
  SettingsRecords r;
  r.option = changedOptionInfo(QStringLiteral("/plugins/t.4SP"));
  r.ctrlData = {1, 40, 500, 1, 1, 1500, 3000};
  r.form = {300, 450};
  r.CustomColors[3] = 0x7F7F7F;
  r.DegitInfo[6] = {2, 3, 4};
  return r;
}

} // namespace

class tst_SettingsFields : public QObject {
  Q_OBJECT
private slots:
  // A start without a settings file holds what the options dialog and the
  // board's defaults gave before the options had a model of their own.
  void startValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    const QList<StoredField> start{
        {"PanelInfo.UseSeiriNum", 1},
        {"PanelInfo.SeiriNumColorOff", 0x86D1CD},
        {"PanelInfo.SeiriNumColorOn1", 0x86D1CD},
        {"PanelInfo.SeiriNumColorOn2", 0x86D1CD},
        {"PanelInfo.NumberingScheme", 0},
        {"PanelInfo.SeiriNumZeroPad", 0},
        {"PanelInfo.PanelAuto", -1},
        {"PanelInfo.PanelEach", 0},
        {"PanelInfo.PanelOffBuiltIn", -1},
        {"PanelInfo.PanelOffUser", 0},
        {"PanelInfo.PanelOn1BuiltIn", -1},
        {"PanelInfo.PanelOn1User", 0},
        {"PanelInfo.PanelOn2BuiltIn", -1},
        {"PanelInfo.PanelOn2User", 0},
        {"DegitColorInfo.BackColor", 0x808080},
        {"DegitColorInfo.BaseForeColor", 0x969696},
        {"DegitColorInfo.DegitForeColor", 0x72D2F8},
        {"DegitColorInfo.ShowStopPos", 0},
        {"DegitColorInfo.StopPosCell", 0},
        {"DegitColorInfo.DataColumn", 0},
        {"ChimeiInfo.BackColor", 0x808080},
        {"ChimeiInfo.ForeColor", 0x00FFFF},
        {"ChimeiInfo.FontMode", -1},
        {"ChimeiInfo.FontBold", 0},
        {"SoundInfo.StepSoundAlways", -1},
        {"SoundInfo.StepSoundByColumn", 0},
        {"SoundInfo.StepSoundSync", 0},
        {"SoundInfo.StepSoundAsync", -1},
        {"SoundInfo.StepSoundColumn", 0},
        {"SoundInfo.TapeSoundAlways", -1},
        {"SoundInfo.TapeSoundByFlag", 0},
        {"SoundInfo.TapeSoundSync", -1},
        {"SoundInfo.TapeSoundAsync", 0},
        {"SeiriPrevInfo.UseSeiriPrev", 0},
        {"SeiriPrevInfo.DateModeSystem", -1},
        {"SeiriPrevInfo.DateModeRouteSet", 0},
        {"SeiriPrevInfo.DateModeFixed", 0},
        {"SeiriPrevInfo.FixedDate", "2026/12/20"},
        {"DataDirInfo.FareDir", QString()},
        {"SoundInfo.TapeSound3", QString()},
    };
    for (const StoredField &f : start)
      QTest::newRow(qPrintable(f.name)) << f.name << f.value;
  }
  void startValues() {
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    const QMap<QString, QVariant> fields =
        fieldsOf(saved(Options::startingOn(QDate(2026, 12, 20))));
    QVERIFY2(fields.contains(field), qPrintable(field));
    QCOMPARE(fields.value(field), stored);
  }

  // Records read into the model and saved again give the same bytes, every
  // field of the table taken and given back.
  void roundTripKeepsTheBytes() {
    const SettingsRecords in = changedRecords();
    Options o;
    QVERIFY(!SettingsFields::load(in, o));
    QCOMPARE(SettingsFile::write(saved(o)).bytes, SettingsFile::write(in).bytes);
    QCOMPARE(o.folders.fares, QStringLiteral("/srv/運賃"));
    QCOMPARE(o.labels.placement, Labels::Placement::PerMode);
    QCOMPARE(o.labels.picture[2], Labels::Picture::Unset);
    QCOMPARE(o.digits.dataColumn, 149);
    QCOMPARE(o.sounds.chimeTiming, Sounds::Timing::DoNotWait);
    QCOMPARE(o.ticketPreview.date, Preview::Date::Fixed);
    QCOMPARE(o.panel.leftTwips, 1500);
    QCOMPARE(o.board.topTwips, 450);
    QCOMPARE(o.customColors[3], 0x7F7F7F);
    QCOMPARE(o.board.cells[6], (Options::CellFormat{2, 3, 4}));
  }

  // A group's buttons are stored one by one; loading them one after another
  // is clicking them in turn: the last selected wins, none selected clears
  // the group, and any non-zero value selects.
  void optionButtonPairs_data() {
    QTest::addColumn<int>("always");
    QTest::addColumn<int>("byColumn");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    const int unset = int(Sounds::When::Unset);
    const int always = int(Sounds::When::Always);
    const int byColumn = int(Sounds::When::BySetting);
    QTest::newRow("first") << -1 << 0 << byColumn << always;
    QTest::newRow("second") << 0 << -1 << always << byColumn;
    QTest::newRow("both: the second") << -1 << -1 << always << byColumn;
    QTest::newRow("neither from first") << 0 << 0 << always << unset;
    QTest::newRow("neither from second") << 0 << 0 << byColumn << unset;
    QTest::newRow("any non-zero selects") << 5 << 0 << unset << always;
  }
  void optionButtonPairs() {
    QFETCH(int, always);
    QFETCH(int, byColumn);
    QFETCH(int, before);
    QFETCH(int, after);
    SettingsRecords r = saved(Options());
    r.option.sound.StepSoundAlways = int16_t(always);
    r.option.sound.StepSoundByColumn = int16_t(byColumn);
    Options o;
    o.sounds.stepWhen = Sounds::When(before);
    QVERIFY(!SettingsFields::load(r, o));
    QCOMPARE(int(o.sounds.stepWhen), after);
    // Saved back, a selected button is -1 and the others 0.
    const SettingsRecords back = saved(o);
    QCOMPARE(int(back.option.sound.StepSoundAlways), after == int(Sounds::When::Always) ? -1 : 0);
    QCOMPARE(int(back.option.sound.StepSoundByColumn),
             after == int(Sounds::When::BySetting) ? -1 : 0);
  }

  // A value the model cannot take stops the load there, with the control's
  // name in the message; the fields before it are taken, those after it
  // keep their values.
  void refusedValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("control");
    const QList<std::tuple<const char *, int, const char *>> rows{
        {"PanelInfo.UseSeiriNum", 2, "Check1"},
        {"PanelInfo.SeiriNumZeroPad", -1, "Check2"},
        {"PanelInfo.NumberingScheme", 12, "Combo2"},
        {"DegitColorInfo.ShowStopPos", 2, "Check3(0)"},
        {"DegitColorInfo.StopPosFromZero", 2, "Check3(4)"},
        {"DegitColorInfo.RouteNoCell", 40, "Combo4(2)"},
        {"DegitColorInfo.DataColumn", -2, "Combo4(4)"},
        {"DegitColorInfo.DataColumnCell", 40, "Combo4(3)"},
        {"ChimeiInfo.FontMode", 5, "Combo3"},
        {"ChimeiInfo.FontBold", 2, "Check4"},
        {"SoundInfo.StepSoundColumn", 150, "Combo1"},
        {"SeiriPrevInfo.UseSeiriPrev", -1, "chkUseSeiriPrev"},
        {"CtrlDataInfo.LateNight", 2, "Check2"},
        {"CtrlDataInfo.PreviewOpen", 2, "Check4"},
    };
    for (const auto &[field, value, control] : rows)
      QTest::addRow("%s = %d", field, value)
          << QString::fromLatin1(field) << value << QString::fromLatin1(control);
  }
  void refusedValues() {
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(QString, control);
    SettingsRecords r = changedRecords();
    bool found = false;
    // The field by its stored name, through the table.
    Collector names;
    SettingsFile::visit(r, names);
    QVERIFY(names.fields.contains(field));
    for (const SettingsField &f : settingsFields) {
      if (QLatin1String(recordName(f.record)) + QLatin1Char('.') + QLatin1String(f.name) != field)
        continue;
      FieldBinder locate(FieldBinder::Direction::Locate);
      Options unused;
      f.bind(locate, r, unused);
      const FieldBinder::Slot slot = locate.located();
      if (int16_t *const *v = std::get_if<int16_t *>(&slot))
        **v = int16_t(value);
      found = true;
    }
    QVERIFY(found);
    const Options start;
    Options o = start;
    const std::optional<SettingsError> error = SettingsFields::load(r, o);
    QVERIFY(error);
    QCOMPARE(error->messageText(),
             QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。(") + control +
                 QLatin1Char(')'));
    // Before: the folders (the first record) are taken.
    QCOMPARE(o.folders.announcements, QStringLiteral("/srv/announcements"));
    // After: the board window's place (the last record) is not.
    QCOMPARE(o.board.leftTwips, start.board.leftTwips);
  }

  void minusOneListChoiceClearsIt() {
    SettingsRecords r = changedRecords();
    r.option.panel.NumberingScheme = -1;
    r.option.chimei.FontMode = -1;
    Options o;
    QVERIFY(!SettingsFields::load(r, o));
    QCOMPARE(o.labels.numberingScheme, -1);
    QCOMPARE(o.stopName.fontMode, -1);
  }

  // A date that was never saved keeps the day of the start.
  void emptyFixedDateKeepsTodays() {
    SettingsRecords r = changedRecords();
    r.option.seiriPrev.FixedDate.clear();
    Options o = Options::startingOn(QDate(2026, 12, 20));
    QVERIFY(!SettingsFields::load(r, o));
    QCOMPARE(o.ticketPreview.fixedDate, QStringLiteral("2026/12/20"));
  }

  // Each record is reported once all its fields are in the model, in file
  // order: the backlight is applied again after the panel pictures while
  // the digit colours still hold their old values; a refused value ends
  // the reports before its record.
  void recordsAreTakenInFileOrder_data() {
    QTest::addColumn<int>("refusedIn");
    QTest::addColumn<int>("reported");
    QTest::newRow("all taken") << -1 << 8;
    QTest::newRow("refused in the sounds") << int(SettingsRecord::SoundInfo) << 4;
    QTest::newRow("refused in the panel's state") << int(SettingsRecord::CtrlDataInfo) << 6;
  }
  void recordsAreTakenInFileOrder() {
    QFETCH(int, refusedIn);
    QFETCH(int, reported);
    SettingsRecords r = changedRecords();
    if (refusedIn == int(SettingsRecord::SoundInfo))
      r.option.sound.StepSoundColumn = 150;
    if (refusedIn == int(SettingsRecord::CtrlDataInfo))
      r.ctrlData.PreviewOpen = 3;
    const Options start;
    Options o = start;
    QList<SettingsRecord> taken;
    std::optional<Options> atPanelPictures;
    SettingsFields::load(r, o, [&](SettingsRecord record) {
      taken << record;
      if (record == SettingsRecord::PanelInfo)
        atPanelPictures = o;
    });
    QCOMPARE(taken.size(), reported);
    for (int i = 0; i < taken.size(); ++i)
      QCOMPARE(int(taken[i]), i);
    QVERIFY(atPanelPictures);
    QCOMPARE(atPanelPictures->labels.pictureFile[1], QStringLiteral("/p/on1.gif"));
    QCOMPARE(atPanelPictures->digits, start.digits);
  }

  // The stored names the table lists, once each, in the file's order.
  void tableListsEachFieldOnce() {
    QSet<QString> seen;
    for (const SettingsField &f : settingsFields) {
      const QString name =
          QLatin1String(recordName(f.record)) + QLatin1Char('.') + QLatin1String(f.name);
      QVERIFY2(!seen.contains(name), qPrintable(name));
      seen.insert(name);
    }
    QCOMPARE(fieldsOf(SettingsRecords()).size(), int(settingsFields.size()));
  }
};

QTEST_MAIN(tst_SettingsFields)
#include "tst_SettingsFields.moc"
