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

template <class W> W *place(W *widget, QRect geometry) {
  widget->setGeometry(geometry);
  return widget;
}

QLabel *label(QWidget *parent, const QString &text, QRect geometry) {
  auto *l = place(new QLabel(text, parent), geometry);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// The clear button's cross, drawn (the symbol face with its cross glyph is
// a Windows font).
QIcon crossIcon() {
  QPixmap pixmap(10, 10);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(1.5, 1.5), QPointF(8.5, 8.5));
  p.drawLine(QPointF(8.5, 1.5), QPointF(1.5, 8.5));
  return QIcon(pixmap);
}

} // namespace

PluginPage::PluginPage(OptionsDialog &dialog) : dialog_(dialog) { build(dialog.Frame1(5)); }

void PluginPage::build(QGroupBox *page) {
  chkUseSeiriPrev_ = place(new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), page),
                           QRect(12, 20, 320, 20));
  buildPluginGroup(page);
  buildDateGroup(page);
}

void PluginPage::buildPluginGroup(QGroupBox *page) {
  frame10_ =
      place(new QGroupBox(QStringLiteral("整理券プラグイン設定"), page), QRect(10, 42, 513, 170));
  label(frame10_,
        QStringLiteral(
            "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
        QRect(10, 18, 495, 18));
  txtSeiriPlgDir_ = place(new QLineEdit(frame10_), QRect(10, 38, 440, 22));
  // The whole settings field, not the box's own 32,767 characters.
  txtSeiriPlgDir_->setMaxLength(SettingsFile::MaxStringBytes);
  command1_ = place(new QPushButton(QStringLiteral("..."), frame10_), QRect(454, 38, 26, 22));
  command11_ = place(new QPushButton(frame10_), QRect(483, 40, 20, 18));
  command11_->setIcon(crossIcon());
  command11_->setIconSize(QSize(10, 10));
  label(frame10_, QStringLiteral("上記プラグインのプロパティ："), QRect(10, 66, 240, 16));
  list1_ = place(new QListWidget(frame10_), QRect(10, 84, 240, 78));
  label(frame10_, QStringLiteral("上記プラグインの特記事項："), QRect(260, 66, 240, 16));
  txtPlginComment_ = place(new QPlainTextEdit(frame10_), QRect(260, 84, 244, 78));
  txtPlginComment_->setReadOnly(true);
  txtPlginComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = txtPlginComment_->palette();
  grey.setColor(QPalette::Base, QColor(192, 192, 192));
  txtPlginComment_->setPalette(grey);

  QObject::connect(command1_, &QPushButton::clicked, page, [this] { onCommand1Click(); });
  QObject::connect(command11_, &QPushButton::clicked, page, [this] { onCommand11Click(); });
}

void PluginPage::buildDateGroup(QGroupBox *page) {
  frame7_ = place(
      new QGroupBox(
          QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
          page),
      QRect(10, 216, 513, 112));
  option4_[0] =
      place(new QRadioButton(
                QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
                frame7_),
            QRect(10, 18, 495, 20));
  option4_[1] =
      place(new QRadioButton(QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
                             frame7_),
            QRect(10, 38, 495, 20));
  auto *note = label(frame7_,
                     QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統"
                                    "設定するまで整理券の日付変更を行いません。"),
                     QRect(30, 58, 470, 28));
  QFont small = note->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  note->setFont(small);
  option4_[2] =
      place(new QRadioButton(QStringLiteral("右記の日付に固定"), frame7_), QRect(10, 86, 150, 20));
  label10_ = place(new QLabel(frame7_), QRect(164, 86, 100, 20));
  label10_->setTextFormat(Qt::PlainText); // the settings file's text, shown as it stands
  label10_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label10_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  command7_ =
      place(new QPushButton(QStringLiteral("日付選択..."), frame7_), QRect(272, 84, 96, 24));

  auto *group = new QButtonGroup(frame7_);
  for (int i = 0; i < 3; ++i)
    group->addButton(option4_[size_t(i)], i);
  option4_[0]->setChecked(true);
  QObject::connect(command7_, &QPushButton::clicked, page, [this] { onCommand7Click(); });
}

void PluginPage::applyRules(const Options &options) {
  const bool on = OptionRules::ticketPreviewSettingsEnabled(options);
  for (QGroupBox *group : {frame10_, frame7_}) {
    group->setVisible(on);
    group->setEnabled(on);
  }
}

bool PluginPage::describePlugin(const QString &path, PlgInfo &info) {
  if (path.isEmpty() || ZK4_GetPlgInfo(path, info) == 0)
    return false;
  ZK4_SetPlgComment(path, txtPlginComment_);
  list1_->clear();
  list1_->addItems(info.propertyLines());
  describedPath_ = path;
  return true;
}

int32_t PluginPage::SetPlgin(const QString &path) {
  PlgInfo info;
  if (!describePlugin(path, info))
    return 0;
  if (OptionsHost *host = dialog_.host())
    host->ticketPluginLoaded(path, info);
  return 2;
}

void PluginPage::onCommand1Click() {
  const QString path = dialog_.pickers().Zk3FileDlg(
      &dialog_, 0, {{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}},
      QString(), QStringLiteral("プラグインの選択"));
  if (path.isEmpty())
    return;
  if (OptionsHost *host = dialog_.host())
    host->clearTicketCompanies();
  if (SetPlgin(path) != 0) {
    txtSeiriPlgDir_->setText(path);
    return;
  }
  Message message;
  message.title = QStringLiteral("プラグインロードエラー");
  message.text = QStringLiteral("指定したファイルはプラグインでないか、内容が不正です");
  message.icon = Message::Icon::Critical;
  dialog_.messages().show(message);
}

void PluginPage::onCommand11Click() {
  txtSeiriPlgDir_->clear();
  list1_->clear();
  txtPlginComment_->clear();
  describedPath_.clear();
}

void PluginPage::onCommand7Click() {
  QDate date;
  if (!dialog_.pickers().Call_dlg111(&dialog_, date) || !date.isValid())
    return;
  label10_->setText(fixedDateText(date.year(), date.month(), date.day()));
  // A label tells nobody of its change.
  dialog_.storeControls();
}

QString PluginPage::fixedDateText(int year, int month, int day) {
  return Options::fixedDateText(year, month, day);
}

void PluginPage::storeControls(Options &options) const {
  Options::TicketPreview &p = options.ticketPreview;
  using Date = Options::TicketPreview::Date;
  p.use = chkUseSeiriPrev_->isChecked();
  p.pluginPath = txtSeiriPlgDir_->text();
  p.date = option4_[2]->isChecked()   ? Date::Fixed
           : option4_[1]->isChecked() ? Date::KeptAtRouteSet
           : option4_[0]->isChecked() ? Date::System
                                      : Date::Unset;
  p.fixedDate = label10_->text();
}

void PluginPage::showModel(const Options &options) {
  const Options::TicketPreview &p = options.ticketPreview;
  using Date = Options::TicketPreview::Date;
  chkUseSeiriPrev_->setChecked(p.use);
  txtSeiriPlgDir_->setText(p.pluginPath);
  const Date dates[3] = {Date::System, Date::KeptAtRouteSet, Date::Fixed};
  for (int i = 0; i < 3; ++i)
    if (dates[i] != p.date)
      OptionsDialog::setOption(option4_[size_t(i)], false);
  for (int i = 0; i < 3; ++i)
    if (dates[i] == p.date)
      OptionsDialog::setOption(option4_[size_t(i)], true);
  label10_->setText(p.fixedDate);
  if (p.pluginPath != describedPath_) {
    list1_->clear();
    txtPlginComment_->clear();
    describedPath_.clear();
    PlgInfo info;
    describePlugin(p.pluginPath, info);
  }
}

} // namespace soratobi
