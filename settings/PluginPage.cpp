#include "settings/PluginPage.h"

#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "panel/ControlPanel.h"
#include "panel/TicketPreview.h"
#include "settings/OptionsDialog.h"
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

int16_t checkState(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }
int16_t optionState(const QRadioButton *button) { return button->isChecked() ? -1 : 0; }

} // namespace

PluginPage::PluginPage(OptionsDialog &dialog) : dialog_(dialog) {
  build(dialog.Frame1(5));
  const QDate today = QDate::currentDate();
  label10_->setText(fixedDateText(today.year(), today.month(), today.day()));
  onUseSeiriPrevClick();
}

QComboBox *PluginPage::panelCombo1() const {
  ControlPanel *panel = dialog_.panel();
  return panel ? panel->Combo1() : nullptr;
}

void PluginPage::build(QGroupBox *page) {
  chkUseSeiriPrev_ = place(new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), page),
                           QRect(12, 20, 320, 20));
  QObject::connect(chkUseSeiriPrev_, &QCheckBox::toggled, page, [this] { onUseSeiriPrevClick(); });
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

void PluginPage::onUseSeiriPrevClick() {
  const bool on = chkUseSeiriPrev_->isChecked();
  for (QGroupBox *group : {frame10_, frame7_}) {
    group->setVisible(on);
    group->setEnabled(on);
  }
}

int32_t PluginPage::SetPlgin(const QString &path) {
  if (path.isEmpty())
    return 0;
  PlgInfo info;
  if (ZK4_GetPlgInfo(path, info) == 0)
    return 0;
  ZK4_SetPlgComment(path, txtPlginComment_);
  list1_->clear();
  list1_->addItems(info.propertyLines());
  if (ControlPanel *panel = dialog_.panel())
    panel->picSeirikenPrev()->resizePicture(info.PrevWidth, info.PrevHeight);
  if (info.CorpSwitch > 0 && panelCombo1())
    ZK4_SetCorpAddList(path, panelCombo1());
  return 2;
}

void PluginPage::onCommand1Click() {
  const QString path = dialog_.pickers().Zk3FileDlg(
      &dialog_, 0, {{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}},
      QString(), QStringLiteral("プラグインの選択"));
  if (path.isEmpty())
    return;
  if (QComboBox *companies = panelCombo1())
    companies->clear();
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
}

void PluginPage::onCommand7Click() {
  QDate date;
  if (!dialog_.pickers().Call_dlg111(&dialog_, date) || !date.isValid())
    return;
  label10_->setText(fixedDateText(date.year(), date.month(), date.day()));
}

QString PluginPage::fixedDateText(int year, int month, int day) {
  return QStringLiteral("%1/%2/%3")
      .arg(year)
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

void PluginPage::GetSeiriPrevInfo(SeiriPrevInfo &info) const {
  info.UseSeiriPrev = checkState(chkUseSeiriPrev_);
  info.SeiriPlgPath = txtSeiriPlgDir_->text();
  info.DateModeSystem = optionState(option4_[0]);
  info.DateModeRouteSet = optionState(option4_[1]);
  info.DateModeFixed = optionState(option4_[2]);
  info.FixedDate = label10_->text();
}

void PluginPage::SetSeiriPrevInfo(const SeiriPrevInfo &info) {
  chkUseSeiriPrev_->setChecked(info.UseSeiriPrev != 0);
  txtSeiriPlgDir_->setText(info.SeiriPlgPath);
  OptionsDialog::setOption(option4_[0], info.DateModeSystem != 0);
  OptionsDialog::setOption(option4_[1], info.DateModeRouteSet != 0);
  OptionsDialog::setOption(option4_[2], info.DateModeFixed != 0);
  // A record without a date (never saved) keeps today's.
  if (!info.FixedDate.isEmpty())
    label10_->setText(info.FixedDate);
  list1_->clear();
  txtPlginComment_->clear();
  SetPlgin(info.SeiriPlgPath);
}

} // namespace soratobi
