#include "ScriptedPickers.h"

#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "common/WindowsColor.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsHost.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "stopname/StopNameDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

namespace {

constexpr uint32_t rgb(int r, int g, int b) { return WindowsColor::fromRgb(r, g, b); }

// Every option set away from its start value. The ON2 image pair holds a
// state a user cannot click (neither selected) to show that pairs are
// restored field by field.
OptionInfo changedOptions() {
  OptionInfo o;
  o.dataDir = {QStringLiteral("/srv/運賃"), QStringLiteral("/srv/tape")};
  o.panel = {0,
             0x0000FF,
             0x00FF00,
             0xFF0000,
             11,
             1,
             0,
             -1,
             0,
             -1,
             0,
             -1,
             0,
             0,
             QStringLiteral("/p/off.bmp"),
             QStringLiteral("/p/on1.gif"),
             QStringLiteral("/p/on2.jpg")};
  o.degitColor = {0x111111, 0x222222, 0x333333, 1, 39, 1, 1, 20, 1, 2, 1, 149, 7};
  o.chimei = {0x444444, 0x555555, 4, 1};
  o.sound = {QStringLiteral("/s/route.wav"),
             QStringLiteral("/s/reset.wav"),
             0,
             -1,
             -1,
             0,
             QStringLiteral("/s/step.wav"),
             9,
             QStringLiteral("/s/1.wav"),
             QStringLiteral("/s/2.wav"),
             QStringLiteral("/s/3.wav"),
             0,
             -1,
             0,
             -1,
             QStringLiteral("/s/t.wav"),
             QStringLiteral("/s/t1.mid"),
             QStringLiteral("/s/t2.mid"),
             QStringLiteral("/s/t3.mid")};
  o.seiriPrev = {1, QString(), 0, 0, -1, QStringLiteral("2008/01/04")};
  return o;
}

// The options a settings file with records o holds.
Options loaded(const OptionInfo &o) {
  SettingsRecords r;
  r.option = o;
  Options options;
  if (SettingsFields::load(r, options))
    qFatal("the changed options do not load");
  return options;
}

// A panel whose backlight stands at a chosen mode.
class FixedBacklight : public OptionsHost {
public:
  explicit FixedBacklight(int mode) : mode_(mode) {}
  int backlightMode() const override { return mode_; }
  void storePanelState(Options::ControlPanel &) const override {}
  void restorePanelState(const Options::ControlPanel &) override {}
  void ticketPluginLoaded(const QString &, const PlgInfo &) override {}
  void clearTicketCompanies() override {}

private:
  int mode_;
};

// Which page frame the user sees at the page area's centre.
int visiblePage(OptionsDialog &dialog) {
  QWidget *w = dialog.childAt(dialog.Frame1(0)->geometry().center());
  for (int i = 0; i < OptionsDialog::PageCount; ++i)
    if (w == dialog.Frame1(i) || dialog.Frame1(i)->isAncestorOf(w))
      return i;
  return -1;
}

} // namespace

// Records the URLs the desktop would have opened.
class UrlRecorder : public QObject {
  Q_OBJECT
public slots:
  void open(const QUrl &url) { urls << url; }

public:
  QList<QUrl> urls;
};

class tst_OptionsDialog : public QObject {
  Q_OBJECT
private slots:
  void startValues() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    QCOMPARE(d.windowTitle(), QStringLiteral("オプション"));
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(d.currentPage(), 0);
    QVERIFY(d.Option1(0)->isChecked());
    QCOMPARE(d.Option1(0)->text(), QStringLiteral("運賃データと　放送用データ"));
    QCOMPARE(d.Frame1(4)->title(),
             QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"));
    QVERIFY(d.Text2(0)->text().isEmpty());
    QVERIFY(d.Check1()->isChecked());
    for (int i = 0; i < 3; ++i)
      QCOMPARE(d.Command5(i)->value(), rgb(205, 209, 134));
    QCOMPARE(d.Combo2()->count(), 12);
    QCOMPARE(d.Combo2()->currentIndex(), 0);
    QCOMPARE(d.Combo2()->itemText(0), QStringLiteral("1,2,3... 40 （既定の表示）"));
    QCOMPARE(d.Combo2()->itemText(6), QStringLiteral("「券なし」、1,2... 39"));
    QCOMPARE(d.Combo2()->itemText(11), QStringLiteral("(無地)、2,3... 40"));
    QVERIFY(!d.Check2()->isChecked());
    QVERIFY(d.Option3(0)->isChecked() && d.Option3(7)->isChecked() && d.Option3(3)->isChecked() &&
            d.Option3(4)->isChecked());
    QVERIFY(d.Frame6(0)->isHidden());
    QCOMPARE(d.Command8(0)->value(), rgb(128, 128, 128));
    QCOMPARE(d.Command8(1)->value(), rgb(150, 150, 150));
    QCOMPARE(d.Command8(2)->value(), rgb(248, 210, 114));
    QCOMPARE(d.M_Degit1()->DegitSize(), int16_t(0));
    QCOMPARE(d.M_Degit1()->Value().toString(), QStringLiteral("123"));
    QCOMPARE(d.M_Degit1()->DegitForeColor(), rgb(248, 210, 114));
    for (int i = 0; i < 5; ++i) {
      QVERIFY(!d.Check3(i)->isChecked());
      QVERIFY(!d.Combo4(i)->isEnabled());
      QCOMPARE(d.Combo4(i)->currentIndex(), 0);
    }
    QVERIFY(!d.Check3(4)->isEnabled());
    QCOMPARE(d.Combo4(3)->count(), 40);
    QCOMPARE(d.Combo4(3)->itemText(39), QStringLiteral("40"));
    QCOMPARE(d.Combo4(4)->count(), 150);
    QCOMPARE(d.Combo1()->count(), 150);
    QCOMPARE(d.Command9(0)->value(), rgb(128, 128, 128));
    QCOMPARE(d.Command9(1)->value(), rgb(255, 255, 0));
    QCOMPARE(d.Combo3()->count(), 5);
    QCOMPARE(d.Combo3()->currentIndex(), -1);
    QVERIFY(!d.Check4()->isChecked());
    QVERIFY(d.Option5(1)->isChecked());
    QVERIFY(d.Option6(1)->isChecked() && !d.Option6(0)->isChecked());
    QVERIFY(d.Option7(0)->isChecked() && !d.Option7(1)->isChecked());
    QVERIFY(d.Option2(0)->isChecked() && d.Option2(2)->isChecked());
    QVERIFY(d.txtSelectSound(2) == nullptr);
    QVERIFY(d.txtSelectSound(10)->text().isEmpty());
  }

  void pagesAndReopening() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(visiblePage(d), 0);
    QTest::mouseClick(d.Option1(3), Qt::LeftButton);
    QCOMPARE(visiblePage(d), 3);
    QVERIFY(d.Option1(3)->isChecked());
    QVERIFY(!d.Option1(0)->isChecked());
    // OK hides the dialog; it comes back on the page last shown.
    QTest::mouseClick(d.Command4(), Qt::LeftButton);
    QVERIFY(d.isHidden());
    d.show();
    QCOMPARE(visiblePage(d), 3);
    // The two sound groups of page 5.
    QTest::mouseClick(d.Option1(4), Qt::LeftButton);
    const QPoint centre = d.Frame2(0)->geometry().center();
    QVERIFY(d.Frame2(1)->isAncestorOf(d.Frame1(4)->childAt(centre)) ||
            d.Frame1(4)->childAt(centre) == d.Frame2(1));
    QTest::mouseClick(d.Option5(0), Qt::LeftButton, {}, QPoint(10, 10));
    QWidget *front = d.Frame1(4)->childAt(centre);
    QVERIFY(front == d.Frame2(0) || d.Frame2(0)->isAncestorOf(front));
  }

  void enablingRules() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.show();
    QTest::mouseClick(d.Option1(1), Qt::LeftButton);
    // Check1 governs the whole ticket-number group, colour buttons included.
    QTest::mouseClick(d.Check1(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!d.Check1()->isChecked());
    QVERIFY(!d.Frame3()->isEnabled());
    QVERIFY(!d.Command5(2)->isEnabled());
    QVERIFY(!d.Combo2()->isEnabled());
    QTest::mouseClick(d.Check1(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(d.Command5(2)->isEnabled());
    // The three image groups appear with "個別に設定する" only.
    QTest::mouseClick(d.Option3(1), Qt::LeftButton, {}, QPoint(5, 10));
    for (int i = 0; i < 3; ++i)
      QVERIFY(d.Frame6(i)->isVisible() && d.Frame6(i)->isEnabled());
    QTest::mouseClick(d.Option3(0), Qt::LeftButton, {}, QPoint(5, 10));
    for (int i = 0; i < 3; ++i)
      QVERIFY(d.Frame6(i)->isHidden() && !d.Frame6(i)->isEnabled());
    // Information digits.
    QTest::mouseClick(d.Option1(2), Qt::LeftButton);
    QTest::mouseClick(d.Check3(0), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(d.Combo4(0)->isEnabled() && d.Check3(4)->isEnabled());
    QVERIFY(!d.Combo4(1)->isEnabled());
    QTest::mouseClick(d.Check3(0), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!d.Combo4(0)->isEnabled() && !d.Check3(4)->isEnabled());
    QTest::mouseClick(d.Check3(3), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(d.Combo4(3)->isEnabled() && d.Combo4(4)->isEnabled());
    d.Check3(1)->setChecked(true);
    d.Check3(2)->setChecked(true);
    QVERIFY(d.Combo4(1)->isEnabled() && d.Combo4(2)->isEnabled());
  }

  void pickers() {
    RecordingMessageSink messages;
    ScriptedPickers pickers;
    Options model;
    OptionsDialog d(model, messages);
    d.setPickers(pickers);
    d.Text2(0)->setText(QStringLiteral("/old"));
    d.txtSelectSound(7)->setText(QStringLiteral("/old.wav"));
    d.txtSelectPanel(1)->setText(QStringLiteral("/old.bmp"));

    // Cancelled pickers change nothing.
    d.Option3(1)->setChecked(true); // the image pickers need "個別に設定する"
    d.Command3(0)->click();
    d.cmdSelectSound(7)->click();
    d.Command6(1)->click();
    QCOMPARE(d.Text2(0)->text(), QStringLiteral("/old"));
    QCOMPARE(d.txtSelectSound(7)->text(), QStringLiteral("/old.wav"));
    QCOMPARE(d.txtSelectPanel(1)->text(), QStringLiteral("/old.bmp"));
    QCOMPARE(pickers.titles,
             QStringList({QStringLiteral("フォルダーを選択してください"),
                          QStringLiteral("サウンドの選択"), QStringLiteral("パネル画像の選択")}));
    QCOMPARE(pickers.filters[0].size(), 2);
    QCOMPARE(pickers.filters[0][1].description, QStringLiteral("MIDIサウンド(*.mid)"));
    QCOMPARE(pickers.filters[0][1].pattern, QStringLiteral("*.mid"));
    QCOMPARE(pickers.filters[1].size(), 3);
    QCOMPARE(pickers.filters[1][2].description, QStringLiteral("JPEG画像(*.jpg)"));

    // A chosen path replaces the text of the same index only.
    pickers.answer = QStringLiteral("/chosen/path");
    d.Command3(1)->click();
    d.cmdSelectSound(10)->click();
    d.Command6(2)->click();
    QCOMPARE(d.Text2(1)->text(), QStringLiteral("/chosen/path"));
    QCOMPARE(d.Text2(0)->text(), QStringLiteral("/old"));
    QCOMPARE(d.txtSelectSound(10)->text(), QStringLiteral("/chosen/path"));
    QCOMPARE(d.txtSelectPanel(2)->text(), QStringLiteral("/chosen/path"));
    QVERIFY(messages.messages.isEmpty());
  }

  // Paths are stored in code page 932: what it cannot hold is refused at
  // once rather than saved as "?".
  void pathsOutsideCodePage932() {
    RecordingMessageSink messages;
    ScriptedPickers pickers;
    Options model;
    OptionsDialog d(model, messages);
    d.setPickers(pickers);
    d.Text2(0)->setText(QStringLiteral("/old"));
    pickers.answer = QStringLiteral("/home/jos\u00e9/運賃");
    d.Command3(0)->click();
    QCOMPARE(d.Text2(0)->text(), QStringLiteral("/old"));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(pickers.answer));
    // Typed or pasted: the character is refused, the rest goes in.
    d.txtSelectSound(4)->clear();
    for (const QString &piece :
         {QStringLiteral("a"), QStringLiteral("\u00e9"), QStringLiteral("\u30c1b")})
      d.txtSelectSound(4)->insert(piece);
    QCOMPARE(d.txtSelectSound(4)->text(), QStringLiteral("a\u30c1b"));
  }

  // Typing fills a box up to the 65,535 bytes its settings field holds,
  // counted in code page 932 bytes, not characters.
  void typingStopsAtTheFieldsBytes_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    const QString twoByte(32767, QChar(0x3042)); // 65,534 bytes
    QTest::newRow("one byte into the last byte") << twoByte << QStringLiteral("a") << true;
    QTest::newRow("two bytes into the last byte") << twoByte << QStringLiteral("\u3042") << false;
    QTest::newRow("one-byte characters to the end")
        << QString(65534, QLatin1Char('a')) << QStringLiteral("b") << true;
    QTest::newRow("one past the end")
        << QString(65535, QLatin1Char('a')) << QStringLiteral("b") << false;
  }
  void typingStopsAtTheFieldsBytes() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    QLineEdit *box = d.Text2(1);
    box->setText(start);
    QCOMPARE(box->text().size(), start.size());
    box->end(false);
    box->insert(typed);
    QCOMPARE(box->text().size(), start.size() + (taken ? typed.size() : 0));
  }

  void colourButtons() {
    RecordingMessageSink messages;
    ScriptedPickers pickers;
    Options model;
    OptionsDialog d(model, messages);
    d.setPickers(pickers);
    const Pickers::CustomColorTable &custom = model.customColors;
    pickers.customColour = 0x123456;

    d.Command8(1)->click(); // cancelled
    QCOMPARE(d.Command8(1)->value(), rgb(150, 150, 150));
    QCOMPARE(pickers.shownColours.last(), rgb(150, 150, 150));
    // The custom colours are the shared table, whatever the outcome.
    QCOMPARE(custom[0], 0x123456);

    pickers.colourChosen = true;
    pickers.chosenColour = rgb(1, 2, 3);
    d.Command8(1)->click();
    QCOMPARE(d.Command8(1)->value(), rgb(1, 2, 3));
    QCOMPARE(d.M_Degit1()->BaseForeColor(), rgb(1, 2, 3));
    d.Command5(2)->click();
    QCOMPARE(d.Command5(2)->value(), rgb(1, 2, 3));
    d.Command9(0)->click();
    QCOMPARE(d.Command9(0)->value(), rgb(1, 2, 3));
  }

  void openFolder() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.sh"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    const QStringList ignored{QString(), file, dir.filePath(QStringLiteral("missing")),
                              QStringLiteral("relative/dir"),
                              QStringLiteral("http://example.com/")};
    for (const QString &text : ignored) {
      d.Text2(1)->setText(text);
      d.Command10(1)->click();
    }
    QVERIFY(recorder.urls.isEmpty());
    d.Text2(0)->setText(dir.path());
    d.Command10(0)->click();
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }

  // The controls show the model, with the enabling rules of what they
  // show, and hand back exactly what they show.
  void showsTheModel() {
    RecordingMessageSink messages;
    const Options in = loaded(changedOptions());
    Options model = in;
    OptionsDialog d(model, messages);
    QCOMPARE(d.Text2(0)->text(), QStringLiteral("/srv/運賃"));
    QCOMPARE(d.Combo2()->currentIndex(), 11);
    QCOMPARE(d.Combo4(4)->currentIndex(), 149);
    QCOMPARE(d.txtSelectSound(6)->text(), QStringLiteral("/s/t3.mid"));
    QVERIFY(d.page6()->Option4(2)->isChecked());
    QVERIFY(!d.Frame3()->isEnabled());
    QVERIFY(!d.Frame6(1)->isHidden());
    QVERIFY(d.Combo4(2)->isEnabled());
    QCOMPARE(d.M_Degit1()->BackColor(), 0x111111u);
    // A pair held as "neither selected" stays so.
    QVERIFY(d.Option3(2)->isChecked() && !d.Option3(3)->isChecked());
    QVERIFY(!d.Option3(4)->isChecked() && !d.Option3(5)->isChecked());
    d.storeControls();
    QCOMPARE(model, in);

    // Shown again after the model changed elsewhere (a settings load).
    model.folders.fares = QStringLiteral("/elsewhere");
    model.labels.showTicketNumbers = true;
    d.show();
    QCOMPARE(d.Text2(0)->text(), QStringLiteral("/elsewhere"));
    QVERIFY(d.Frame3()->isEnabled());
  }

  // An edit is in the model at once, before OK.
  void editsReachTheModelAtOnce() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.Text2(1)->setText(QStringLiteral("/tape"));
    QCOMPARE(model.folders.announcements, QStringLiteral("/tape"));
    d.Check3(3)->setChecked(true);
    QVERIFY(model.digits.showDataColumn);
    QVERIFY(d.Combo4(4)->isEnabled());
    d.Combo1()->setCurrentIndex(9);
    QCOMPARE(model.sounds.stepColumn, 9);
    d.Option3(1)->setChecked(true);
    QCOMPARE(model.labels.placement, Options::LabelsAndPanels::Placement::PerMode);
    QVERIFY(!d.Frame6(0)->isHidden());
    d.Option6(0)->setChecked(true);
    QCOMPARE(model.sounds.stepTiming, Options::Sounds::Timing::Wait);
    d.Command9(1)->setValue(0x123456);
    QCOMPARE(model.stopName.foreColor, 0x123456u);
  }

  // Each pair of choices on the sound page is a group of its own: choosing
  // the column-driven step sound leaves the playing mode alone, and the
  // other way round.
  void soundChoicesAreSeparateGroups() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.show();
    d.showPage(4);
    QTest::mouseClick(d.Option2(1), Qt::LeftButton);
    QVERIFY(d.Option2(1)->isChecked());
    QVERIFY(!d.Option2(0)->isChecked());
    QVERIFY(d.Option6(1)->isChecked());
    QTest::mouseClick(d.Option6(0), Qt::LeftButton);
    QVERIFY(d.Option6(0)->isChecked() && !d.Option6(1)->isChecked());
    QVERIFY(d.Option2(1)->isChecked());
    QVERIFY(d.Option2(2)->isChecked());
    d.Option5(0)->click();
    QTest::mouseClick(d.Option2(3), Qt::LeftButton);
    QVERIFY(d.Option2(3)->isChecked() && !d.Option2(2)->isChecked());
    QVERIFY(d.Option7(0)->isChecked());
    QVERIFY(d.Option2(1)->isChecked());
  }

  void setPropFollowsThePanelsBacklight_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("OFF") << 0;
    QTest::newRow("ON1") << 1;
    QTest::newRow("ON2") << 2;
  }
  void setPropFollowsThePanelsBacklight() {
    QFETCH(int, mode);
    RecordingMessageSink messages;
    BoardWindow board;
    FixedBacklight panel(mode);
    Options model;
    OptionsDialog d(model, messages);
    d.setBoard(&board);
    d.setHost(&panel);
    d.Command5(0)->setValue(0x000001);
    d.Command5(1)->setValue(0x000002);
    d.Command5(2)->setValue(0x000003);
    // The backlight's picture: ON1's from a file that is not there, which
    // keeps the board's picture; the others built in.
    board.imgRes(0) = QImage(3, 3, QImage::Format_RGB32);
    board.imgRes(0).fill(Qt::red);
    board.imgRes(2) = board.imgRes(1) = board.imgRes(0);
    d.SetProp();
    for (int i = 1; i <= 40; ++i)
      QCOMPARE(board.lblSeiriNum(i)->textColor(), uint32_t(mode + 1));
    QCOMPARE(board.PanelImage(), board.imgRes(mode));
  }

  void setPropReachesTheBoard() {
    RecordingMessageSink messages;
    BoardWindow board;
    Options model;
    OptionsDialog d(model, messages);
    d.setBoard(&board);
    d.Check1()->setChecked(false);
    d.Combo2()->setCurrentIndex(3);
    d.Command8(0)->setValue(0x010203);
    d.Command8(1)->setValue(0x040506);
    d.Command8(2)->setValue(0x070809);
    d.Command9(0)->setValue(0x0A0B0C);
    d.Command9(1)->setValue(0x0D0E0F);
    d.Check4()->setChecked(true);
    // Nothing reaches the board before OK.
    QVERIFY(board.Degit(1)->BackColor() != 0x010203u);
    d.Command4()->click();
    for (int i = 1; i <= 40; ++i) {
      QVERIFY(board.lblSeiriNum(i)->isHidden());
      QCOMPARE(board.Degit(i)->BackColor(), 0x010203u);
      QCOMPARE(board.Degit(i)->BaseForeColor(), 0x040506u);
      QCOMPARE(board.Degit(i)->DegitForeColor(), 0x070809u);
    }
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(board.TimeDegit(i)->BackColor(), 0x010203u);
      QCOMPARE(board.TimeDegit(i)->DegitForeColor(), 0x070809u);
    }
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("な し"));
    QCOMPARE(board.lblSeiriNum(2)->text(), QStringLiteral("２"));
    QCOMPARE(board.ChimeiCtl()->BackColor(), 0x0A0B0Cu);
    QCOMPARE(board.ChimeiCtl()->ForeColor(), 0x0D0E0Fu);
    // No font option chosen: -1.
    QCOMPARE(board.ChimeiCtl()->FontMode(), int16_t(-1));
    QVERIFY(board.ChimeiCtl()->FontBold());
    QVERIFY(messages.messages.isEmpty());

    d.Check1()->setChecked(true);
    d.Combo2()->setCurrentIndex(0);
    d.Combo3()->setCurrentIndex(2);
    d.SetProp();
    QVERIFY(!board.lblSeiriNum(40)->isHidden());
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("１"));
    QCOMPARE(board.ChimeiCtl()->FontMode(), int16_t(2));
  }
};

QTEST_MAIN(tst_OptionsDialog)
#include "tst_OptionsDialog.moc"
