/*
 * Builds the ticket preview page in the dialog's frame and keeps the shown plug-in description in
 * step with the plug-in path. An edit of a bound control runs the dialog's storeControls through
 * the base class; the date label reports no change, so chooseDate calls edited itself. A picked
 * plug-in goes through choosePlugin, loadPlugin and describePlugin and is announced to the host,
 * while a path from the model goes through showModel and describePlugin without that announcement.
 * describedPath_ holds the path that the property list and notes belong to.
 */
#include "settings/PluginPage.h"

#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "options/OptionRules.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsHost.h"
#include "settings/SettingsFile.h"
#include "ticket/TicketPluginApi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace soratobi {

namespace {

// The page has no layout, so the rectangle is final and must leave room for the wrapped lines. Top
// alignment starts the text at the rectangle's upper edge; a QLabel otherwise centres it
// vertically.
QLabel *wrappedLabel(QWidget *parent, const QString &text, QRect geometry) {
  auto *l = new QLabel(text, parent);
  l->setGeometry(geometry);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// The clear button's cross, drawn (the symbol face with its cross glyph is
// a Windows font).
QIcon crossIcon() {
  QPixmap pixmap(10, 10);
  // A new QPixmap has undefined contents, so it is filled before anything is drawn on it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
  // The ends are inset by 1.5 to leave room for the round caps: the pen reaches 0.8 beyond each
  // end, so the strokes span about 0.7 to 9.3 of the 10 pixels.
  p.drawLine(QPointF(1.5, 1.5), QPointF(8.5, 8.5));
  p.drawLine(QPointF(8.5, 1.5), QPointF(1.5, 8.5));
  return QIcon(pixmap);
}

} // namespace

// The dialog must already have its page frames here and must outlive the page, which keeps
// references to it. The handler captures the parameter because the base class is constructed
// before dialog_.
PluginPage::PluginPage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(5), [&dialog] { dialog.storeControls(); }), dialog_(dialog) {
  build(frame());
}

void PluginPage::build(QGroupBox *page) {
  // The check box is a child of the page itself, not of a group that applyRules hides, so the
  // preview can be switched on again.
  useBox_ = place(new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), page),
                  QRect(12, 20, 320, 20));
  bindCheck(
      useBox_, [](auto &o) -> auto & { return o.ticketPreview.use; });
  buildPluginGroup(page);
  buildDateGroup(page);
}

void PluginPage::buildPluginGroup(QGroupBox *page) {
  pluginGroup_ =
      place(new QGroupBox(QStringLiteral("整理券プラグイン設定"), page), QRect(10, 42, 513, 170));
  wrappedLabel(
      pluginGroup_,
      QStringLiteral(
          "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
      QRect(10, 18, 495, 18));
  pluginPathBox_ = place(new QLineEdit(pluginGroup_), QRect(10, 38, 440, 22));
  // The whole settings field, not the box's own 32,767 characters.
  pluginPathBox_->setMaxLength(SettingsFile::MaxStringBytes);
  nameControl(pluginPathBox_, QStringLiteral("整理券プラグイン"), "pluginPathBox");
  bindText(
      pluginPathBox_, [](auto &o) -> auto & { return o.ticketPreview.pluginPath; });
  pluginPickerButton_ =
      place(new QPushButton(QStringLiteral("..."), pluginGroup_), QRect(454, 38, 26, 22));
  clearPluginButton_ = place(new QPushButton(pluginGroup_), QRect(483, 40, 20, 18));
  clearPluginButton_->setIcon(crossIcon());
  clearPluginButton_->setIconSize(QSize(10, 10));
  wrappedLabel(pluginGroup_, QStringLiteral("上記プラグインのプロパティ："),
               QRect(10, 66, 240, 16));
  pluginPropertyList_ = place(new QListWidget(pluginGroup_), QRect(10, 84, 240, 78));
  wrappedLabel(pluginGroup_, QStringLiteral("上記プラグインの特記事項："), QRect(260, 66, 240, 16));
  pluginNotesBox_ = place(new QPlainTextEdit(pluginGroup_), QRect(260, 84, 244, 78));
  pluginNotesBox_->setReadOnly(true);
  pluginNotesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = pluginNotesBox_->palette();
  grey.setColor(QPalette::Base, QColor(192, 192, 192));
  pluginNotesBox_->setPalette(grey);

  // The frame is the context object, so the connection ends with the frame; the lambda still uses
  // this page, which has to exist as long as the buttons can be clicked.
  QObject::connect(pluginPickerButton_, &QPushButton::clicked, page, [this] { choosePlugin(); });
  QObject::connect(clearPluginButton_, &QPushButton::clicked, page, [this] { clearPlugin(); });
}

void PluginPage::buildDateGroup(QGroupBox *page) {
  dateGroup_ = place(
      new QGroupBox(
          QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
          page),
      QRect(10, 216, 513, 112));
  dateButtons_[0] =
      place(new QRadioButton(
                QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
                dateGroup_),
            QRect(10, 18, 495, 20));
  dateButtons_[1] =
      place(new QRadioButton(QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
                             dateGroup_),
            QRect(10, 38, 495, 20));
  auto *note =
      wrappedLabel(dateGroup_,
                   QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統"
                                  "設定するまで整理券の日付変更を行いません。"),
                   QRect(30, 58, 470, 28));
  QFont small = note->font();
  // Relative to the label's own font: 10 points become 8.5.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  note->setFont(small);
  dateButtons_[2] = place(new QRadioButton(QStringLiteral("右記の日付に固定"), dateGroup_),
                          QRect(10, 86, 150, 20));
  fixedDateLabel_ = place(new QLabel(dateGroup_), QRect(164, 86, 100, 20));
  fixedDateLabel_->setTextFormat(Qt::PlainText); // the settings file's text, shown as it stands
  fixedDateLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  fixedDateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  datePickerButton_ =
      place(new QPushButton(QStringLiteral("日付選択..."), dateGroup_), QRect(272, 84, 96, 24));

  auto *group = new QButtonGroup(dateGroup_);
  for (int i = 0; i < 3; ++i)
    group->addButton(dateButtons_[size_t(i)], i);
  // Selected before bindChoice connects the buttons, so this start value is not reported as an
  // edit.
  dateButtons_[0]->setChecked(true);
  using Date = Options::TicketPreview::Date;
  // A stored Unset matches none of the three, so showing it clears them all, the start selection
  // included. A click that moves the choice toggles two buttons and therefore runs the edit
  // handler twice.
  bindChoice([](auto &o) -> auto & { return o.ticketPreview.date; },
             {{dateButtons_[0], Date::System},
              {dateButtons_[1], Date::KeptAtRouteSet},
              {dateButtons_[2], Date::Fixed}});
  bindText(
      fixedDateLabel_, [](auto &o) -> auto & { return o.ticketPreview.fixedDate; });
  QObject::connect(datePickerButton_, &QPushButton::clicked, page, [this] { chooseDate(); });
}

void PluginPage::applyRules(const Options &options) {
  const bool on = OptionRules::ticketPreviewSettingsEnabled(options);
  for (QGroupBox *group : {pluginGroup_, dateGroup_}) {
    group->setVisible(on);
    group->setEnabled(on);
  }
}

// Returns false before touching a control, so after a failure the page still shows the previous
// description and describedPath_ still fits it. A caller that wants it gone must clear it first,
// as showModel does.
bool PluginPage::describePlugin(const QString &path, PlgInfo &info) {
  if (path.isEmpty() || ZK4_GetPlgInfo(path, info) == 0)
    return false;
  ZK4_SetPlgComment(path, pluginNotesBox_);
  pluginPropertyList_->clear();
  pluginPropertyList_->addItems(info.propertyLines());
  describedPath_ = path;
  return true;
}

int32_t PluginPage::loadPlugin(const QString &path) {
  PlgInfo info;
  if (!describePlugin(path, info))
    return 0;
  // Without a host the page is still filled and the load still counts as done.
  if (OptionsHost *host = dialog_.host())
    host->ticketPluginLoaded(path, info);
  return 2;
}

void PluginPage::choosePlugin() {
  const QString path = dialog_.pickers().chooseFile(
      &dialog_, 0, {{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}},
      QString(), QStringLiteral("プラグインの選択"));
  // No file chosen: return before the host's company list is cleared.
  if (path.isEmpty())
    return;
  // Cleared ahead of loadPlugin, through which the host takes the new plug-in's names; clearing
  // afterwards would remove them.
  if (OptionsHost *host = dialog_.host())
    host->clearTicketCompanies();
  if (loadPlugin(path) != 0) {
    // Set after the load, when describedPath_ already equals path, so a showModel that follows
    // this edit does not describe the plug-in a second time.
    pluginPathBox_->setText(path);
    return;
  }
  Message message;
  message.title = QStringLiteral("プラグインロードエラー");
  message.text = QStringLiteral("指定したファイルはプラグインでないか、内容が不正です");
  message.icon = Message::Icon::Critical;
  dialog_.messages().show(message);
}

void PluginPage::clearPlugin() {
  pluginPathBox_->clear();
  pluginPropertyList_->clear();
  pluginNotesBox_->clear();
  // If the old path stayed here, a model that brings the same path back would look already
  // described, and the emptied list and notes would stay empty.
  describedPath_.clear();
}

void PluginPage::chooseDate() {
  const std::optional<QDate> date = dialog_.pickers().chooseDate(&dialog_, QDate());
  // Without a valid date the label keeps its text and no edit is reported. A chosen date changes
  // the label but does not select the fixed date button.
  if (!date || !date->isValid())
    return;
  fixedDateLabel_->setText(fixedDateText(date->year(), date->month(), date->day()));
  // A label tells nobody of its change.
  edited();
}

QString PluginPage::fixedDateText(int year, int month, int day) {
  return Options::fixedDateText(year, month, day);
}

void PluginPage::showModel(const Options &options) {
  OptionsPage::showModel(options);
  const Options::TicketPreview &p = options.ticketPreview;
  // An unchanged path skips the plug-in calls. A path that could not be described leaves
  // describedPath_ empty, so it is tried again at the next showModel.
  if (p.pluginPath != describedPath_) {
    pluginPropertyList_->clear();
    pluginNotesBox_->clear();
    describedPath_.clear();
    PlgInfo info;
    describePlugin(p.pluginPath, info);
  }
}

} // namespace soratobi
