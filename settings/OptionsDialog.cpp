#include "settings/OptionsDialog.h"

#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "common/WindowsColor.h"
#include "panel/ButtonAccessible.h"
#include "panel/ButtonGroupKeys.h"
#include "panel/ControlPanel.h"
#include "panel/WrapButton.h"
#include "settings/ColorButton.h"
#include "settings/Cp932Validator.h"
#include "settings/GtfsImportDialog.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFile.h"
#include "settings/TicketPreviewPage.h"
#include "settings/ToggleTabButton.h"
#include "settings/WrapRadioButton.h"
#include "stopname/StopNameDisplay.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace soratobi {

namespace {

// The client area of the 638 x 374 window (frame and caption bar excluded).
constexpr int ClientWidth = 632;
constexpr int ClientHeight = 346;
constexpr int PageWidth = 533;
constexpr int PageHeight = 333;
constexpr int PageX = 92;
constexpr int PageY = 6;
constexpr int PageButtonWidth = 83;
constexpr int PageButtonHeight = 55;

constexpr uint32_t rgb(int r, int g, int b) { return WindowsColor::fromRgb(r, g, b); }

const char *const pageButtonCaptions[OptionsDialog::PageCount] = {
    "運賃データと　放送用データ",
    "パネルと整理券番号表示",
    "デジタル部品と情報用数字",
    "停名の設定",
    "サウンド",
    "　　整理券　　　プレビュー",
};
const char *const pageCaptions[OptionsDialog::PageCount] = {
    "運賃データと放送用データ",
    "パネルと整理券番号表示",
    "デジタル部品と情報用数字",
    "停名の設定",
    "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
    "整理券プレビュー",
};

QLabel *label(QWidget *parent, const char *text, QRect geometry, bool wrap = false) {
  auto *l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(geometry);
  l->setWordWrap(wrap);
  if (wrap)
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// A wrapped note in the smaller face.
QLabel *note(QWidget *parent, const char *text, QRect geometry) {
  QLabel *l = label(parent, text, geometry, true);
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() - 1);
  l->setFont(f);
  return l;
}

template <class W> W *place(W *widget, QRect geometry) {
  widget->setGeometry(geometry);
  return widget;
}

QPushButton *ellipsisButton(QWidget *parent, QRect geometry) {
  return place(new QPushButton(QStringLiteral("..."), parent), geometry);
}

QGroupBox *group(QWidget *parent, const char *title, QRect geometry) {
  return place(new QGroupBox(QString::fromUtf8(title), parent), geometry);
}

void fillNumbers(QComboBox *combo, int last) {
  QStringList numbers;
  numbers.reserve(last);
  for (int n = 1; n <= last; ++n)
    numbers.append(QString::number(n));
  combo->addItems(numbers);
  combo->setCurrentIndex(0);
}

} // namespace

OptionsDialog::OptionsDialog(MessageSink &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      messages_(messages) {
  buildWindow();
  buildPage1(frame1_[0]);
  buildPage2(frame1_[1]);
  buildPage3(frame1_[2]);
  buildPage4(frame1_[3]);
  buildPage5(frame1_[4]);
  page6_ = std::make_unique<PluginPage>(*this);
  seiriPrevPage_ = page6_.get();
  command4_->raise();
  connectPickers();
  loadHandler();
  // Tab: the page button, the page's controls, then OK.
  QWidget *last = this;
  while (last->nextInFocusChain() != this)
    last = last->nextInFocusChain();
  setTabOrder(last, command4_);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::buildWindow() {
  setWindowTitle(QStringLiteral("オプション"));
  QFont f = font();
  f.setPointSize(9);
  setFont(f);
  setModal(true);
  setFixedSize(ClientWidth, ClientHeight);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  // Disabled captions in grey that still reads on the grey face.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  setPalette(p);
  setAutoFillBackground(true);

  pageGroup_ = new QButtonGroup(this);
  pageGroup_->setExclusive(true);
  for (int i = 0; i < PageCount; ++i) {
    auto *button = ButtonAccessible::actAsClick(new WrapButton(this),
                                                QString::fromUtf8(pageButtonCaptions[i]));
    button->setCheckable(true);
    button->setGeometry(4, PageY + i * PageButtonHeight, PageButtonWidth, PageButtonHeight);
    pageGroup_->addButton(button, i);
    option1_[size_t(i)] = button;

    auto *page = new QGroupBox(QString::fromUtf8(pageCaptions[i]), this);
    page->setGeometry(PageX, PageY, PageWidth, PageHeight);
    page->setAutoFillBackground(true);
    frame1_[size_t(i)] = page;
  }
  connect(pageGroup_, &QButtonGroup::idClicked, this, &OptionsDialog::showPage);
  // The column is one Tab stop; the arrow keys turn the pages.
  new ButtonGroupKeys(*pageGroup_, {Qt::Key_Up, Qt::Key_Left}, {Qt::Key_Down, Qt::Key_Right});

  command4_ = place(new QPushButton(QStringLiteral("OK"), this),
                    QRect(ClientWidth - 84, ClientHeight - 34, 72, 24));
  showPage(0);
}

void OptionsDialog::showPage(int i) {
  if (i < 0 || i >= PageCount)
    return;
  currentPage_ = i;
  option1_[size_t(i)]->setChecked(true);
  // The pages beneath are hidden, so that Tab and assistive technology
  // stay on the page in front.
  for (int j = 0; j < PageCount; ++j)
    frame1_[size_t(j)]->setVisible(j == i);
  frame1_[size_t(i)]->raise();
  command4_->raise();
}

void OptionsDialog::buildPage1(QGroupBox *page) {
  const char *const captions[2] = {"運賃データ(*.hy3)のあるフォルダー：",
                                   "放送用データ(*****Tp.csv)のあるフォルダー："};
  const char *const openCaptions[2] = {"上記運賃データの場所をエクスプローラで開く",
                                       "上記放送用データの場所をエクスプローラで開く"};
  for (int i = 0; i < 2; ++i) {
    const int y = 34 + i * 110;
    label(page, captions[i], QRect(16, y, 480, 18));
    text2_[size_t(i)] = place(new QLineEdit(page), QRect(16, y + 20, 450, 22));
    command3_[size_t(i)] = ellipsisButton(page, QRect(470, y + 20, 30, 22));
    command10_[size_t(i)] = place(new QPushButton(QString::fromUtf8(openCaptions[i]), page),
                                  QRect(16, y + 48, 340, 26));
  }
  cmdGtfsImport_ = place(new QPushButton(QStringLiteral("GTFS-JPから取り込む..."), page),
                         QRect(16, 250, 240, 26));
  connect(cmdGtfsImport_, &QPushButton::clicked, this, &OptionsDialog::openGtfsImport);
}

void OptionsDialog::openGtfsImport() {
  auto *dialog = new GtfsImportDialog(*pickers_, messages_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFolders(text2_[0]->text(), text2_[1]->text());
  dialog->open();
}

void OptionsDialog::buildPage2(QGroupBox *page) {
  check1_ = place(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), page),
                  QRect(12, 20, 320, 20));
  check1_->setChecked(true);

  frame3_ = place(new QGroupBox(page), QRect(10, 40, 513, 122));
  label(frame3_,
        "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。",
        QRect(8, 4, 497, 30), true);
  label(frame3_, "整理券番号のバックライトカラー(文字色)", QRect(8, 36, 300, 18));
  const char *const modes[3] = {"OFF：", "ON1：", "ON2："};
  for (int i = 0; i < 3; ++i) {
    label(frame3_, modes[i], QRect(8 + i * 110, 58, 40, 18));
    auto *button = place(new ColorButton(frame3_), QRect(48 + i * 110, 56, 50, 20));
    button->setAccessibleName(QStringLiteral("整理券番号のバックライトカラー(文字色) ") +
                              QString::fromUtf8(modes[i]).chopped(1));
    button->setValue(rgb(205, 209, 134));
    command5_[size_t(i)] = button;
  }
  label(frame3_, "整理券番号表示設定", QRect(8, 84, 120, 18));
  combo2_ = place(new QComboBox(frame3_), QRect(130, 82, 250, 22));
  check2_ = place(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す"), frame3_),
                  QRect(8, 102, 400, 18));
  connect(check1_, &QCheckBox::toggled, this, &OptionsDialog::onCheck1Click);

  frame4_ = group(page, "本体パネル", QRect(10, 166, 513, 162));
  auto *panelChoice = new QButtonGroup(this);
  option3_[0] =
      place(new QRadioButton(QStringLiteral("内蔵しているパネルを自動で割り当てる"), frame4_),
            QRect(8, 18, 270, 20));
  option3_[1] =
      place(new QRadioButton(QStringLiteral("個別に設定する"), frame4_), QRect(290, 18, 200, 20));
  panelChoice->addButton(option3_[0]);
  panelChoice->addButton(option3_[1]);

  // Per backlight mode: the frame, its "内蔵" and "ユーザーパネル" buttons.
  const char *const titles[3] = {"バックライトOFF時の画像：", "ON1の画像：", "ON2の画像："};
  const int builtIn[3] = {7, 3, 4};
  const int user[3] = {6, 2, 5};
  for (int i = 0; i < 3; ++i) {
    QGroupBox *frame = group(frame4_, titles[i], QRect(8 + i * 168, 40, 163, 64));
    frame6_[size_t(i)] = frame;
    auto *choice = new QButtonGroup(this);
    option3_[size_t(builtIn[i])] =
        place(new QRadioButton(QStringLiteral("内蔵"), frame), QRect(6, 18, 52, 18));
    option3_[size_t(user[i])] =
        place(new QRadioButton(QStringLiteral("ユーザーパネル"), frame), QRect(58, 18, 102, 18));
    choice->addButton(option3_[size_t(builtIn[i])]);
    choice->addButton(option3_[size_t(user[i])]);
    txtSelectPanel_[size_t(i)] = place(new QLineEdit(frame), QRect(6, 38, 122, 20));
    command6_[size_t(i)] = ellipsisButton(frame, QRect(132, 38, 26, 20));
  }
  for (int i : {0, 7, 3, 4})
    option3_[size_t(i)]->setChecked(true);
  for (QRadioButton *b : option3_)
    connect(b, &QRadioButton::toggled, this, &OptionsDialog::onOption3Click);

  auto *strip = label(frame4_, "", QRect(8, 106, 420, 14));
  strip->setAutoFillBackground(true);
  QPalette yellow = strip->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 0));
  strip->setPalette(yellow);
  note(frame4_,
       "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部"
       "分"
       "（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーにな"
       "ります"
       "のでご注意ください。",
       QRect(8, 106, 420, 56));
  onCheck1Click();
  onOption3Click();
}

void OptionsDialog::buildPage3(QGroupBox *page) {
  QGroupBox *colours =
      group(page, "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）",
            QRect(10, 20, 513, 108));
  const char *const captions[3] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
  const uint32_t starts[3] = {rgb(128, 128, 128), rgb(150, 150, 150), rgb(248, 210, 114)};
  for (int i = 0; i < 3; ++i) {
    label(colours, captions[i], QRect(10, 24 + i * 26, 120, 18));
    auto *button = place(new ColorButton(colours), QRect(136, 22 + i * 26, 50, 20));
    button->setAccessibleName(QStringLiteral("デジタル部品の背景色と文字色 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    command8_[size_t(i)] = button;
  }
  label(colours, "プレビュー", QRect(260, 22, 100, 18));
  m_Degit1_ = new DigitCell(colours);
  m_Degit1_->move(260, 42);

  QGroupBox *info = group(page, "情報用数字の設定", QRect(10, 134, 513, 194));
  for (int i = 0; i < 5; ++i) {
    auto *combo = new QComboBox(info);
    combo4_[size_t(i)] = combo;
  }
  const char *const rows[3] = {"停留所の順番（区間・個数）を、", "整理券番号を、", "系統番号を、"};
  const int widths[3] = {214, 110, 100};
  for (int i = 0; i < 3; ++i) {
    const int y = 20 + i * 26;
    check3_[size_t(i)] =
        place(new QCheckBox(QString::fromUtf8(rows[i]), info), QRect(8, y, widths[i], 20));
    place(combo4_[size_t(i)], QRect(10 + widths[i], y - 1, 56, 22));
    label(info, "コマ目に表示する。", QRect(70 + widths[i], y + 1, 116, 18));
  }
  check3_[4] = place(new QCheckBox(QStringLiteral("0から数える"), info), QRect(410, 20, 100, 20));
  const int y = 98;
  check3_[3] = place(new QCheckBox(QStringLiteral("データの"), info), QRect(8, y, 78, 20));
  place(combo4_[4], QRect(88, y - 1, 60, 22));
  label(info, "列目の値を、", QRect(152, y + 1, 86, 18));
  place(combo4_[3], QRect(238, y - 1, 56, 22));
  label(info, "コマ目に表示する。", QRect(298, y + 1, 120, 18));
  label(info,
        "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、"
        "これら"
        "情報用数字は運賃の表示よりも優先されます。",
        QRect(8, 126, 440, 60), true);
  for (QCheckBox *c : check3_)
    connect(c, &QCheckBox::toggled, this, &OptionsDialog::onCheck3Click);
  onCheck3Click();
}

void OptionsDialog::buildPage4(QGroupBox *page) {
  const char *const captions[2] = {"背景色：", "文字色："};
  const uint32_t starts[2] = {rgb(128, 128, 128), rgb(255, 255, 0)};
  for (int i = 0; i < 2; ++i) {
    label(page, captions[i], QRect(20, 42 + i * 30, 100, 18));
    auto *button = place(new ColorButton(page), QRect(130, 40 + i * 30, 50, 20));
    button->setAccessibleName(QStringLiteral("停名の設定 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    command9_[size_t(i)] = button;
  }
  label(page, "フォントオプション：", QRect(20, 112, 120, 18));
  combo3_ = place(new QComboBox(page), QRect(140, 110, 320, 22));
  for (const char *item : {"ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝",
                           "漢字は明朝、それ以外はゴシック", "英数字はゴシック、それ以外は明朝"})
    combo3_->addItem(QString::fromUtf8(item));
  combo3_->setCurrentIndex(-1);
  check4_ = place(new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), page),
                  QRect(20, 150, 400, 20));
}

void OptionsDialog::buildPage5(QGroupBox *page) {
  // One row: a caption, the sound's text box and its "..." button.
  auto soundRow = [this](QWidget *parent, int i, const char *caption, int x, int y, int boxWidth) {
    label(parent, caption, QRect(x, y + 1, 140, 18));
    txtSelectSound_[size_t(i)] = place(new QLineEdit(parent), QRect(x + 142, y, boxWidth, 20));
    cmdSelectSound_[size_t(i)] = ellipsisButton(parent, QRect(x + 146 + boxWidth, y, 28, 20));
  };
  soundRow(page, 0, "系統設定時のサウンド：", 10, 20, 330);
  soundRow(page, 1, "リセット時のサウンド：", 10, 44, 330);

  auto *groups = new QButtonGroup(this);
  option5_[1] = place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                                   QStringLiteral("送り・戻し時のサウンド...")),
                      QRect(10, 70, 200, 24));
  option5_[0] = place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                                   QStringLiteral("放送前のサウンド...")),
                      QRect(214, 70, 200, 24));
  for (int i = 0; i < 2; ++i)
    groups->addButton(option5_[size_t(i)], i);
  connect(groups, &QButtonGroup::idClicked, this, &OptionsDialog::onOption5Click);

  frame2_[1] = group(page, "送り・戻し時のサウンド", QRect(10, 98, 513, 232));
  frame2_[0] = group(
      page, "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。",
      QRect(10, 98, 513, 232));
  for (QGroupBox *f : frame2_)
    f->setAutoFillBackground(true);

  // Stepping sounds.
  QGroupBox *stepMode = group(frame2_[1], "再生方法", QRect(8, 16, 497, 52));
  option6_[0] =
      place(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                             stepMode),
            QRect(8, 14, 480, 18));
  option6_[1] = place(
      new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), stepMode),
      QRect(8, 32, 480, 18));
  option6_[1]->setChecked(true);
  option2_[0] = place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), frame2_[1]),
                      QRect(8, 72, 200, 20));
  txtSelectSound_[7] = place(new QLineEdit(frame2_[1]), QRect(210, 72, 256, 20));
  cmdSelectSound_[7] = ellipsisButton(frame2_[1], QRect(470, 72, 28, 20));
  option2_[1] =
      place(new WrapRadioButton(
                QStringLiteral(
                    "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴"
                    "らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
                frame2_[1]),
            QRect(8, 96, 497, 34));
  option2_[0]->setChecked(true);
  label(frame2_[1], "運賃データの", QRect(28, 135, 80, 18));
  combo1_ = place(new QComboBox(frame2_[1]), QRect(110, 133, 60, 22));
  label(frame2_[1], "列目", QRect(174, 135, 30, 18));
  label(frame2_[1], "のデータが、", QRect(206, 135, 90, 18));
  const char *const cases[3] = {"「1」の場合", "「2」の場合", "「3」の場合"};
  for (int k = 0; k < 3; ++k)
    soundRow(frame2_[1], 8 + k, cases[k], 28, 158 + k * 24, 230);

  // Sounds before an announcement.
  QGroupBox *tapeMode = group(frame2_[0], "再生方法", QRect(8, 16, 497, 52));
  option7_[0] =
      place(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
                             tapeMode),
            QRect(8, 14, 480, 18));
  option7_[1] = place(
      new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), tapeMode),
      QRect(8, 32, 480, 18));
  option7_[0]->setChecked(true);
  option2_[2] = place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), frame2_[0]),
                      QRect(8, 72, 200, 20));
  txtSelectSound_[3] = place(new QLineEdit(frame2_[0]), QRect(210, 72, 256, 20));
  cmdSelectSound_[3] = ellipsisButton(frame2_[0], QRect(470, 72, 28, 20));
  option2_[3] =
      place(new WrapRadioButton(
                QStringLiteral(
                    "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                    "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
                frame2_[0]),
            QRect(8, 96, 497, 34));
  option2_[2]->setChecked(true);
  // Each pair is a group of its own: left to themselves, Qt's radio buttons
  // would be exclusive with every radio button under the same frame, those
  // in nested groups included.
  const std::array<std::array<QRadioButton *, 2>, 4> pairs{{{option2_[0], option2_[1]},
                                                            {option6_[0], option6_[1]},
                                                            {option2_[2], option2_[3]},
                                                            {option7_[0], option7_[1]}}};
  for (const auto &pair : pairs) {
    auto *choice = new QButtonGroup(this);
    choice->addButton(pair[0]);
    choice->addButton(pair[1]);
  }
  for (int k = 0; k < 3; ++k)
    soundRow(frame2_[0], 4 + k, cases[k], 28, 134 + k * 24, 230);
  note(frame2_[0],
       "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了"
       "承ください。",
       QRect(8, 204, 420, 28));

  option5_[1]->setChecked(true);
  onOption5Click(1);
}

void OptionsDialog::loadHandler() {
  m_Degit1_->setDegitSize(0);
  m_Degit1_->setValue(QStringLiteral("123"));
  previewColours();
  for (int i = 0; i < 4; ++i)
    fillNumbers(combo4_[size_t(i)], 40);
  fillNumbers(combo1_, 150);
  fillNumbers(combo4_[4], 150);
  AddComboItem();
}

void OptionsDialog::AddComboItem() {
  static const char *const prefixes[12] = {
      "1,2,3...",           "0,1,2...",           "「なし」、1,2...",   "「なし」、2,3...",
      "「無券」、1,2...",   "「無券」、2,3...",   "「券なし」、1,2...", "「券なし」、2,3...",
      "「券無し」、1,2...", "「券無し」、2,3...", "(無地)、1,2...",     "(無地)、2,3...",
  };
  for (int i = 0; i < 12; ++i) {
    const int number = (i == 0 || i % 2 == 1) ? 40 : 39;
    QString item = QString::fromUtf8(prefixes[i]) + QLatin1Char(' ') + QString::number(number);
    if (i == 0)
      item += QStringLiteral(" （既定の表示）");
    combo2_->addItem(item);
  }
  combo2_->setCurrentIndex(0);
}

void OptionsDialog::setOption(QRadioButton *button, bool selected) {
  if (button->isChecked() == selected)
    return;
  QButtonGroup *g = button->group();
  const bool exclusive = g ? g->exclusive() : false;
  const bool autoExclusive = button->autoExclusive();
  if (!selected) {
    // An exclusive group refuses to clear its checked button.
    if (g)
      g->setExclusive(false);
    button->setAutoExclusive(false);
  }
  button->setChecked(selected);
  if (!selected) {
    button->setAutoExclusive(autoExclusive);
    if (g)
      g->setExclusive(exclusive);
  }
}

void OptionsDialog::onCheck1Click() { frame3_->setEnabled(check1_->isChecked()); }

void OptionsDialog::onOption3Click() {
  const bool each = !option3_[0]->isChecked();
  for (QGroupBox *f : frame6_) {
    f->setVisible(each);
    f->setEnabled(each);
  }
}

void OptionsDialog::onCheck3Click() {
  combo4_[0]->setEnabled(check3_[0]->isChecked());
  check3_[4]->setEnabled(check3_[0]->isChecked());
  combo4_[1]->setEnabled(check3_[1]->isChecked());
  combo4_[2]->setEnabled(check3_[2]->isChecked());
  combo4_[3]->setEnabled(check3_[3]->isChecked());
  combo4_[4]->setEnabled(check3_[3]->isChecked());
}

void OptionsDialog::onOption5Click(int i) {
  if (i < 0 || i > 1)
    return;
  frame2_[size_t(i)]->show();
  frame2_[size_t(i)]->raise();
  frame2_[size_t(1 - i)]->hide();
}

void OptionsDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void OptionsDialog::connectPickers() {
  for (int i = 0; i < 2; ++i) {
    connect(command3_[size_t(i)], &QPushButton::clicked, this, [this, i] { onFolderPicker(i); });
    connect(command10_[size_t(i)], &QPushButton::clicked, this, [this, i] { openFolder(i); });
  }
  for (int i = 0; i < 3; ++i) {
    connect(command6_[size_t(i)], &QPushButton::clicked, this, [this, i] { onPanelPicker(i); });
    connect(command5_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { GetBtnColor(command5_[size_t(i)]); });
    connect(command8_[size_t(i)], &QPushButton::clicked, this, [this, i] { onCommand8Click(i); });
  }
  for (int i = 0; i < 2; ++i)
    connect(command9_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { GetBtnColor(command9_[size_t(i)]); });
  for (int i = 0; i < SoundCount; ++i) {
    if (QPushButton *b = cmdSelectSound_[size_t(i)])
      connect(b, &QPushButton::clicked, this, [this, i] { onSoundPicker(i); });
  }
  connect(command4_, &QPushButton::clicked, this, &OptionsDialog::onOk);
  // Each box takes what its settings field holds: up to 65,535 bytes of
  // code page 932, as many characters at most (not the box's own 32,767).
  auto *validator = new Cp932Validator(this);
  auto holdField = [validator](QLineEdit *box) {
    box->setValidator(validator);
    box->setMaxLength(SettingsFile::MaxStringBytes);
  };
  for (QLineEdit *box : text2_)
    holdField(box);
  for (QLineEdit *box : txtSelectPanel_)
    holdField(box);
  for (QLineEdit *box : txtSelectSound_)
    if (box)
      holdField(box);
}

QString OptionsDialog::GetPathString() {
  return pickers_->Zk3FolderDlg(this, QStringLiteral("フォルダーを選択してください"));
}

void OptionsDialog::onFolderPicker(int i) {
  const QString path = GetPathString();
  if (!path.isEmpty())
    takePath(text2_[size_t(i)], path);
}

void OptionsDialog::onSoundPicker(int i) {
  const QList<FileFilter> filter{{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                                 {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
  const QString path =
      pickers_->Zk3FileDlg(this, 0, filter, QString(), QStringLiteral("サウンドの選択"));
  if (!path.isEmpty())
    takePath(txtSelectSound_[size_t(i)], path);
}

void OptionsDialog::onPanelPicker(int i) {
  const QList<FileFilter> filter{{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                                 {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                                 {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};
  const QString path =
      pickers_->Zk3FileDlg(this, 0, filter, QString(), QStringLiteral("パネル画像の選択"));
  if (!path.isEmpty())
    takePath(txtSelectPanel_[size_t(i)], path);
}

void OptionsDialog::takePath(QLineEdit *box, const QString &path) {
  // The settings file keeps paths in code page 932; one it cannot hold
  // would come back broken at the next start.
  if (!Cp932::canEncode(path)) {
    Message m;
    m.title = QStringLiteral("ソラトビRod4");
    m.text = QStringLiteral(
                 "選択した場所の名前には、設定ファイルに保存できない文字が含まれています。\r\n") +
             path;
    m.icon = Message::Icon::Warning;
    messages_.show(m);
    return;
  }
  box->setText(path);
}

void OptionsDialog::GetBtnColor(ColorButton *button) {
  uint32_t colour = button->value();
  if (pickers_->Zk3ChooseColor(this, colour, *customColors_))
    button->setValue(colour);
}

void OptionsDialog::onCommand8Click(int i) {
  GetBtnColor(command8_[size_t(i)]);
  previewColours();
}

void OptionsDialog::previewColours() {
  m_Degit1_->setBackColor(command8_[0]->value());
  m_Degit1_->setBaseForeColor(command8_[1]->value());
  m_Degit1_->setDegitForeColor(command8_[2]->value());
}

void OptionsDialog::openFolder(int i) {
  // Only an existing folder is handed to the desktop; a file is never opened
  // or run from here.
  const QString text = text2_[size_t(i)]->text();
  if (text.isEmpty() || !QDir::isAbsolutePath(text))
    return;
  const QFileInfo info(text);
  if (!info.isDir())
    return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void OptionsDialog::onOk() {
  SetProp();
  accept();
}

void OptionsDialog::reapplyBacklight() {
  const int mode = backlightMode();
  if (mode >= 0)
    panel_->Option4_Click(mode);
}

namespace {

int16_t checkState(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }
int16_t optionState(const QRadioButton *button) { return button->isChecked() ? -1 : 0; }
int16_t listIndex(const QComboBox *combo) { return int16_t(combo->currentIndex()); }
int32_t colour(const ColorButton *button) { return int32_t(button->value()); }

} // namespace

int OptionsDialog::backlightMode() const {
  if (!panel_)
    return -1;
  if (panel_->Option4(0)->isChecked())
    return 0;
  if (panel_->Option4(1)->isChecked())
    return 1;
  return 2;
}

void OptionsDialog::SetProp() {
  if (!board_)
    return;
  BoardWindow &board = *board_;
  // Ticket-number labels shown or hidden.
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.lblSeiriNum(i)->setVisible(check1_->isChecked());
  // Their captions by numbering scheme.
  BoardSetup::setTicketNumberCaptions(board, messages_, int16_t(combo2_->currentIndex()),
                                      checkState(check2_));
  // Their colour: black unless a backlight button is chosen.
  uint32_t labelColour = 0;
  if (panel_) {
    for (int i = 0; i < 3; ++i)
      if (panel_->Option4(i)->isChecked())
        labelColour = command5_[size_t(i)]->value();
  }
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.lblSeiriNum(i)->setTextColor(labelColour);
  // Fare cells and clock cells.
  auto paint = [this](DigitCell *cell) {
    cell->setBackColor(command8_[0]->value());
    cell->setBaseForeColor(command8_[1]->value());
    cell->setDegitForeColor(command8_[2]->value());
  };
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    paint(board.Degit(i));
  paint(board.TimeDegit(0));
  paint(board.TimeDegit(1));
  // Stop-name display.
  StopNameDisplay *chimei = board.ChimeiCtl();
  chimei->setBackColor(command9_[0]->value());
  chimei->setForeColor(command9_[1]->value());
  chimei->setFontMode(int16_t(combo3_->currentIndex()));
  chimei->setFontBold(check4_->isChecked());
  // The backlight again, with the panel picture of the new options.
  reapplyBacklight();
}

void OptionsDialog::GetOptionInfo(OptionInfo &info) const {
  info.dataDir.FareDir = text2_[0]->text();
  info.dataDir.TapeDir = text2_[1]->text();

  PanelInfo &p = info.panel;
  p.UseSeiriNum = checkState(check1_);
  p.SeiriNumColorOff = colour(command5_[0]);
  p.SeiriNumColorOn1 = colour(command5_[1]);
  p.SeiriNumColorOn2 = colour(command5_[2]);
  p.NumberingScheme = listIndex(combo2_);
  p.SeiriNumZeroPad = checkState(check2_);
  p.PanelAuto = optionState(option3_[0]);
  p.PanelEach = optionState(option3_[1]);
  p.PanelOffBuiltIn = optionState(option3_[7]);
  p.PanelOffUser = optionState(option3_[6]);
  p.PanelOn1BuiltIn = optionState(option3_[3]);
  p.PanelOn1User = optionState(option3_[2]);
  p.PanelOn2BuiltIn = optionState(option3_[4]);
  p.PanelOn2User = optionState(option3_[5]);
  p.PanelOffFile = txtSelectPanel_[0]->text();
  p.PanelOn1File = txtSelectPanel_[1]->text();
  p.PanelOn2File = txtSelectPanel_[2]->text();

  DegitColorInfo &d = info.degitColor;
  d.BackColor = colour(command8_[0]);
  d.BaseForeColor = colour(command8_[1]);
  d.DegitForeColor = colour(command8_[2]);
  d.ShowStopPos = checkState(check3_[0]);
  d.StopPosCell = listIndex(combo4_[0]);
  d.StopPosFromZero = checkState(check3_[4]);
  d.ShowTicketNo = checkState(check3_[1]);
  d.TicketNoCell = listIndex(combo4_[1]);
  d.ShowRouteNo = checkState(check3_[2]);
  d.RouteNoCell = listIndex(combo4_[2]);
  d.ShowDataColumn = checkState(check3_[3]);
  d.DataColumn = listIndex(combo4_[4]);
  d.DataColumnCell = listIndex(combo4_[3]);

  ChimeiInfo &c = info.chimei;
  c.BackColor = colour(command9_[0]);
  c.ForeColor = colour(command9_[1]);
  c.FontMode = listIndex(combo3_);
  c.FontBold = checkState(check4_);

  SoundInfo &s = info.sound;
  s.RouteSetSound = txtSelectSound_[0]->text();
  s.ResetSound = txtSelectSound_[1]->text();
  s.StepSoundAlways = optionState(option2_[0]);
  s.StepSoundByColumn = optionState(option2_[1]);
  s.StepSoundSync = optionState(option6_[0]);
  s.StepSoundAsync = optionState(option6_[1]);
  s.StepSound = txtSelectSound_[7]->text();
  s.StepSoundColumn = listIndex(combo1_);
  s.StepSound1 = txtSelectSound_[8]->text();
  s.StepSound2 = txtSelectSound_[9]->text();
  s.StepSound3 = txtSelectSound_[10]->text();
  s.TapeSoundAlways = optionState(option2_[2]);
  s.TapeSoundByFlag = optionState(option2_[3]);
  s.TapeSoundSync = optionState(option7_[0]);
  s.TapeSoundAsync = optionState(option7_[1]);
  s.TapeSound = txtSelectSound_[3]->text();
  s.TapeSound1 = txtSelectSound_[4]->text();
  s.TapeSound2 = txtSelectSound_[5]->text();
  s.TapeSound3 = txtSelectSound_[6]->text();

  info.seiriPrev = seiriPrevInfo_;
  if (seiriPrevPage_)
    seiriPrevPage_->GetSeiriPrevInfo(info.seiriPrev);
}

namespace {

// Restores stored values into controls in order; the first value a control
// cannot take stops every later step.
class Restorer {
public:
  void text(QLineEdit *box, const QString &value) {
    if (!failed())
      box->setText(value);
  }
  void check(QCheckBox *box, int16_t value, const char *name) {
    if (checkValue(value, name))
      box->setChecked(value == 1);
  }
  // A check box state is 0 or 1; anything else is refused.
  bool checkValue(int16_t value, const char *name) {
    if (failed())
      return false;
    if (value != 0 && value != 1)
      error = SettingsError::invalidValue(QString::fromLatin1(name));
    return !failed();
  }
  void option(QRadioButton *button, int16_t value) {
    if (!failed())
      OptionsDialog::setOption(button, value != 0);
  }
  void list(QComboBox *combo, int16_t value, const char *name) {
    if (failed())
      return;
    if (value < -1 || value >= combo->count()) {
      error = SettingsError::invalidValue(QString::fromLatin1(name));
      return;
    }
    combo->setCurrentIndex(value);
  }
  void colour(ColorButton *button, int32_t value) {
    if (!failed())
      button->setValue(uint32_t(value));
  }
  bool failed() const { return error.has_value(); }

  std::optional<SettingsError> error;
};

} // namespace

std::optional<SettingsError> OptionsDialog::SetOptionInfo(const OptionInfo &info) {
  Restorer r;
  // Folders, ticket numbers, panel images.
  r.text(text2_[0], info.dataDir.FareDir);
  r.text(text2_[1], info.dataDir.TapeDir);
  const PanelInfo &p = info.panel;
  r.check(check1_, p.UseSeiriNum, "Check1");
  r.colour(command5_[0], p.SeiriNumColorOff);
  r.colour(command5_[1], p.SeiriNumColorOn1);
  r.colour(command5_[2], p.SeiriNumColorOn2);
  r.list(combo2_, p.NumberingScheme, "Combo2");
  r.check(check2_, p.SeiriNumZeroPad, "Check2");
  r.option(option3_[0], p.PanelAuto);
  r.option(option3_[1], p.PanelEach);
  r.option(option3_[7], p.PanelOffBuiltIn);
  r.option(option3_[6], p.PanelOffUser);
  r.option(option3_[3], p.PanelOn1BuiltIn);
  r.option(option3_[2], p.PanelOn1User);
  r.option(option3_[4], p.PanelOn2BuiltIn);
  r.option(option3_[5], p.PanelOn2User);
  r.text(txtSelectPanel_[0], p.PanelOffFile);
  r.text(txtSelectPanel_[1], p.PanelOn1File);
  r.text(txtSelectPanel_[2], p.PanelOn2File);
  if (r.failed())
    return r.error;
  // The panel's backlight with the restored panel settings.
  reapplyBacklight();

  // Digit colours and information digits.
  const DegitColorInfo &d = info.degitColor;
  r.colour(command8_[0], d.BackColor);
  r.colour(command8_[1], d.BaseForeColor);
  r.colour(command8_[2], d.DegitForeColor);
  r.check(check3_[0], d.ShowStopPos, "Check3(0)");
  r.list(combo4_[0], d.StopPosCell, "Combo4(0)");
  r.check(check3_[4], d.StopPosFromZero, "Check3(4)");
  r.check(check3_[1], d.ShowTicketNo, "Check3(1)");
  r.list(combo4_[1], d.TicketNoCell, "Combo4(1)");
  r.check(check3_[2], d.ShowRouteNo, "Check3(2)");
  r.list(combo4_[2], d.RouteNoCell, "Combo4(2)");
  r.check(check3_[3], d.ShowDataColumn, "Check3(3)");
  r.list(combo4_[4], d.DataColumn, "Combo4(4)");
  r.list(combo4_[3], d.DataColumnCell, "Combo4(3)");
  if (r.failed())
    return r.error;
  previewColours();

  // Stop-name display.
  const ChimeiInfo &c = info.chimei;
  r.colour(command9_[0], c.BackColor);
  r.colour(command9_[1], c.ForeColor);
  r.list(combo3_, c.FontMode, "Combo3");
  r.check(check4_, c.FontBold, "Check4");

  // Sounds.
  const SoundInfo &s = info.sound;
  r.text(txtSelectSound_[0], s.RouteSetSound);
  r.text(txtSelectSound_[1], s.ResetSound);
  r.option(option6_[0], s.StepSoundSync);
  r.option(option6_[1], s.StepSoundAsync);
  r.option(option2_[0], s.StepSoundAlways);
  r.option(option2_[1], s.StepSoundByColumn);
  r.text(txtSelectSound_[7], s.StepSound);
  r.list(combo1_, s.StepSoundColumn, "Combo1");
  r.text(txtSelectSound_[8], s.StepSound1);
  r.text(txtSelectSound_[9], s.StepSound2);
  r.text(txtSelectSound_[10], s.StepSound3);
  r.option(option7_[0], s.TapeSoundSync);
  r.option(option7_[1], s.TapeSoundAsync);
  r.option(option2_[2], s.TapeSoundAlways);
  r.option(option2_[3], s.TapeSoundByFlag);
  r.text(txtSelectSound_[3], s.TapeSound);
  r.text(txtSelectSound_[4], s.TapeSound1);
  r.text(txtSelectSound_[5], s.TapeSound2);
  r.text(txtSelectSound_[6], s.TapeSound3);
  if (r.failed())
    return r.error;

  // The ticket preview page, which ends with loading the plug-in.
  if (!r.checkValue(info.seiriPrev.UseSeiriPrev, "chkUseSeiriPrev"))
    return r.error;
  seiriPrevInfo_ = info.seiriPrev;
  if (seiriPrevPage_)
    seiriPrevPage_->SetSeiriPrevInfo(info.seiriPrev);
  return std::nullopt;
}

} // namespace soratobi
