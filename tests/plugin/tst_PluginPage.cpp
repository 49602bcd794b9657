/*
 * Drives the options dialog's ticket preview page with clicks and follows the results into the
 * options model and the control panel. A link object joins dialog and panel, so a plug-in chosen
 * on the page also changes the panel's preview and company list. File and date dialogs are
 * replaced by scripted answers, and messages are recorded instead of shown. Each test starts with
 * new windows and options; for the settings tests a real file is written and loaded again.
 */
#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "panel/ControlPanel.h"
#include "panel/PanelOptionsLink.h"
#include "panel/TicketPreview.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "tests/support/RecordingMessageSink.h"

#include "plugin/PluginFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

using namespace PluginFixture;

namespace {

// Stands in for the file and date dialogs: answers with what the test set
// and remembers how it was asked.
class ScriptedPickers : public Pickers {
public:
  // Records the filter and title so that choosingPlugins() can check the question as well as the
  // effect of the answer.
  QString chooseFile(QWidget *, int, const QList<FileFilter> &filter, const QString &,
                     const QString &title) override {
    lastFilter = filter;
    lastTitle = title;
    return file;
  }
  // This and the folder and colour pickers below answer as if the user had cancelled.
  QString chooseSaveFile(QWidget *, const QList<FileFilter> &, const QString &,
                         const QString &) override {
    return {};
  }
  QString chooseFolder(QWidget *, const QString &) override { return {}; }
  std::optional<uint32_t> chooseColor(QWidget *, uint32_t, CustomColorTable &) override {
    return std::nullopt;
  }
  // An invalid date, which is what a default QDate is, plays a cancelled dialog.
  std::optional<QDate> chooseDate(QWidget *, const QDate &) override {
    if (!date.isValid())
      return std::nullopt;
    return date;
  }

  // An empty string plays a cancelled file dialog.
  QString file;
  QDate date;
  QList<FileFilter> lastFilter;
  QString lastTitle;
};

QStringList lines(const QListWidget *list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    out << list->item(i)->text();
  return out;
}

QStringList items(const QComboBox *combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i)
    out << combo->itemText(i);
  return out;
}

} // namespace

class tst_PluginPage : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void startValuesAndTheUseSwitch();
  void choosingPlugins_data();
  void choosingPlugins();
  void invalidFileKeepsThePreviousPlugin();
  void cancelChangesNothing();
  void crossClearsPathLinesAndNotesOnly();
  void datePickerPadsMonthAndDay_data();
  void datePickerPadsMonthAndDay();
  void settingsRoundTrip();
  void boardUpdateReadsThePage_data();
  void boardUpdateReadsThePage();

private:
  // The plug-in group takes clicks only while the preview is switched on.
  void choose(const QString &path) {
    page()->useBox()->setChecked(true);
    // The answer has to be set before the click, because the picker is asked while mouseClick() is
    // still running.
    pickers_.file = path;
    QTest::mouseClick(page()->pluginPickerButton(), Qt::LeftButton);
  }
  PluginPage *page() const { return dialog_->ticketPreviewPage(); }
  // The page's options as a settings file holds them, restored by loading
  // that file; the dialog then shows them.
  void restore(const Options::TicketPreview &preview) {
    // Starts from a copy of the current options, so only the preview part differs in the file. The
    // values travel through the same save and load code as real settings and reach model_ only by
    // being read back.
    Options o = model_;
    o.ticketPreview = preview;
    SettingsRecords records;
    SettingsFields::save(o, records);
    const QString path = dir_.filePath(QStringLiteral("472.in4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(SettingsFile::write(records).bytes);
    // Closed before loading, so that all bytes are in the file when it is read.
    file.close();
    IniIo io(model_, messages_, path);
    // The host has to be set before load(), as loading reaches the panel through it, for instance
    // to bring back the plug-in's preview and companies.
    io.setHost(link_.get());
    io.load();
    dialog_->showModel();
  }

  RecordingMessageSink messages_;
  ScriptedPickers pickers_;
  QTemporaryDir dir_;
  Options model_;
  std::unique_ptr<OptionsDialog> dialog_;
  std::unique_ptr<ControlPanel> panel_;
  std::unique_ptr<PanelOptionsLink> link_;
  // This and the combo box below belong to panel_ and are fetched again by each init().
  TicketPreview *preview_ = nullptr;
  QComboBox *combo1_ = nullptr;
};

// Runs before each data row and is also called by settingsRoundTrip() to imitate a restart, so it
// has to reset messages, answers and options as well as the windows.
void tst_PluginPage::init() {
  messages_.messages.clear();
  pickers_ = ScriptedPickers();
  model_ = Options::startingOn(QDate::currentDate());
  dialog_ = std::make_unique<OptionsDialog>(model_, messages_);
  dialog_->setPickers(pickers_);
  panel_ = std::make_unique<ControlPanel>(messages_);
  link_ = std::make_unique<PanelOptionsLink>(*panel_);
  dialog_->setHost(link_.get());
  preview_ = panel_->ticketPreview();
  combo1_ = panel_->companyList();
  // The dialog is shown on page 5 because isVisible() is true only when all parents are visible,
  // and the tests click real widgets.
  dialog_->show();
  dialog_->showPage(5);
}

void tst_PluginPage::cleanup() {
  // Taken down from user to used: the dialog holds a plain pointer to the link, and the link
  // refers to the panel.
  dialog_.reset();
  link_.reset();
  panel_.reset();
}

void tst_PluginPage::startValuesAndTheUseSwitch() {
  PluginPage *p = page();
  QVERIFY(p->useBox()->parentWidget() == dialog_->page(5));
  QCOMPARE(p->useBox()->text(), QStringLiteral("整理券プレビュー機能を使用する"));
  QVERIFY(!p->useBox()->isChecked());
  QVERIFY(p->dateButton(0)->isChecked());
  // The date comes from Options::startingOn() in init(), not from a picker.
  QCOMPARE(p->fixedDateLabel()->text(),
           QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  QVERIFY(p->pluginNotesBox()->isReadOnly());
  QVERIFY(!p->clearPluginButton()->icon().isNull());
  // With the switch off, both groups are hidden. The clicks below check that they are shown and
  // enabled together, and hidden and disabled together.
  QVERIFY(!p->pluginGroup()->isVisible() && !p->dateGroup()->isVisible());

  QTest::mouseClick(p->useBox(), Qt::LeftButton);
  QVERIFY(p->pluginGroup()->isVisible() && p->pluginGroup()->isEnabled());
  QVERIFY(p->dateGroup()->isVisible() && p->dateGroup()->isEnabled());
  QTest::mouseClick(p->useBox(), Qt::LeftButton);
  QVERIFY(!p->pluginGroup()->isVisible() && !p->pluginGroup()->isEnabled());
  QVERIFY(!p->dateGroup()->isVisible() && !p->dateGroup()->isEnabled());
}

void tst_PluginPage::choosingPlugins_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("lineCount");
  QTest::addColumn<QString>("lastLine");
  QTest::addColumn<QSize>("previewSize");
  QTest::addColumn<QStringList>("companies");
  // The expected line count differs between the rows: ten lines for the plug-in with a barcode,
  // six for the one with the ticket number only.
  QTest::newRow("with barcode and companies")
      << standardPath() << 10 << QStringLiteral("社名切り替え:---> 可能") << QSize(220, 110)
      << QStringList{QStringLiteral("そらとび交通"), QStringLiteral("ろばんた観光バス")};
  QTest::newRow("ticket number only")
      << minimalPath() << 6 << QStringLiteral("社名切り替え:---> 不可") << QSize(120, 60)
      << QStringList();
}

void tst_PluginPage::choosingPlugins() {
  QFETCH(QString, path);
  QFETCH(int, lineCount);
  QFETCH(QString, lastLine);
  QFETCH(QSize, previewSize);
  QFETCH(QStringList, companies);
  // A name left from an earlier plug-in. It must be gone afterwards, even in the row whose plug-in
  // brings no companies.
  combo1_->addItem(QStringLiteral("前のプラグインの社名"));
  page()->useBox()->setChecked(true);
  choose(path);
  QCOMPARE(pickers_.lastTitle, QStringLiteral("プラグインの選択"));
  QCOMPARE(pickers_.lastFilter.size(), 1);
  QCOMPARE(pickers_.lastFilter[0].description, QStringLiteral("整理券プラグイン(*.4SP)"));
  QCOMPARE(pickers_.lastFilter[0].pattern, QStringLiteral("*.4SP"));

  QVERIFY(messages_.messages.isEmpty());
  QCOMPARE(page()->pluginPathBox()->text(), path);
  QCOMPARE(page()->pluginPropertyList()->count(), lineCount);
  QCOMPARE(page()->pluginPropertyList()->item(lineCount - 1)->text(), lastLine);
  QVERIFY(!page()->pluginNotesBox()->toPlainText().isEmpty());
  QCOMPARE(preview_->size(), previewSize);
  QCOMPARE(preview_->image().size(), previewSize);
  QCOMPARE(items(combo1_), companies);
  // The names wait for the user's choice: no company is printed until then.
  QCOMPARE(combo1_->currentIndex(), -1);
  // Ten lines mark the row whose plug-in has a barcode; its barcode count is the sixth line.
  if (lineCount == 10)
    QCOMPARE(page()->pluginPropertyList()->item(5)->text(),
             QStringLiteral("バーコード本数 ---> 1"));
}

// A failed load keeps the path, property lines, notes and preview of the earlier plug-in, but not
// its company names.
void tst_PluginPage::invalidFileKeepsThePreviousPlugin() {
  choose(standardPath());
  const QStringList before = lines(page()->pluginPropertyList());
  const QString notes = page()->pluginNotesBox()->toPlainText();
  // Two names now, so that the zero after the failed load is a real change.
  QCOMPARE(combo1_->count(), 2);

  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
  QFile f(bad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // replace() changes every match, so both the ticket and its one field become 2001 wide.
  // Everything else is the fixture's valid text, which leaves the width as the reason for refusal.
  f.write(plugin().replace("\"width\":100", "\"width\":2001"));
  f.close();
  choose(bad);

  QCOMPARE(messages_.messages.size(), 1);
  const Message &m = messages_.messages[0];
  QCOMPARE(m.text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
  QCOMPARE(m.title, QStringLiteral("プラグインロードエラー"));
  QCOMPARE(m.icon, Message::Icon::Critical);
  QCOMPARE(m.buttons, Message::Buttons::Ok);
  QCOMPARE(page()->pluginPathBox()->text(), standardPath());
  QCOMPARE(lines(page()->pluginPropertyList()), before);
  QCOMPARE(page()->pluginNotesBox()->toPlainText(), notes);
  // The company list is emptied although the page still shows the old plug-in.
  QCOMPARE(combo1_->count(), 0);
  QCOMPARE(preview_->size(), QSize(220, 110));
}

void tst_PluginPage::cancelChangesNothing() {
  choose(standardPath());
  const QStringList before = lines(page()->pluginPropertyList());
  // The empty path means cancelled. Unlike an unreadable plug-in, this gives no message and leaves
  // both company names in place.
  choose(QString());
  QVERIFY(messages_.messages.isEmpty());
  QCOMPARE(page()->pluginPathBox()->text(), standardPath());
  QCOMPARE(lines(page()->pluginPropertyList()), before);
  QCOMPARE(items(combo1_).size(), 2);
}

void tst_PluginPage::crossClearsPathLinesAndNotesOnly() {
  page()->useBox()->setChecked(true);
  choose(standardPath());
  QTest::mouseClick(page()->clearPluginButton(), Qt::LeftButton);
  QVERIFY(page()->pluginPathBox()->text().isEmpty());
  QCOMPARE(page()->pluginPropertyList()->count(), 0);
  QVERIFY(page()->pluginNotesBox()->toPlainText().isEmpty());
  // The cross clears what the page shows about the plug-in. The panel keeps its companies and its
  // preview, and the switch and date option stay as they were.
  QCOMPARE(combo1_->count(), 2);
  QCOMPARE(preview_->size(), QSize(220, 110));
  QVERIFY(page()->useBox()->isChecked());
  QVERIFY(page()->dateButton(0)->isChecked());
}

void tst_PluginPage::datePickerPadsMonthAndDay_data() {
  QTest::addColumn<QDate>("picked");
  QTest::addColumn<QString>("shown");
  QTest::newRow("month and day padded") << QDate(2008, 1, 4) << QStringLiteral("2008/01/04");
  QTest::newRow("two-digit month and day") << QDate(2026, 12, 25) << QStringLiteral("2026/12/25");
  // The invalid QDate makes the picker return nothing, so the label must keep the date the test
  // put there.
  QTest::newRow("cancelled keeps the date") << QDate() << QStringLiteral("2001/02/03");
}

void tst_PluginPage::datePickerPadsMonthAndDay() {
  QFETCH(QDate, picked);
  QFETCH(QString, shown);
  page()->fixedDateLabel()->setText(QStringLiteral("2001/02/03"));
  // The date button sits in a group that is disabled until the preview is in use, and a disabled
  // button ignores the click.
  page()->useBox()->setChecked(true);
  pickers_.date = picked;
  QTest::mouseClick(page()->datePickerButton(), Qt::LeftButton);
  QCOMPARE(page()->fixedDateLabel()->text(), shown);
  // Picking a date fills the label but does not select the fixed date: option 0 stays checked.
  QVERIFY(page()->dateButton(0)->isChecked());
}

void tst_PluginPage::settingsRoundTrip() {
  page()->useBox()->setChecked(true);
  choose(minimalPath());
  page()->dateButton(2)->setChecked(true);
  page()->fixedDateLabel()->setText(QStringLiteral("2008/01/14"));
  // Setting a label's text sends no signal. Option 2 is already checked and checking it again
  // would send none either, so the way through option 1 makes the change that stores the label.
  page()->dateButton(1)->setChecked(true);
  page()->dateButton(2)->setChecked(true); // the label is taken with the next edit
  // A copy, because init() below replaces the options in model_.
  Options::TicketPreview saved = model_.ticketPreview;
  QVERIFY(saved.use);
  QCOMPARE(saved.pluginPath, minimalPath());
  QCOMPARE(saved.date, Options::TicketPreview::Date::Fixed);
  QCOMPARE(saved.fixedDate, QStringLiteral("2008/01/14"));

  // A fresh start restores the page from the settings, reloading the
  // plug-in.
  init();
  restore(saved);
  // Compares the whole record, so a field lost in writing or reading the file shows up here.
  QCOMPARE(model_.ticketPreview, saved);
  QCOMPARE(page()->pluginPathBox()->text(), saved.pluginPath);
  QCOMPARE(page()->fixedDateLabel()->text(), saved.fixedDate);
  QVERIFY(page()->dateButton(2)->isChecked());
  QVERIFY(page()->pluginGroup()->isVisible());
  QCOMPARE(page()->pluginPropertyList()->count(), 6);
  QCOMPARE(preview_->size(), QSize(120, 60));

  // Restoring a plug-in with companies offers them with none chosen.
  saved.pluginPath = standardPath();
  restore(saved);
  QCOMPARE(combo1_->count(), 2);
  QCOMPARE(combo1_->currentIndex(), -1);
  // Names appended to a list the user already chose from keep that choice.
  combo1_->setCurrentIndex(1);
  // A restore appends its names instead of replacing the list: two names become four, and index 1
  // still points to the user's choice.
  restore(saved);
  QCOMPARE(combo1_->count(), 4);
  QCOMPARE(combo1_->currentIndex(), 1);

  // A path that no longer loads leaves the lists empty, silently.
  saved.pluginPath = samplePath(QStringLiteral("gone.4SP"));
  // The path stays on the page although nothing was loaded from it. Unlike choosing a bad file by
  // hand, restoring one reports no message.
  restore(saved);
  QCOMPARE(page()->pluginPathBox()->text(), saved.pluginPath);
  QCOMPARE(page()->pluginPropertyList()->count(), 0);
  QVERIFY(page()->pluginNotesBox()->toPlainText().isEmpty());
  QVERIFY(messages_.messages.isEmpty());
}

void tst_PluginPage::boardUpdateReadsThePage_data() {
  using Date = Options::TicketPreview::Date;
  QTest::addColumn<int>("option");
  QTest::addColumn<int>("date");
  QTest::newRow("system date at each print") << 0 << int(Date::System);
  QTest::newRow("date kept from the route setting") << 1 << int(Date::KeptAtRouteSet);
  QTest::newRow("fixed date") << 2 << int(Date::Fixed);
  // Stands for no radio button checked, which must be stored as Unset and not as the first option.
  QTest::newRow("none chosen (restored so)") << -1 << int(Date::Unset);
}

void tst_PluginPage::boardUpdateReadsThePage() {
  QFETCH(int, option);
  QFETCH(int, date);
  choose(minimalPath());
  page()->fixedDateLabel()->setText(QStringLiteral("2008/01/14"));
  // A checked radio button in an exclusive group ignores setChecked(false), so the case without a
  // choice goes through the dialog's own setOption().
  if (option >= 0)
    page()->dateButton(option)->setChecked(true);
  else
    OptionsDialog::setOption(page()->dateButton(0), false);
  // A label tells nobody of its change: the next edit takes it.
  dialog_->storeControls();
  // A reference to the live options. The use flag is already true because choose() switches the
  // preview on.
  const Options::TicketPreview &o = model_.ticketPreview;
  QVERIFY(o.use);
  QCOMPARE(o.pluginPath, minimalPath());
  QCOMPARE(int(o.date), date);
  QCOMPARE(o.fixedDate, QStringLiteral("2008/01/14"));
  // The check box does announce its change, so the model follows at once, without another
  // storeControls().
  page()->useBox()->setChecked(false);
  QVERIFY(!model_.ticketPreview.use);
}

QTEST_MAIN(tst_PluginPage)
#include "tst_PluginPage.moc"
