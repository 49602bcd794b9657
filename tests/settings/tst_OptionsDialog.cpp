#include "tests/support/ChangedOptions.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedPickers.h"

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
#include "settings/StopNamePage.h"
#include "stopname/StopNameDisplay.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

namespace {

// Expected colours go through WindowsColor as well, so the tests state them as red, green and blue
// and do not depend on how the channels are packed.
constexpr uint32_t rgb(int r, int g, int b) { return WindowsColor::fromRgb(r, g, b); }

OptionInfo changedOptions() { return changedOptionInfo(); }

// The options a settings file with records o holds.
Options loaded(const OptionInfo &o) {
  // The options take the way of a settings load, from OptionInfo through SettingsFields, so a
  // model made here holds what a loaded file would give.
  SettingsRecords r;
  r.option = o;
  Options options;
  // A true result means failure. The QtTest macros cannot report it, because they expand to a
  // plain return and this function returns a value; qFatal stops the whole run instead.
  if (SettingsFields::load(r, options))
    qFatal("the changed options do not load");
  return options;
}

// A panel whose backlight stands at a chosen mode.
class FixedBacklight : public OptionsHost {
public:
  explicit FixedBacklight(int mode) : mode_(mode) {}
  int backlightMode() const override { return mode_; }
  // Only backlightMode() gives an answer. The remaining overrides exist because the interface asks
  // for them, and they drop whatever they are handed.
  void storePanelState(Options::ControlPanel &) const override {}
  void restorePanelState(const Options::ControlPanel &) override {}
  void ticketPluginLoaded(const QString &, const PlgInfo &) override {}
  void clearTicketCompanies() override {}

private:
  int mode_;
};

// Which page frame the user sees at the page area's centre.
// What assistive technology reads as a control's name. A list is the
// exception on Linux, where Qt reads its chosen item as its name (the name
// given to it only while nothing is chosen) and its caption through the
// "labelled by" relation: for a list, the name it was given.
QString accessibleName(QWidget *w) {
  if (qobject_cast<QComboBox *>(w))
    return w->accessibleName();
  // A widget without an accessible interface gives an empty name, which everyEntryHasItsOwnName()
  // counts as a failure.
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

// A control as a failure names it: its object name, else its caption.
QString controlName(QWidget *w) {
  if (!w->objectName().isEmpty())
    return w->objectName();
  if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
    return button->text();
  return w->accessibleName();
}

// The texts of the labels that label w for assistive technology.
QStringList labelledBy(QWidget *w) {
  QStringList texts;
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  // Each relation pairs a widget with its role. Asking for QAccessible::Label gives the widgets
  // that label w, not those that w labels.
  for (const auto &[label, relation] : a->relations(QAccessible::Label))
    texts << label->text(QAccessible::Name);
  return texts;
}

// The controls one types into or picks a value from: the folder, file and
// plug-in boxes, the lists, and any spin box or slider (not the scroll bars
// of a list or a text, nor the line edit inside a list).
QList<QWidget *> entryControls(OptionsDialog &dialog) {
  QList<QWidget *> controls;
  // findChildren() walks the whole tree, hidden pages included, so no page has to be shown first.
  for (QWidget *w : dialog.findChildren<QWidget *>())
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
        qobject_cast<QAbstractSpinBox *>(w) ||
        (qobject_cast<QAbstractSlider *>(w) && !qobject_cast<QScrollBar *>(w)))
      if (!qobject_cast<QLineEdit *>(w) || !qobject_cast<QComboBox *>(w->parentWidget()))
        controls << w;
  return controls;
}

// childAt() returns the deepest child at a point and skips hidden ones, so the hit may be a page
// itself or something on it, and the dialog must be shown first. The centre of page 0 serves for
// every page because the pages are expected to occupy the same area. The result is -1 if no page
// lies there.
int visiblePage(OptionsDialog &dialog) {
  QWidget *w = dialog.childAt(dialog.page(0)->geometry().center());
  for (int i = 0; i < OptionsDialog::PageCount; ++i)
    if (w == dialog.page(i) || dialog.page(i)->isAncestorOf(w))
      return i;
  return -1;
}

} // namespace

// Records the URLs the desktop would have opened.
class UrlRecorder : public QObject {
  Q_OBJECT
public slots:
  // Has to be a slot taking a QUrl: openFolder() registers it with QDesktopServices by its name as
  // a string, and Qt looks it up through the meta-object.
  void open(const QUrl &url) { urls << url; }

public:
  QList<QUrl> urls;
};

// QtTest runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// its namesake. The sink, pickers and model are declared before the dialog that works on them, so
// they are destroyed after it. Keep that order in new tests.
class tst_OptionsDialog : public QObject {
  Q_OBJECT
private slots:
  // Pins what the dialog shows for a default-constructed Options. The dialog is never shown here,
  // so the controls are already filled by the constructor.
  void startValues() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    QCOMPARE(d.windowTitle(), QStringLiteral("オプション"));
    // The mask is zero only if the close, minimise and maximise hints are all absent.
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(d.currentPage(), 0);
    QVERIFY(d.pageButton(0)->isChecked());
    QCOMPARE(d.pageButton(0)->text(), QStringLiteral("運賃データと　放送用データ"));
    QCOMPARE(d.page(4)->title(),
             QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"));
    QVERIFY(d.folderBox(0)->text().isEmpty());
    QVERIFY(d.showTicketNumbersBox()->isChecked());
    for (int i = 0; i < 3; ++i)
      QCOMPARE(d.ticketNumberColorButton(i)->value(), rgb(205, 209, 134));
    QCOMPARE(d.numberingList()->count(), 12);
    // The numbering is chosen by index elsewhere (11 in showsTheModel, 3 in
    // setPropReachesTheBoard), so the texts at the start, middle and end of the list pin its
    // order.
    QCOMPARE(d.numberingList()->currentIndex(), 0);
    QCOMPARE(d.numberingList()->itemText(0), QStringLiteral("1,2,3... 40 （既定の表示）"));
    QCOMPARE(d.numberingList()->itemText(6), QStringLiteral("「券なし」、1,2... 39"));
    QCOMPARE(d.numberingList()->itemText(11), QStringLiteral("(無地)、2,3... 40"));
    QVERIFY(!d.padNumbersBox()->isChecked());
    QVERIFY(d.automaticPicturesButton()->isChecked() && d.builtInPictureButton(0)->isChecked() &&
            d.builtInPictureButton(1)->isChecked() && d.builtInPictureButton(2)->isChecked());
    // isHidden() is asked instead of isVisible(), which is false for every child as long as the
    // dialog itself is not shown.
    QVERIFY(d.modePictureGroup(0)->isHidden());
    QCOMPARE(d.digitColorButton(0)->value(), rgb(128, 128, 128));
    QCOMPARE(d.digitColorButton(1)->value(), rgb(150, 150, 150));
    QCOMPARE(d.digitColorButton(2)->value(), rgb(248, 210, 114));
    // QCOMPARE wants both sides to be of the same type, hence the cast to int16_t.
    QCOMPARE(d.previewDigit()->digitSize(), int16_t(0));
    QCOMPARE(d.previewDigit()->value().toString(), QStringLiteral("123"));
    // The sample digit is lit in the colour of digitColorButton(2), so the preview agrees with the
    // buttons from the start.
    QCOMPARE(d.previewDigit()->litColor(), rgb(248, 210, 114));
    for (int i = 0; i < 5; ++i) {
      QVERIFY(!d.infoDigitCheck(i)->isChecked());
      QVERIFY(!d.infoDigitList(i)->isEnabled());
      QCOMPARE(d.infoDigitList(i)->currentIndex(), 0);
    }
    QVERIFY(!d.infoDigitCheck(4)->isEnabled());
    QCOMPARE(d.infoDigitList(3)->count(), 40);
    // Indexes count from 0 and the texts from 1: index 39 reads "40", the last of the board's 40
    // cells.
    QCOMPARE(d.infoDigitList(3)->itemText(39), QStringLiteral("40"));
    QCOMPARE(d.infoDigitList(4)->count(), 150);
    QCOMPARE(d.stepColumnList()->count(), 150);
    QCOMPARE(d.stopNameColorButton(0)->value(), rgb(128, 128, 128));
    QCOMPARE(d.stopNameColorButton(1)->value(), rgb(255, 255, 0));
    QCOMPARE(d.fontList()->count(), 5);
    // No font is selected at the start. The -1 is a value of its own that goes on to the board as
    // the font mode, see setPropReachesTheBoard().
    QCOMPARE(d.fontList()->currentIndex(), -1);
    QVERIFY(!d.boldBox()->isChecked());
    QVERIFY(d.soundTabButton(1)->isChecked());
    // The two sounds start with opposite timings: the step sound does not wait, the chime does.
    QVERIFY(d.stepNoWaitButton()->isChecked() && !d.stepWaitButton()->isChecked());
    QVERIFY(d.chimeWaitButton()->isChecked() && !d.chimeNoWaitButton()->isChecked());
    QVERIFY(d.stepAlwaysButton()->isChecked() && d.chimeAlwaysButton()->isChecked());
    // The sound box indexes have gaps. Code that goes through them by number must expect a null
    // pointer, as for 2.
    QVERIFY(d.soundBox(2) == nullptr);
    QVERIFY(d.soundBox(10)->text().isEmpty());
  }

  void pagesAndReopening() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.show();
    // Wait for the window to be on screen: the clicks and childAt() below depend on widgets that
    // are laid out and visible.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(visiblePage(d), 0);
    QTest::mouseClick(d.pageButton(3), Qt::LeftButton);
    QCOMPARE(visiblePage(d), 3);
    QVERIFY(d.pageButton(3)->isChecked());
    QVERIFY(!d.pageButton(0)->isChecked());
    // OK hides the dialog; it comes back on the page last shown.
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    QVERIFY(d.isHidden());
    d.show();
    QCOMPARE(visiblePage(d), 3);
    // The two sound groups of page 5.
    QTest::mouseClick(d.pageButton(4), Qt::LeftButton);
    // Both sound groups are expected to cover the same area, so one point tells which is in front.
    // At first it is group 1, matching the tab button checked in startValues(). As in
    // visiblePage(), the hit may be the group or anything inside it.
    const QPoint centre = d.soundGroup(0)->geometry().center();
    QVERIFY(d.soundGroup(1)->isAncestorOf(d.page(4)->childAt(centre)) ||
            d.page(4)->childAt(centre) == d.soundGroup(1));
    QTest::mouseClick(d.soundTabButton(0), Qt::LeftButton, {}, QPoint(10, 10));
    QWidget *front = d.page(4)->childAt(centre);
    QVERIFY(front == d.soundGroup(0) || d.soundGroup(0)->isAncestorOf(front));
  }

  void enablingRules() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.show();
    QTest::mouseClick(d.pageButton(1), Qt::LeftButton);
    // "整理券番号自動表示機能を使用" governs the whole ticket-number group, colour
    // buttons included.
    QTest::mouseClick(d.showTicketNumbersBox(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!d.showTicketNumbersBox()->isChecked());
    QVERIFY(!d.ticketNumberGroup()->isEnabled());
    QVERIFY(!d.ticketNumberColorButton(2)->isEnabled());
    QVERIFY(!d.numberingList()->isEnabled());
    QTest::mouseClick(d.showTicketNumbersBox(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(d.ticketNumberColorButton(2)->isEnabled());
    // The three image groups appear with "個別に設定する" only.
    QTest::mouseClick(d.perModePicturesButton(), Qt::LeftButton, {}, QPoint(5, 10));
    // Page 1 is in front here, so isVisible() is meaningful, unlike in the tests that never show
    // the dialog.
    for (int i = 0; i < 3; ++i)
      QVERIFY(d.modePictureGroup(i)->isVisible() && d.modePictureGroup(i)->isEnabled());
    QTest::mouseClick(d.automaticPicturesButton(), Qt::LeftButton, {}, QPoint(5, 10));
    for (int i = 0; i < 3; ++i)
      QVERIFY(d.modePictureGroup(i)->isHidden() && !d.modePictureGroup(i)->isEnabled());
    // Information digits.
    QTest::mouseClick(d.pageButton(2), Qt::LeftButton);
    QTest::mouseClick(d.infoDigitCheck(0), Qt::LeftButton, {}, QPoint(5, 10));
    // Check 0 governs its own list and also makes check 4 available; clearing it below takes both
    // away again.
    QVERIFY(d.infoDigitList(0)->isEnabled() && d.infoDigitCheck(4)->isEnabled());
    QVERIFY(!d.infoDigitList(1)->isEnabled());
    QTest::mouseClick(d.infoDigitCheck(0), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!d.infoDigitList(0)->isEnabled() && !d.infoDigitCheck(4)->isEnabled());
    QTest::mouseClick(d.infoDigitCheck(3), Qt::LeftButton, {}, QPoint(5, 10));
    // Check 3 governs two lists, 3 and 4. List 4 therefore does not belong to check 4, although
    // they share an index.
    QVERIFY(d.infoDigitList(3)->isEnabled() && d.infoDigitList(4)->isEnabled());
    // Set from code, not by mouse: the enabling must follow the state of the box, however it was
    // changed.
    d.infoDigitCheck(1)->setChecked(true);
    d.infoDigitCheck(2)->setChecked(true);
    QVERIFY(d.infoDigitList(1)->isEnabled() && d.infoDigitList(2)->isEnabled());
  }

  void pickers() {
    RecordingMessageSink messages;
    // Until an answer is set, the scripted pickers behave as if the user had cancelled.
    ScriptedPickers pickers;
    Options model;
    OptionsDialog d(model, messages);
    d.setPickers(pickers);
    d.folderBox(0)->setText(QStringLiteral("/old"));
    d.soundBox(7)->setText(QStringLiteral("/old.wav"));
    d.pictureFileBox(1)->setText(QStringLiteral("/old.bmp"));

    // Cancelled pickers change nothing.
    d.perModePicturesButton()->setChecked(true); // the image pickers need "個別に設定する"
    d.folderPickerButton(0)->click();
    d.soundPickerButton(7)->click();
    // click() does nothing on a disabled button, so with the picture groups disabled this picker
    // would not open and its title would be missing from the list below.
    d.pictureFilePickerButton(1)->click();
    QCOMPARE(d.folderBox(0)->text(), QStringLiteral("/old"));
    QCOMPARE(d.soundBox(7)->text(), QStringLiteral("/old.wav"));
    QCOMPARE(d.pictureFileBox(1)->text(), QStringLiteral("/old.bmp"));
    QCOMPARE(pickers.titles,
             QStringList({QStringLiteral("フォルダーを選択してください"),
                          QStringLiteral("サウンドの選択"), QStringLiteral("パネル画像の選択")}));
    // The folder picker records a title but no filters, so filters[0] belongs to the sound picker
    // and filters[1] to the picture picker, while their titles stand at 1 and 2.
    QCOMPARE(pickers.filters[0].size(), 2);
    QCOMPARE(pickers.filters[0][1].description, QStringLiteral("MIDIサウンド(*.mid)"));
    QCOMPARE(pickers.filters[0][1].pattern, QStringLiteral("*.mid"));
    QCOMPARE(pickers.filters[1].size(), 3);
    QCOMPARE(pickers.filters[1][2].description, QStringLiteral("JPEG画像(*.jpg)"));

    // A chosen path replaces the text of the same index only.
    pickers.answer = QStringLiteral("/chosen/path");
    d.folderPickerButton(1)->click();
    d.soundPickerButton(10)->click();
    d.pictureFilePickerButton(2)->click();
    QCOMPARE(d.folderBox(1)->text(), QStringLiteral("/chosen/path"));
    QCOMPARE(d.folderBox(0)->text(), QStringLiteral("/old"));
    QCOMPARE(d.soundBox(10)->text(), QStringLiteral("/chosen/path"));
    QCOMPARE(d.pictureFileBox(2)->text(), QStringLiteral("/chosen/path"));
    // Ordinary paths and cancelled pickers raise no message.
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
    d.folderBox(0)->setText(QStringLiteral("/old"));
    // Code page 932 holds the two kanji but not the accented e. That one character is enough to
    // refuse the whole path: the box keeps "/old" and a single message quotes the path.
    pickers.answer = QStringLiteral("/home/jos\u00e9/運賃");
    d.folderPickerButton(0)->click();
    QCOMPARE(d.folderBox(0)->text(), QStringLiteral("/old"));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(pickers.answer));
    // Typed or pasted: the character is refused, the rest goes in.
    d.soundBox(4)->clear();
    for (const QString &piece :
         {QStringLiteral("a"), QStringLiteral("\u00e9"), QStringLiteral("\u30c1b")})
      d.soundBox(4)->insert(piece);
    QCOMPARE(d.soundBox(4)->text(), QStringLiteral("a\u30c1b"));
  }

  // Typing fills a box up to the 65,535 bytes its settings field holds,
  // counted in code page 932 bytes, not characters.
  void typingStopsAtTheFieldsBytes_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    const QString twoByte(32767, QChar(0x3042)); // 65,534 bytes
    // 65,534 + 1 = 65,535 bytes, exactly full, so the letter is taken.
    QTest::newRow("one byte into the last byte") << twoByte << QStringLiteral("a") << true;
    // 65,534 + 2 = 65,536 bytes, one too many. A two-byte character is refused even though one
    // byte is still free.
    QTest::newRow("two bytes into the last byte") << twoByte << QStringLiteral("\u3042") << false;
    QTest::newRow("one-byte characters to the end")
        << QString(65534, QLatin1Char('a')) << QStringLiteral("b") << true;
    // 65,535 + 1 = 65,536. Here the count of characters is over the limit as well, whereas the
    // two-byte rows hold fewer than 32,769 characters and can only be judged by bytes.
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
    QLineEdit *box = d.folderBox(1);
    box->setText(start);
    // Makes sure that the start text went in whole; otherwise the length check at the end would
    // prove nothing.
    QCOMPARE(box->text().size(), start.size());
    // Moves the cursor to the end without selecting, so that the insertion adds text and replaces
    // none.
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
    // A reference into the model, not a copy, so what the picker writes into the table through the
    // dialog is seen here.
    const Pickers::CustomColorTable &custom = model.customColors;
    // The scripted picker puts this into the table's first slot even when it is cancelled, which
    // is how the test sees that the table is handed over for writing.
    pickers.customColour = 0x123456;

    d.digitColorButton(1)->click(); // cancelled
    QCOMPARE(d.digitColorButton(1)->value(), rgb(150, 150, 150));
    // The picker opens on the button's present colour.
    QCOMPARE(pickers.shownColours.last(), rgb(150, 150, 150));
    // The custom colours are the shared table, whatever the outcome.
    QCOMPARE(custom[0], 0x123456);

    pickers.colourChosen = true;
    pickers.chosenColour = rgb(1, 2, 3);
    d.digitColorButton(1)->click();
    QCOMPARE(d.digitColorButton(1)->value(), rgb(1, 2, 3));
    // The preview follows a picked colour at once; button 1 is the unlit one.
    QCOMPARE(d.previewDigit()->unlitColor(), rgb(1, 2, 3));
    d.ticketNumberColorButton(2)->click();
    QCOMPARE(d.ticketNumberColorButton(2)->value(), rgb(1, 2, 3));
    d.stopNameColorButton(0)->click();
    QCOMPARE(d.stopNameColorButton(0)->value(), rgb(1, 2, 3));
  }

  void openFolder() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    UrlRecorder recorder;
    // From here on, file URLs go to the recorder and no file manager is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.sh"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // Texts that must open nothing: an empty one, an existing file that is not a folder, a missing
    // path, a relative path and a web address.
    const QStringList ignored{QString(), file, dir.filePath(QStringLiteral("missing")),
                              QStringLiteral("relative/dir"),
                              QStringLiteral("http://example.com/")};
    for (const QString &text : ignored) {
      d.folderBox(1)->setText(text);
      d.openFolderButton(1)->click();
    }
    QVERIFY(recorder.urls.isEmpty());
    d.folderBox(0)->setText(dir.path());
    d.openFolderButton(0)->click();
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    // The handler is registered for the whole process, while the recorder lives only in this
    // function.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }

  // The controls show the model, with the enabling rules of what they
  // show, and hand back exactly what they show.
  void showsTheModel() {
    RecordingMessageSink messages;
    // Kept apart from the model as the reference for the comparison after storeControls().
    const Options in = loaded(changedOptions());
    Options model = in;
    OptionsDialog d(model, messages);
    QCOMPARE(d.folderBox(0)->text(), QStringLiteral("/srv/運賃"));
    QCOMPARE(d.numberingList()->currentIndex(), 11);
    QCOMPARE(d.infoDigitList(4)->currentIndex(), 149);
    QCOMPARE(d.soundBox(6)->text(), QStringLiteral("/s/t3.mid"));
    QVERIFY(d.ticketPreviewPage()->dateButton(2)->isChecked());
    QVERIFY(!d.ticketNumberGroup()->isEnabled());
    QVERIFY(!d.modePictureGroup(1)->isHidden());
    QVERIFY(d.infoDigitList(2)->isEnabled());
    QCOMPARE(d.previewDigit()->backColor(), 0x111111u);
    // A pair held as "neither selected" stays so.
    QVERIFY(d.userPictureButton(1)->isChecked() && !d.builtInPictureButton(1)->isChecked());
    QVERIFY(!d.builtInPictureButton(2)->isChecked() && !d.userPictureButton(2)->isChecked());
    // Writing the controls back must give an equal model. A control that cannot show its value
    // exactly, such as the pair with neither button chosen, would change the options merely by
    // being shown.
    d.storeControls();
    QCOMPARE(model, in);

    // Shown again after the model changed elsewhere (a settings load).
    model.folders.fares = QStringLiteral("/elsewhere");
    model.labels.showTicketNumbers = true;
    // Nothing tells the dialog of the edits above; showing it is what makes it read the model
    // again.
    d.show();
    QCOMPARE(d.folderBox(0)->text(), QStringLiteral("/elsewhere"));
    QVERIFY(d.ticketNumberGroup()->isEnabled());
  }

  // The fare display's model and the LCD board's options: shown, edited
  // into the model, and the LCD's own controls enabled with 液晶 alone.
  void displayModel() {
    RecordingMessageSink messages;
    Options model;
    model.display.model = Options::Display::Model::Lcd;
    model.display.childFares = false;
    model.display.notice = QStringLiteral("次は終点です");
    model.display.languageSeconds = 7;
    OptionsDialog d(model, messages);
    d.showModel();
    StopNamePage &page = d.stopNamePage();
    QVERIFY(page.displayModelButton(1)->isChecked());
    QVERIFY(!page.displayModelButton(0)->isChecked());
    QVERIFY(!page.childFaresBox()->isChecked());
    QCOMPARE(page.noticeBox()->text(), QStringLiteral("次は終点です"));
    QCOMPARE(page.languageSecondsList()->currentText(), QStringLiteral("7"));
    QVERIFY(page.noticeBox()->isEnabled());

    // The entries count from 1 second, so index 11 stands for 12. The model holds the seconds, not
    // the index.
    page.languageSecondsList()->setCurrentIndex(11);
    page.childFaresBox()->setChecked(true);
    // Button 0 is the LED display and button 1 the LCD, so this leaves the LCD and must disable
    // its controls.
    page.displayModelButton(0)->setChecked(true);
    QCOMPARE(model.display.languageSeconds, 12);
    QVERIFY(model.display.childFares);
    QCOMPARE(model.display.model, Options::Display::Model::Led);
    QVERIFY(!page.noticeBox()->isEnabled());
    QVERIFY(!page.languageSecondsList()->isEnabled());
  }

  // Each box and list says what it holds, by its caption.
  void entriesSayWhatTheyHold_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // the label that labels it, if any
    // The object name doubles as the row's name, so a failure says which control it is about. An
    // empty caption skips the label check for that row.
    const auto row = [](const char *object, const char *name, const char *caption = "") {
      QTest::newRow(object) << QString::fromLatin1(object) << QString::fromUtf8(name)
                            << QString::fromUtf8(caption);
    };
    row("fareFolderBox", "運賃データ(*.hy3)のあるフォルダー",
        "運賃データ(*.hy3)のあるフォルダー：");
    row("announcementFolderBox", "放送用データ(*****Tp.csv)のあるフォルダー");
    row("pictureFileBox0", "バックライトOFF時の画像");
    row("pictureFileBox2", "ON2の画像");
    row("numberingList", "整理券番号表示設定", "整理券番号表示設定");
    row("stopPositionCellList", "停留所の順番（区間・個数）を、コマ目に表示する。");
    row("routeNumberCellList", "系統番号を、コマ目に表示する。");
    row("dataColumnList", "データの列目");
    row("dataColumnCellList", "データの列目の値を、コマ目に表示する。");
    row("fontList", "フォントオプション", "フォントオプション：");
    row("routeSetSoundBox", "系統設定時のサウンド", "系統設定時のサウンド：");
    // The step and chime boxes share the same short captions, so their names put the sound's
    // heading in front to tell them apart. everyEntryHasItsOwnName() depends on this.
    row("stepSoundBox", "送り・戻し時のサウンド 常に鳴らすサウンド");
    row("stepSoundBox3", "送り・戻し時のサウンド 「3」の場合");
    row("stepColumnList", "運賃データの列目");
    row("chimeSoundBox", "放送前のサウンド 常に鳴らすサウンド");
    row("chimeSoundBox1", "放送前のサウンド 「1」の場合");
    row("pluginPathBox", "整理券プラグイン");
  }
  void entriesSayWhatTheyHold() {
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    auto *control = d.findChild<QWidget *>(objectName);
    // findChild() returns null for an unknown object name; stop here, before the pointer is used.
    QVERIFY(control);
    QCOMPARE(accessibleName(control), name);
    if (!caption.isEmpty())
      QVERIFY(labelledBy(control).contains(caption));
  }

  // No entry is left to take its page's (or its group's) caption: each has
  // a name of its own.
  void everyEntryHasItsOwnName() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    QStringList captions;
    for (QGroupBox *g : d.findChildren<QGroupBox *>())
      captions << g->title();
    QSet<QString> seen;
    const QList<QWidget *> controls = entryControls(d);
    // Guards against an empty or much too short list, with which the loop below would pass without
    // testing anything.
    QVERIFY(controls.size() >= 20);
    for (QWidget *w : controls) {
      const QString name = accessibleName(w);
      // The name is what is missing here, so the failure reports the object name.
      QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
      QVERIFY2(!captions.contains(name), qPrintable(name));
      QVERIFY2(!seen.contains(name), qPrintable(name));
      seen.insert(name);
    }
  }

  // Tab goes through the information digits row by row, as they read.
  void informationDigitsTabInReadingOrder() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    QStringList order;
    QWidget *w = d.page(2);
    // The focus chain is a ring, so the walk begins and ends at the page itself; the body has to
    // run before the test, or it would stop at once. Enabled state is not looked at, because the
    // lists of unchecked boxes are disabled and still have their place in the order.
    do {
      w = w->nextInFocusChain();
      if (d.page(2)->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
          !w->objectName().isEmpty())
        order << w->objectName();
    } while (w != d.page(2));
    QCOMPARE(order, QStringList({"stopPositionBox", "stopPositionCellList", "fromZeroBox",
                                 "ticketNumberBox", "ticketNumberCellList", "routeNumberBox",
                                 "routeNumberCellList", "dataColumnBox", "dataColumnList",
                                 "dataColumnCellList"}));
  }

  // Every control that edits is bound to an option: an edit changes the
  // model, and showing the model again brings the control back.
  void everyControlIsBound() {
    RecordingMessageSink messages;
    const Options start = loaded(changedOptions());
    Options model = start;
    OptionsDialog d(model, messages);
    int checked = 0;
    // One round trip: note what the control shows, edit it, check that the model differs, put the
    // model back, show it and expect the old value. The model equals start again afterwards, so
    // each control is judged alone. A failed check returns from this lambda only, so checked
    // counts the completed round trips.
    const auto edits = [&](QWidget *w, const std::function<void()> &edit,
                           const std::function<QVariant()> &shown) {
      const QVariant before = shown();
      edit();
      QVERIFY2(model != start, qPrintable(controlName(w)));
      model = start;
      d.showModel();
      QCOMPARE(shown(), before);
      ++checked;
    };
    for (QLineEdit *box : d.findChildren<QLineEdit *>()) {
      // The line edit inside an editable list belongs to the list, which has its own turn below.
      if (qobject_cast<QComboBox *>(box->parentWidget()))
        continue;
      edits(
          box, [box] { box->setText(box->text() + QStringLiteral("x")); },
          [box] { return QVariant(box->text()); });
    }
    for (QCheckBox *box : d.findChildren<QCheckBox *>())
      edits(
          box, [box] { box->setChecked(!box->isChecked()); },
          [box] { return QVariant(box->isChecked()); });
    for (QComboBox *list : d.findChildren<QComboBox *>())
      edits(
          list, [list] { list->setCurrentIndex((list->currentIndex() + 1) % list->count()); },
          [list] { return QVariant(list->currentIndex()); });
    for (ColorButton *button : d.findChildren<ColorButton *>())
      edits(
          button, [button] { button->setValue(button->value() ^ 0x010101u); },
          [button] { return QVariant(button->value()); });
    for (QRadioButton *button : d.findChildren<QRadioButton *>()) {
      // Choosing a checked button again would change nothing, and the tab buttons switch views
      // instead of editing an option. inherits() compares class names as the meta-object has them,
      // so the namespace is part of the string.
      if (button->isChecked() || button->inherits("soratobi::ToggleTabButton"))
        continue;
      edits(
          button, [button] { OptionsDialog::setOption(button, true); },
          [button] { return QVariant(button->isChecked()); });
    }
    // A floor for the completed round trips, so that searches which find too little do not pass
    // unnoticed.
    QVERIFY(checked >= 40);
  }

  // An edit is in the model at once, before OK.
  void editsReachTheModelAtOnce() {
    RecordingMessageSink messages;
    Options model;
    OptionsDialog d(model, messages);
    d.folderBox(1)->setText(QStringLiteral("/tape"));
    QCOMPARE(model.folders.announcements, QStringLiteral("/tape"));
    d.infoDigitCheck(3)->setChecked(true);
    QVERIFY(model.digits.showDataColumn);
    QVERIFY(d.infoDigitList(4)->isEnabled());
    d.stepColumnList()->setCurrentIndex(9);
    // The column is stored as the index itself, 9 for the tenth entry, unlike the language seconds
    // in displayModel(), which are stored one higher than the index.
    QCOMPARE(model.sounds.stepColumn, 9);
    d.perModePicturesButton()->setChecked(true);
    QCOMPARE(model.labels.placement, Options::LabelsAndPanels::Placement::PerMode);
    // The edit also applies the enabling rules: the picture groups appear without showModel()
    // being called.
    QVERIFY(!d.modePictureGroup(0)->isHidden());
    d.stepWaitButton()->setChecked(true);
    QCOMPARE(model.sounds.stepTiming, Options::Sounds::Timing::Wait);
    d.stopNameColorButton(1)->setValue(0x123456);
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
    // The step sound's controls are in the group that is in front at the start, so they can be
    // clicked right away.
    QTest::mouseClick(d.stepByColumnButton(), Qt::LeftButton);
    QVERIFY(d.stepByColumnButton()->isChecked());
    QVERIFY(!d.stepAlwaysButton()->isChecked());
    QVERIFY(d.stepNoWaitButton()->isChecked());
    QTest::mouseClick(d.stepWaitButton(), Qt::LeftButton);
    QVERIFY(d.stepWaitButton()->isChecked() && !d.stepNoWaitButton()->isChecked());
    QVERIFY(d.stepByColumnButton()->isChecked());
    QVERIFY(d.chimeAlwaysButton()->isChecked());
    // The chime's controls are in the other group, which must be brought to the front before the
    // mouse can reach them.
    d.soundTabButton(0)->click();
    QTest::mouseClick(d.chimeByFlagButton(), Qt::LeftButton);
    QVERIFY(d.chimeByFlagButton()->isChecked() && !d.chimeAlwaysButton()->isChecked());
    QVERIFY(d.chimeWaitButton()->isChecked());
    QVERIFY(d.stepByColumnButton()->isChecked());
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
    // The three colours are 1, 2 and 3, so the colour found on a label names the mode it was taken
    // for: mode 2 must give 3, that is mode + 1.
    d.ticketNumberColorButton(0)->setValue(0x000001);
    d.ticketNumberColorButton(1)->setValue(0x000002);
    d.ticketNumberColorButton(2)->setValue(0x000003);
    // The backlight's picture: ON1's from a file that is not there, which
    // keeps the board's picture; the others built in.
    board.imgRes(0) = QImage(3, 3, QImage::Format_RGB32);
    board.imgRes(0).fill(Qt::red);
    board.imgRes(2) = board.imgRes(1) = board.imgRes(0);
    // Applies the options directly, as no other effect of OK is needed here.
    d.showOnBoard();
    // The board's labels and fare cells are numbered from 1 to 40, not from 0.
    for (int i = 1; i <= 40; ++i)
      QCOMPARE(board.lblSeiriNum(i)->textColor(), uint32_t(mode + 1));
    QCOMPARE(board.panelImage(), board.imgRes(mode));
  }

  void setPropReachesTheBoard() {
    RecordingMessageSink messages;
    BoardWindow board;
    Options model;
    OptionsDialog d(model, messages);
    d.setBoard(&board);
    d.showTicketNumbersBox()->setChecked(false);
    d.numberingList()->setCurrentIndex(3);
    d.digitColorButton(0)->setValue(0x010203);
    d.digitColorButton(1)->setValue(0x040506);
    d.digitColorButton(2)->setValue(0x070809);
    d.stopNameColorButton(0)->setValue(0x0A0B0C);
    d.stopNameColorButton(1)->setValue(0x0D0E0F);
    d.boldBox()->setChecked(true);
    // Nothing reaches the board before OK.
    QVERIFY(board.fareCell(1)->backColor() != 0x010203u);
    d.okButton()->click();
    for (int i = 1; i <= 40; ++i) {
      QVERIFY(board.lblSeiriNum(i)->isHidden());
      QCOMPARE(board.fareCell(i)->backColor(), 0x010203u);
      QCOMPARE(board.fareCell(i)->unlitColor(), 0x040506u);
      QCOMPARE(board.fareCell(i)->litColor(), 0x070809u);
    }
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(board.timeCell(i)->backColor(), 0x010203u);
      QCOMPARE(board.timeCell(i)->litColor(), 0x070809u);
    }
    // Numbering entry 3 puts a text in place of the first number only; the second label shows its
    // number, as a full-width digit.
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("な し"));
    QCOMPARE(board.lblSeiriNum(2)->text(), QStringLiteral("２"));
    QCOMPARE(board.stopNameDisplay()->backColor(), 0x0A0B0Cu);
    QCOMPARE(board.stopNameDisplay()->foreColor(), 0x0D0E0Fu);
    // No font option chosen: -1.
    QCOMPARE(board.stopNameDisplay()->fontMode(), int16_t(-1));
    QVERIFY(board.stopNameDisplay()->fontBold());
    QVERIFY(messages.messages.isEmpty());

    // Second pass with the choices reversed: hidden labels must come back and the first number
    // replace the text, so applying the options may not merely add to what the board shows.
    d.showTicketNumbersBox()->setChecked(true);
    d.numberingList()->setCurrentIndex(0);
    d.fontList()->setCurrentIndex(2);
    d.showOnBoard();
    QVERIFY(!board.lblSeiriNum(40)->isHidden());
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("１"));
    // The font mode is the list's index, so no translation lies between the two.
    QCOMPARE(board.stopNameDisplay()->fontMode(), int16_t(2));
  }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc file has to be included below
// them; QtTest finds the test slots through the meta-object it defines.
QTEST_MAIN(tst_OptionsDialog)
#include "tst_OptionsDialog.moc"
