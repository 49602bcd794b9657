/*
 * Builds the fixed-size options window with its six pages and keeps the controls and the shared
 * Options model in step. An edit of a control runs storeControls, which copies the controls into
 * the model and then applies the enabling rules; showModel goes the other way, with showing_ set
 * so that half-filled controls are not copied back. The picker buttons only change controls, so
 * what they choose reaches the model by the same signals. The constructor depends on its order:
 * pages, lists, signal connections, then the first showModel. OK has nothing left to store and
 * only puts the model on the board.
 */
#include "settings/OptionsDialog.h"

#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/ButtonAccessible.h"
#include "common/ButtonGroupKeys.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "common/WindowsColor.h"
#include "common/WrapButton.h"
#include "options/OptionRules.h"
#include "settings/BoardOptions.h"
#include "settings/ColorButton.h"
#include "settings/Cp932Validator.h"
#include "settings/OptionsHost.h"
#include "settings/PluginPage.h"
#include "settings/SettingsFile.h"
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

// Packs a colour in the form that ColorButton values and the model's colours use; the palettes in
// this file take QColor instead.
constexpr uint32_t rgb(int r, int g, int b) { return WindowsColor::fromRgb(r, g, b); }

// Both caption arrays are indexed by page number, which is also the button's id in pageGroup_ and
// the index into pages_. A page moved in one place must be moved in all of them, and in the
// buildPage calls of the constructor.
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

// The text is UTF-8 and the geometry is relative to parent. A wrapped label is also aligned to the
// top, since QLabel centres its text vertically by default and a short text would float in a tall
// rectangle.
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
  // The label has already inherited the dialog's 9 points from buildWindow, so a note comes out at
  // 8. The subtraction needs a font sized in points: for one sized in pixels pointSizeF gives -1.
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() - 1);
  l->setFont(f);
  return l;
}

// Returns the widget with its own type, so that one expression can create it, place it and assign
// it to a member.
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

// Fills the list with 1 to last, so the index is one less than the number shown: with last = 40,
// index 0 reads "1" and index 39 reads "40". The model stores the index, not the number.
void fillNumbers(QComboBox *combo, int last) {
  QStringList numbers;
  numbers.reserve(last);
  for (int n = 1; n <= last; ++n)
    numbers.append(QString::number(n));
  combo->addItems(numbers);
  combo->setCurrentIndex(0);
}

} // namespace

// options and messages are kept by reference and must outlive the dialog. The window flags ask for
// a title bar without a close button, which goes with closeEvent refusing to close.
OptionsDialog::OptionsDialog(Options &options, MessageSink &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(options), messages_(messages) {
  buildWindow();
  buildPage1(pages_[0]);
  buildPage2(pages_[1]);
  buildPage3(pages_[2]);
  buildPage4(pages_[3]);
  buildPage5(pages_[4]);
  // Made before the findChildren calls below, so that the controls it adds to the window are
  // connected to storeControls like those of the other pages.
  ticketPreviewPage_ = std::make_unique<PluginPage>(*this);
  okButton_->raise();
  connectPickers();
  // The lists are filled while no control is connected to storeControls yet. Filling a combo box
  // changes its current index, and with the connections in place that would overwrite the caller's
  // options with the start values of the controls.
  fillLists();
  // Every edit of a control goes into the model at once.
  for (QLineEdit *box : findChildren<QLineEdit *>())
    connect(box, &QLineEdit::textChanged, this, &OptionsDialog::storeControls);
  for (QCheckBox *box : findChildren<QCheckBox *>())
    connect(box, &QCheckBox::toggled, this, &OptionsDialog::storeControls);
  // Switching between two grouped buttons emits toggled twice, once for the button that goes off
  // and once for the one that goes on. Each run of storeControls reads all controls afresh, so the
  // last run leaves the final state in the model.
  for (QRadioButton *button : findChildren<QRadioButton *>())
    connect(button, &QRadioButton::toggled, this, &OptionsDialog::storeControls);
  for (QComboBox *list : findChildren<QComboBox *>())
    connect(list, &QComboBox::currentIndexChanged, this, &OptionsDialog::storeControls);
  for (ColorButton *button : findChildren<ColorButton *>())
    connect(button, &ColorButton::valueChanged, this, &OptionsDialog::storeControls);
  // Replaces the start values given in the buildPage methods with those of the model.
  showModel();
  // Tab: the page button, the page's controls, then OK.
  QWidget *last = this;
  // The focus chain is a ring, so the widget whose successor is the dialog itself is the last one.
  // OK was created in buildWindow, before the controls of the pages, and would otherwise come
  // ahead of them.
  while (last->nextInFocusChain() != this)
    last = last->nextInFocusChain();
  setTabOrder(last, okButton_);
}

OptionsDialog::~OptionsDialog() = default;

// Makes the frame of the window: font, palette, the column of page buttons, the empty pages and
// OK. It has to run before the buildPage methods, which put their controls into pages_ and inherit
// the font set here.
void OptionsDialog::buildWindow() {
  setWindowTitle(QStringLiteral("オプション"));
  QFont f = font();
  f.setPointSize(9);
  setFont(f);
  setModal(true);
  // Every control is placed by fixed coordinates and no layout is used, so a window of another
  // size would only cut controls off or leave empty space.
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
    // The buttons stack without gaps: the sixth starts at 6 + 5 * 55 = 281 and ends at 336. They
    // span 4 to 87 across, which keeps them clear of the pages starting at 92.
    button->setGeometry(4, PageY + i * PageButtonHeight, PageButtonWidth, PageButtonHeight);
    // The id is the page number, and idClicked passes it straight to showPage.
    pageGroup_->addButton(button, i);
    pageButtons_[size_t(i)] = button;

    auto *page = new QGroupBox(QString::fromUtf8(pageCaptions[i]), this);
    page->setGeometry(PageX, PageY, PageWidth, PageHeight);
    page->setAutoFillBackground(true);
    pages_[size_t(i)] = page;
  }
  connect(pageGroup_, &QButtonGroup::idClicked, this, &OptionsDialog::showPage);
  // The column is one Tab stop; the arrow keys turn the pages.
  new ButtonGroupKeys(*pageGroup_, {Qt::Key_Up, Qt::Key_Left}, {Qt::Key_Down, Qt::Key_Right});

  // OK is a child of the dialog but lies over the pages: it covers 548 to 620 across and 312 to
  // 336 down, while a page reaches to 625 and 339. That is why showPage raises it after the page,
  // and why it must exist before showPage(0) below.
  okButton_ = place(new QPushButton(QStringLiteral("OK"), this),
                    QRect(ClientWidth - 84, ClientHeight - 34, 72, 24));
  showPage(0);
}

// Brings page i to the front; a number outside 0 to PageCount - 1 is ignored and leaves the
// present page as it is.
void OptionsDialog::showPage(int i) {
  if (i < 0 || i >= PageCount)
    return;
  currentPage_ = i;
  // Needed for calls that do not come from a click, such as the first one in buildWindow. The
  // exclusive group releases the previous button, and since setChecked does not emit idClicked,
  // this does not call showPage again.
  pageButtons_[size_t(i)]->setChecked(true);
  // The pages beneath are hidden, so that Tab and assistive technology
  // stay on the page in front.
  for (int j = 0; j < PageCount; ++j)
    pages_[size_t(j)]->setVisible(j == i);
  pages_[size_t(i)]->raise();
  okButton_->raise();
}

// Index 0 is the fare folder and 1 the announcement folder, in the boxes, the pickers and the
// openers alike; storeControls, showModel and openGtfsImport count on it.
void OptionsDialog::buildPage1(QGroupBox *page) {
  const char *const captions[2] = {"運賃データ(*.hy3)のあるフォルダー：",
                                   "放送用データ(*****Tp.csv)のあるフォルダー："};
  const char *const openCaptions[2] = {"上記運賃データの場所をエクスプローラで開く",
                                       "上記放送用データの場所をエクスプローラで開く"};
  for (int i = 0; i < 2; ++i) {
    // The two blocks start at 34 and 144. The second one ends with its button at 144 + 48 + 26 =
    // 218, above the import button at 250.
    const int y = 34 + i * 110;
    label(page, captions[i], QRect(16, y, 480, 18));
    folderBoxes_[size_t(i)] = place(new QLineEdit(page), QRect(16, y + 20, 450, 22));
    folderPickers_[size_t(i)] = ellipsisButton(page, QRect(470, y + 20, 30, 22));
    folderOpeners_[size_t(i)] = place(new QPushButton(QString::fromUtf8(openCaptions[i]), page),
                                      QRect(16, y + 48, 340, 26));
  }
  gtfsImportButton_ = place(new QPushButton(QStringLiteral("GTFS-JPから取り込む..."), page),
                            QRect(16, 250, 240, 26));
  connect(gtfsImportButton_, &QPushButton::clicked, this, &OptionsDialog::openGtfsImport);
}

void OptionsDialog::openGtfsImport() {
  // The import and its feed reader live in a module loaded at the first use.
  QDialog *dialog = gtfsImport_.create(*pickers_, messages_, folderBoxes_[0]->text(),
                                       folderBoxes_[1]->text(), this);
  // The loader has already told the user why there is no dialog, so nothing more is said here.
  if (!dialog)
    return;
  // open returns at once and nobody here keeps the pointer. Without this attribute each closed
  // import dialog would stay a child of the options window until that window is destroyed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// In the arrays of this page the index is the backlight mode: 0 for OFF, 1 for ON1, 2 for ON2. The
// same order is used for the arrays in the model's labels.
void OptionsDialog::buildPage2(QGroupBox *page) {
  showTicketNumbersBox_ = place(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), page),
                                QRect(12, 20, 320, 20));
  showTicketNumbersBox_->setChecked(true);

  // The controls for the ticket numbers sit in one frame so that applyRules can enable or disable
  // them together. The check box that the note refers to stays outside it and can always be
  // reached.
  ticketNumberGroup_ = place(new QGroupBox(page), QRect(10, 40, 513, 122));
  label(ticketNumberGroup_,
        "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。",
        QRect(8, 4, 497, 30), true);
  label(ticketNumberGroup_, "整理券番号のバックライトカラー(文字色)", QRect(8, 36, 300, 18));
  const char *const modes[3] = {"OFF：", "ON1：", "ON2："};
  for (int i = 0; i < 3; ++i) {
    label(ticketNumberGroup_, modes[i], QRect(8 + i * 110, 58, 40, 18));
    auto *button = place(new ColorButton(ticketNumberGroup_), QRect(48 + i * 110, 56, 50, 20));
    // The button shows no text of its own, so its accessible name is put together from the row and
    // the mode. chopped(1) drops the full-width colon: "OFF：" becomes "OFF". It has to follow
    // fromUtf8, because the colon is one QChar but three bytes in UTF-8.
    button->setAccessibleName(QStringLiteral("整理券番号のバックライトカラー(文字色) ") +
                              QString::fromUtf8(modes[i]).chopped(1));
    button->setValue(rgb(205, 209, 134));
    ticketNumberColorButtons_[size_t(i)] = button;
  }
  label(ticketNumberGroup_, "整理券番号表示設定", QRect(8, 84, 120, 18));
  numberingList_ = place(new QComboBox(ticketNumberGroup_), QRect(130, 82, 250, 22));
  padNumbersBox_ =
      place(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す"), ticketNumberGroup_),
            QRect(8, 102, 400, 18));

  panelPictureGroup_ = group(page, "本体パネル", QRect(10, 166, 513, 162));
  // The outer choice and the pair of each mode below get groups of their own, so choosing a
  // picture source for one mode does not clear the choice of another.
  auto *panelChoice = new QButtonGroup(this);
  automaticPicturesButton_ = place(
      new QRadioButton(QStringLiteral("内蔵しているパネルを自動で割り当てる"), panelPictureGroup_),
      QRect(8, 18, 270, 20));
  perModePicturesButton_ =
      place(new QRadioButton(QStringLiteral("個別に設定する"), panelPictureGroup_),
            QRect(290, 18, 200, 20));
  panelChoice->addButton(automaticPicturesButton_);
  panelChoice->addButton(perModePicturesButton_);

  // Per backlight mode: the frame, its "内蔵" and "ユーザーパネル" buttons.
  const char *const titles[3] = {"バックライトOFF時の画像：", "ON1の画像：", "ON2の画像："};
  for (int i = 0; i < 3; ++i) {
    // The frames start at 8, 176 and 344, and the last ends at 507 within the 513 of its parent.
    // applyRules shows them only while pictures are set per mode.
    QGroupBox *frame = group(panelPictureGroup_, titles[i], QRect(8 + i * 168, 40, 163, 64));
    modePictureGroups_[size_t(i)] = frame;
    auto *choice = new QButtonGroup(this);
    builtInPictureButtons_[size_t(i)] =
        place(new QRadioButton(QStringLiteral("内蔵"), frame), QRect(6, 18, 52, 18));
    userPictureButtons_[size_t(i)] =
        place(new QRadioButton(QStringLiteral("ユーザーパネル"), frame), QRect(58, 18, 102, 18));
    choice->addButton(builtInPictureButtons_[size_t(i)]);
    choice->addButton(userPictureButtons_[size_t(i)]);
    pictureFileBoxes_[size_t(i)] = place(new QLineEdit(frame), QRect(6, 38, 122, 20));
    pictureFilePickers_[size_t(i)] = ellipsisButton(frame, QRect(132, 38, 26, 20));
  }
  automaticPicturesButton_->setChecked(true);
  for (QRadioButton *b : builtInPictureButtons_)
    b->setChecked(true);

  // An empty yellow label behind the first 14 pixels of the note that follows. Both start at (8,
  // 106); the note is created later, so it is stacked above, and as it does not fill its own
  // background the yellow shows through.
  auto *strip = label(panelPictureGroup_, "", QRect(8, 106, 420, 14));
  strip->setAutoFillBackground(true);
  QPalette yellow = strip->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 0));
  strip->setPalette(yellow);
  note(panelPictureGroup_,
       "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部"
       "分"
       "（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーにな"
       "ります"
       "のでご注意ください。",
       QRect(8, 106, 420, 56));
}

// The indexes of this page are shared with storeControls, showModel and applyRules. Check boxes 0
// to 3 switch on the stop position, ticket number, route number and data column, and 4 counts
// stops from zero. Lists 0 to 3 choose the cell for each of these four, while list 4 chooses the
// column the data is taken from.
void OptionsDialog::buildPage3(QGroupBox *page) {
  QGroupBox *colours =
      group(page, "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）",
            QRect(10, 20, 513, 108));
  const char *const captions[3] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
  // In the order background, unlit, lit, which previewColours and the model's digit colours
  // follow.
  const uint32_t starts[3] = {rgb(128, 128, 128), rgb(150, 150, 150), rgb(248, 210, 114)};
  for (int i = 0; i < 3; ++i) {
    label(colours, captions[i], QRect(10, 24 + i * 26, 120, 18));
    auto *button = place(new ColorButton(colours), QRect(136, 22 + i * 26, 50, 20));
    button->setAccessibleName(QStringLiteral("デジタル部品の背景色と文字色 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    digitColorButtons_[size_t(i)] = button;
  }
  label(colours, "プレビュー", QRect(260, 22, 100, 18));
  previewDigit_ = new DigitCell(colours);
  previewDigit_->move(260, 42);

  QGroupBox *info = group(page, "情報用数字の設定", QRect(10, 134, 513, 194));
  for (int i = 0; i < 5; ++i) {
    auto *combo = new QComboBox(info);
    infoDigitLists_[size_t(i)] = combo;
  }
  const char *const rows[3] = {"停留所の順番（区間・個数）を、", "整理券番号を、", "系統番号を、"};
  const int widths[3] = {214, 110, 100};
  for (int i = 0; i < 3; ++i) {
    const int y = 20 + i * 26;
    infoDigitChecks_[size_t(i)] =
        place(new QCheckBox(QString::fromUtf8(rows[i]), info), QRect(8, y, widths[i], 20));
    // The check box width sets the rest of the row. For the first row, 214 puts the list at 224 to
    // 280 and the label at 284 to 400, just left of the "0から数える" box at 410.
    place(infoDigitLists_[size_t(i)], QRect(10 + widths[i], y - 1, 56, 22));
    label(info, "コマ目に表示する。", QRect(70 + widths[i], y + 1, 116, 18));
  }
  infoDigitChecks_[4] =
      place(new QCheckBox(QStringLiteral("0から数える"), info), QRect(410, 20, 100, 20));
  // Carries on the 26 pixel pitch of the rows above: 20 + 3 * 26 = 98.
  const int y = 98;
  infoDigitChecks_[3] = place(new QCheckBox(QStringLiteral("データの"), info), QRect(8, y, 78, 20));
  // This row uses its lists in reverse: list 4, the data column, comes first in the sentence, and
  // list 3, the cell, second.
  place(infoDigitLists_[4], QRect(88, y - 1, 60, 22));
  label(info, "列目の値を、", QRect(152, y + 1, 86, 18));
  place(infoDigitLists_[3], QRect(238, y - 1, 56, 22));
  label(info, "コマ目に表示する。", QRect(298, y + 1, 120, 18));
  label(info,
        "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、"
        "これら"
        "情報用数字は運賃の表示よりも優先されます。",
        QRect(8, 126, 440, 60), true);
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
    stopNameColorButtons_[size_t(i)] = button;
  }
  label(page, "フォントオプション：", QRect(20, 112, 120, 18));
  // The position of an entry is the fontMode stored in the model, so entries must not be
  // reordered.
  fontList_ = place(new QComboBox(page), QRect(140, 110, 320, 22));
  for (const char *item : {"ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝",
                           "漢字は明朝、それ以外はゴシック", "英数字はゴシック、それ以外は明朝"})
    fontList_->addItem(QString::fromUtf8(item));
  // Adding the first entry to an empty combo box selects it; -1 takes that back, so no font is
  // chosen until showModel sets one.
  fontList_->setCurrentIndex(-1);
  boldBox_ = place(new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), page),
                   QRect(20, 150, 400, 20));
}

// Sound slots are fixed numbers shared with storeControls and showModel: 0 for setting the route,
// 1 for reset, 3 for the sound before every announcement, 4 to 6 for the announcement flags 1 to
// 3, 7 for every step, 8 to 10 for the column values 1 to 3. Slot 2 gets no row on this page.
void OptionsDialog::buildPage5(QGroupBox *page) {
  // One row: a caption, the sound's text box and its "..." button.
  auto soundRow = [this](QWidget *parent, int i, const char *caption, int x, int y, int boxWidth) {
    label(parent, caption, QRect(x, y + 1, 140, 18));
    soundBoxes_[size_t(i)] = place(new QLineEdit(parent), QRect(x + 142, y, boxWidth, 20));
    soundPickers_[size_t(i)] = ellipsisButton(parent, QRect(x + 146 + boxWidth, y, 28, 20));
  };
  soundRow(page, 0, "系統設定時のサウンド：", 10, 20, 330);
  soundRow(page, 1, "リセット時のサウンド：", 10, 44, 330);

  // Index 1 is the stepping sounds and 0 the sounds before an announcement, for the tab buttons,
  // their ids and soundGroups_. Both frames take the same rectangle, so just one of them may be
  // visible at a time.
  auto *groups = new QButtonGroup(this);
  soundTabButtons_[1] =
      place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                         QStringLiteral("送り・戻し時のサウンド...")),
            QRect(10, 70, 200, 24));
  soundTabButtons_[0] = place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                                           QStringLiteral("放送前のサウンド...")),
                              QRect(214, 70, 200, 24));
  for (int i = 0; i < 2; ++i)
    groups->addButton(soundTabButtons_[size_t(i)], i);
  connect(groups, &QButtonGroup::idClicked, this, &OptionsDialog::showSoundTab);

  soundGroups_[1] = group(page, "送り・戻し時のサウンド", QRect(10, 98, 513, 232));
  soundGroups_[0] = group(
      page, "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。",
      QRect(10, 98, 513, 232));
  for (QGroupBox *f : soundGroups_)
    f->setAutoFillBackground(true);

  // Stepping sounds.
  QGroupBox *stepMode = group(soundGroups_[1], "再生方法", QRect(8, 16, 497, 52));
  stepWaitButton_ =
      place(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                             stepMode),
            QRect(8, 14, 480, 18));
  stepNoWaitButton_ = place(
      new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), stepMode),
      QRect(8, 32, 480, 18));
  stepNoWaitButton_->setChecked(true);
  stepAlwaysButton_ =
      place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), soundGroups_[1]),
            QRect(8, 72, 200, 20));
  soundBoxes_[7] = place(new QLineEdit(soundGroups_[1]), QRect(210, 72, 256, 20));
  soundPickers_[7] = ellipsisButton(soundGroups_[1], QRect(470, 72, 28, 20));
  stepByColumnButton_ =
      place(new WrapRadioButton(
                QStringLiteral(
                    "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴"
                    "らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
                soundGroups_[1]),
            QRect(8, 96, 497, 34));
  stepAlwaysButton_->setChecked(true);
  label(soundGroups_[1], "運賃データの", QRect(28, 135, 80, 18));
  stepColumnList_ = place(new QComboBox(soundGroups_[1]), QRect(110, 133, 60, 22));
  label(soundGroups_[1], "列目", QRect(174, 135, 30, 18));
  label(soundGroups_[1], "のデータが、", QRect(206, 135, 90, 18));
  const char *const cases[3] = {"「1」の場合", "「2」の場合", "「3」の場合"};
  // The sound for column value k + 1 goes to slot 8 + k, so the case "「2」の場合" is slot 9.
  for (int k = 0; k < 3; ++k)
    soundRow(soundGroups_[1], 8 + k, cases[k], 28, 158 + k * 24, 230);

  // Sounds before an announcement.
  QGroupBox *tapeMode = group(soundGroups_[0], "再生方法", QRect(8, 16, 497, 52));
  chimeWaitButton_ =
      place(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
                             tapeMode),
            QRect(8, 14, 480, 18));
  chimeNoWaitButton_ = place(
      new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), tapeMode),
      QRect(8, 32, 480, 18));
  chimeWaitButton_->setChecked(true);
  chimeAlwaysButton_ =
      place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), soundGroups_[0]),
            QRect(8, 72, 200, 20));
  soundBoxes_[3] = place(new QLineEdit(soundGroups_[0]), QRect(210, 72, 256, 20));
  soundPickers_[3] = ellipsisButton(soundGroups_[0], QRect(470, 72, 28, 20));
  chimeByFlagButton_ =
      place(new WrapRadioButton(
                QStringLiteral(
                    "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                    "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
                soundGroups_[0]),
            QRect(8, 96, 497, 34));
  chimeAlwaysButton_->setChecked(true);
  // Each pair is a group of its own: left to themselves, Qt's radio buttons
  // would be exclusive with every radio button under the same frame, those
  // in nested groups included.
  const std::array<std::array<QRadioButton *, 2>, 4> pairs{
      {{stepAlwaysButton_, stepByColumnButton_},
       {stepWaitButton_, stepNoWaitButton_},
       {chimeAlwaysButton_, chimeByFlagButton_},
       {chimeWaitButton_, chimeNoWaitButton_}}};
  // From here on group() gives the pair's own group, which setOption relies on when it has to
  // clear a button.
  for (const auto &pair : pairs) {
    auto *choice = new QButtonGroup(this);
    choice->addButton(pair[0]);
    choice->addButton(pair[1]);
  }
  // The sound for flag k + 1 goes to slot 4 + k, so the case "「3」の場合" is slot 6.
  for (int k = 0; k < 3; ++k)
    soundRow(soundGroups_[0], 4 + k, cases[k], 28, 134 + k * 24, 230);
  note(soundGroups_[0],
       "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了"
       "承ください。",
       QRect(8, 204, 420, 28));

  soundTabButtons_[1]->setChecked(true);
  // Called by hand because setChecked does not emit idClicked, and both frames would stay visible.
  showSoundTab(1);
}

// Gives the lists and the preview cell their contents. It needs pages 2, 3 and 5 built, since it
// writes to their controls.
void OptionsDialog::fillLists() {
  previewDigit_->setDegitSize(0);
  previewDigit_->setValue(QStringLiteral("123"));
  previewColours();
  // The first four lists choose a cell out of 40; list 4, like the list for the stepping sounds,
  // chooses one of 150 data columns.
  for (int i = 0; i < 4; ++i)
    fillNumbers(infoDigitLists_[size_t(i)], 40);
  fillNumbers(stepColumnList_, 150);
  fillNumbers(infoDigitLists_[4], 150);
  fillNumberingList();
}

// The position of an entry is the numberingScheme in the model, so the order of the prefixes is
// part of the stored settings.
void OptionsDialog::fillNumberingList() {
  static const char *const prefixes[12] = {
      "1,2,3...",           "0,1,2...",           "「なし」、1,2...",   "「なし」、2,3...",
      "「無券」、1,2...",   "「無券」、2,3...",   "「券なし」、1,2...", "「券なし」、2,3...",
      "「券無し」、1,2...", "「券無し」、2,3...", "(無地)、1,2...",     "(無地)、2,3...",
  };
  for (int i = 0; i < 12; ++i) {
    // The last number shown in the entry. Where a text comes first and counting starts at 1, the
    // range stops at 39; where it starts at 2, it stops at 40. Both then make 40 labels: the text
    // and 39 numbers. Entry 2 reads "「なし」、1,2... 39" and entry 3 "「なし」、2,3... 40"; entries 0 and 1
    // also end at 40.
    const int number = (i == 0 || i % 2 == 1) ? 40 : 39;
    QString item = QString::fromUtf8(prefixes[i]) + QLatin1Char(' ') + QString::number(number);
    if (i == 0)
      item += QStringLiteral(" （既定の表示）");
    numberingList_->addItem(item);
  }
  numberingList_->setCurrentIndex(0);
}

// Sets a radio button to either state, which setChecked alone cannot do: Qt does not let the
// checked button of an exclusive set be cleared. To clear it, exclusiveness is lifted from the
// group and from the button, and both get their earlier values back afterwards. Selecting needs
// none of this, as the group then releases the other button itself.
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
  // Without this the group would stay non-exclusive, and the next click could leave both buttons
  // of a pair checked.
  if (!selected) {
    button->setAutoExclusive(autoExclusive);
    if (g)
      g->setExclusive(exclusive);
  }
}

// Enables and shows controls by what the model says, not by what the controls say. It therefore
// has to run after the model is up to date, as it does at the end of storeControls and showModel.
void OptionsDialog::applyRules() {
  const Options &o = options_;
  ticketNumberGroup_->setEnabled(OptionRules::ticketNumberSettingsEnabled(o));
  const bool each = OptionRules::perModePicturesShown(o);
  for (QGroupBox *f : modePictureGroups_) {
    f->setVisible(each);
    f->setEnabled(each);
  }
  infoDigitLists_[0]->setEnabled(OptionRules::stopPositionEnabled(o));
  // Counting from zero only concerns the stop position, so this box follows the same rule as the
  // list for that cell.
  infoDigitChecks_[4]->setEnabled(OptionRules::stopPositionEnabled(o));
  infoDigitLists_[1]->setEnabled(OptionRules::ticketNumberCellEnabled(o));
  infoDigitLists_[2]->setEnabled(OptionRules::routeNumberCellEnabled(o));
  infoDigitLists_[3]->setEnabled(OptionRules::dataColumnEnabled(o));
  infoDigitLists_[4]->setEnabled(OptionRules::dataColumnEnabled(o));
  ticketPreviewPage_->applyRules(o);
}

// Shows sound frame i and hides the other, 1 - i; any number but 0 and 1 is ignored.
void OptionsDialog::showSoundTab(int i) {
  if (i < 0 || i > 1)
    return;
  soundGroups_[size_t(i)]->show();
  soundGroups_[size_t(i)]->raise();
  soundGroups_[size_t(1 - i)]->hide();
}

// A request of the window system to close the window is refused. The dialog still ends through
// accept in onOk.
void OptionsDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

// The model may have changed while the window was hidden, for instance by settings being restored,
// so the controls are filled again at every showing, before the base class handles the event.
void OptionsDialog::showEvent(QShowEvent *event) {
  showModel();
  QDialog::showEvent(event);
}

// Connects the buttons that open a chooser, and OK, and limits what the path boxes take. The
// handlers use pickers_ directly, so it has to be set before the user can press one of these
// buttons.
void OptionsDialog::connectPickers() {
  for (int i = 0; i < 2; ++i) {
    connect(folderPickers_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { onFolderPicker(i); });
    connect(folderOpeners_[size_t(i)], &QPushButton::clicked, this, [this, i] { openFolder(i); });
  }
  for (int i = 0; i < 3; ++i) {
    connect(pictureFilePickers_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { onPanelPicker(i); });
    connect(ticketNumberColorButtons_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { chooseColor(ticketNumberColorButtons_[size_t(i)]); });
    connect(digitColorButtons_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { onDigitColorButton(i); });
  }
  for (int i = 0; i < 2; ++i)
    connect(stopNameColorButtons_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { chooseColor(stopNameColorButtons_[size_t(i)]); });
  for (int i = 0; i < SoundCount; ++i) {
    // A slot without a row has no button, and the loop over the boxes further down has the same
    // test.
    if (QPushButton *b = soundPickers_[size_t(i)])
      connect(b, &QPushButton::clicked, this, [this, i] { onSoundPicker(i); });
  }
  connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::onOk);
  // Each box takes what its settings field holds: up to 65,535 bytes of
  // code page 932, as many characters at most (not the box's own 32,767).
  auto *validator = new Cp932Validator(this);
  // The validator holds back typed and pasted text only. QLineEdit::setText is not stopped by it,
  // which is why takePath tests a chosen path on its own.
  auto holdField = [validator](QLineEdit *box) {
    box->setValidator(validator);
    box->setMaxLength(SettingsFile::MaxStringBytes);
  };
  for (QLineEdit *box : folderBoxes_)
    holdField(box);
  for (QLineEdit *box : pictureFileBoxes_)
    holdField(box);
  for (QLineEdit *box : soundBoxes_)
    if (box)
      holdField(box);
}

QString OptionsDialog::askForFolder() {
  return pickers_->chooseFolder(this, QStringLiteral("フォルダーを選択してください"));
}

void OptionsDialog::onFolderPicker(int i) {
  // An empty path stands for a cancelled choice here and in the two file pickers below; the box
  // then keeps its text.
  const QString path = askForFolder();
  if (!path.isEmpty())
    takePath(folderBoxes_[size_t(i)], path);
}

void OptionsDialog::onSoundPicker(int i) {
  const QList<FileFilter> filter{{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                                 {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
  const QString path =
      pickers_->chooseFile(this, 0, filter, QString(), QStringLiteral("サウンドの選択"));
  if (!path.isEmpty())
    takePath(soundBoxes_[size_t(i)], path);
}

void OptionsDialog::onPanelPicker(int i) {
  const QList<FileFilter> filter{{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                                 {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                                 {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};
  const QString path =
      pickers_->chooseFile(this, 0, filter, QString(), QStringLiteral("パネル画像の選択"));
  if (!path.isEmpty())
    takePath(pictureFileBoxes_[size_t(i)], path);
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
  // Setting the text is enough: textChanged runs storeControls, which takes the path into the
  // model.
  box->setText(path);
}

// colour goes in as the present value and comes back as the chosen one. On a cancelled choice the
// button keeps its colour. The custom colours are those of the model, so they are saved along with
// the other settings.
void OptionsDialog::chooseColor(ColorButton *button) {
  uint32_t colour = button->value();
  if (pickers_->chooseColor(this, colour, options_.customColors))
    button->setValue(colour);
}

void OptionsDialog::onDigitColorButton(int i) {
  chooseColor(digitColorButtons_[size_t(i)]);
  previewColours();
}

// Reads the colour buttons rather than the model, so it already works in fillLists, before
// showModel has run, and can be called after a cancelled choice without changing anything.
void OptionsDialog::previewColours() {
  previewDigit_->setBackColor(digitColorButtons_[0]->value());
  previewDigit_->setBaseForeColor(digitColorButtons_[1]->value());
  previewDigit_->setDegitForeColor(digitColorButtons_[2]->value());
}

void OptionsDialog::openFolder(int i) {
  // Only an existing folder is handed to the desktop; a file is never opened
  // or run from here.
  const QString text = folderBoxes_[size_t(i)]->text();
  // A relative path would be looked up from the program's working directory, which has nothing to
  // do with what the user typed, so it is ignored like an empty one.
  if (text.isEmpty() || !QDir::isAbsolutePath(text))
    return;
  const QFileInfo info(text);
  if (!info.isDir())
    return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// The model already holds each edit, so nothing is collected here; the board is brought up to date
// before the dialog finishes.
void OptionsDialog::onOk() {
  showOnBoard();
  accept();
}

// -1 stands for no known mode while there is no host; IniIo passes the same value to BoardOptions.
int OptionsDialog::backlightMode() const { return host_ ? host_->backlightMode() : -1; }

void OptionsDialog::showOnBoard() {
  // Without a board the options are still in the model, and OK goes on to close the dialog.
  if (!board_)
    return;
  BoardOptions::apply(*board_, options_, backlightMode(), messages_);
  // The backlight again, with the panel picture of the new options.
  BoardOptions::applyBacklight(*board_, options_, backlightMode(), messages_);
}

namespace {

using Labels = Options::LabelsAndPanels;
using Sounds = Options::Sounds;

// The value of a group of option buttons: the value of its selected button,
// Unset when none is selected.
template <class E> E chosen(std::initializer_list<std::pair<const QRadioButton *, E>> buttons) {
  for (const auto &[button, value] : buttons)
    if (button->isChecked())
      return value;
  return E::Unset;
}

// The counterpart of chosen. Unset matches no button in the list, so the first loop clears them
// all and the second selects none; chosen then reads Unset again, and a choice that was never made
// survives showing and storing.
template <class E>
void choose(E value, std::initializer_list<std::pair<QRadioButton *, E>> buttons) {
  // The selected one last: clearing a button after it would clear the group.
  for (const auto &[button, v] : buttons)
    if (v != value)
      OptionsDialog::setOption(button, false);
  for (const auto &[button, v] : buttons)
    if (v == value)
      OptionsDialog::setOption(button, true);
}

} // namespace

// Copies the whole window into the model, whichever control was edited, so a new control needs a
// line here and one in showModel.
void OptionsDialog::storeControls() {
  // Without this test the first setText in showModel would come straight back here, and the
  // announcement box, still holding its old text, would overwrite the model's announcement folder
  // before showModel had read it.
  if (showing_)
    return;
  Options &o = options_;
  o.folders.fares = folderBoxes_[0]->text();
  o.folders.announcements = folderBoxes_[1]->text();

  Labels &l = o.labels;
  l.showTicketNumbers = showTicketNumbersBox_->isChecked();
  for (size_t i = 0; i < 3; ++i)
    l.ticketNumberColor[i] = ticketNumberColorButtons_[i]->value();
  // A combo box with nothing selected gives -1, which is stored as it is.
  l.numberingScheme = numberingList_->currentIndex();
  l.padOneDigitNumbers = padNumbersBox_->isChecked();
  l.placement = chosen<Labels::Placement>({{automaticPicturesButton_, Labels::Placement::Automatic},
                                           {perModePicturesButton_, Labels::Placement::PerMode}});
  for (size_t i = 0; i < 3; ++i) {
    l.picture[i] = chosen<Labels::Picture>({{builtInPictureButtons_[i], Labels::Picture::BuiltIn},
                                            {userPictureButtons_[i], Labels::Picture::UserFile}});
    l.pictureFile[i] = pictureFileBoxes_[i]->text();
  }

  Options::Digits &d = o.digits;
  d.backColor = digitColorButtons_[0]->value();
  d.unlitColor = digitColorButtons_[1]->value();
  d.litColor = digitColorButtons_[2]->value();
  d.showStopPosition = infoDigitChecks_[0]->isChecked();
  d.stopPositionCell = infoDigitLists_[0]->currentIndex();
  d.stopPositionFromZero = infoDigitChecks_[4]->isChecked();
  d.showTicketNumber = infoDigitChecks_[1]->isChecked();
  d.ticketNumberCell = infoDigitLists_[1]->currentIndex();
  d.showRouteNumber = infoDigitChecks_[2]->isChecked();
  d.routeNumberCell = infoDigitLists_[2]->currentIndex();
  d.showDataColumn = infoDigitChecks_[3]->isChecked();
  // The column comes from list 4 and its cell from list 3, as the row in buildPage3 is laid out;
  // showModel has the same crossing.
  d.dataColumn = infoDigitLists_[4]->currentIndex();
  d.dataColumnCell = infoDigitLists_[3]->currentIndex();

  Options::StopName &c = o.stopName;
  c.backColor = stopNameColorButtons_[0]->value();
  c.foreColor = stopNameColorButtons_[1]->value();
  c.fontMode = fontList_->currentIndex();
  c.bold = boldBox_->isChecked();

  Sounds &s = o.sounds;
  s.routeSet = soundBoxes_[0]->text();
  s.reset = soundBoxes_[1]->text();
  s.stepWhen = chosen<Sounds::When>(
      {{stepAlwaysButton_, Sounds::When::Always}, {stepByColumnButton_, Sounds::When::BySetting}});
  s.stepTiming = chosen<Sounds::Timing>(
      {{stepWaitButton_, Sounds::Timing::Wait}, {stepNoWaitButton_, Sounds::Timing::DoNotWait}});
  s.step = soundBoxes_[7]->text();
  s.stepColumn = stepColumnList_->currentIndex();
  // Slots 8 to 10 hold the sounds for the column values 1 to 3, so value 2 is stepByColumn[1] and
  // box 9.
  for (size_t i = 0; i < 3; ++i)
    s.stepByColumn[i] = soundBoxes_[8 + i]->text();
  s.chimeWhen = chosen<Sounds::When>(
      {{chimeAlwaysButton_, Sounds::When::Always}, {chimeByFlagButton_, Sounds::When::BySetting}});
  s.chimeTiming = chosen<Sounds::Timing>(
      {{chimeWaitButton_, Sounds::Timing::Wait}, {chimeNoWaitButton_, Sounds::Timing::DoNotWait}});
  s.chime = soundBoxes_[3]->text();
  for (size_t i = 0; i < 3; ++i)
    s.chimeByFlag[i] = soundBoxes_[4 + i]->text();

  ticketPreviewPage_->storeControls(o);
  // Runs last because the rules read the model just written, the part of the ticket preview page
  // included.
  applyRules();
}

// Fills the controls from the model. o refers to the live options, not to a copy, so nothing may
// write to them until the last control is set; showing_ sees to that.
void OptionsDialog::showModel() {
  showing_ = true;
  const Options &o = options_;
  folderBoxes_[0]->setText(o.folders.fares);
  folderBoxes_[1]->setText(o.folders.announcements);

  const Labels &l = o.labels;
  showTicketNumbersBox_->setChecked(l.showTicketNumbers);
  for (size_t i = 0; i < 3; ++i)
    ticketNumberColorButtons_[i]->setValue(l.ticketNumberColor[i]);
  // An index outside the list leaves the combo box with nothing selected; this holds for the other
  // lists set here too.
  numberingList_->setCurrentIndex(l.numberingScheme);
  padNumbersBox_->setChecked(l.padOneDigitNumbers);
  choose(l.placement, {{automaticPicturesButton_, Labels::Placement::Automatic},
                       {perModePicturesButton_, Labels::Placement::PerMode}});
  for (size_t i = 0; i < 3; ++i) {
    choose(l.picture[i], {{builtInPictureButtons_[i], Labels::Picture::BuiltIn},
                          {userPictureButtons_[i], Labels::Picture::UserFile}});
    pictureFileBoxes_[i]->setText(l.pictureFile[i]);
  }

  const Options::Digits &d = o.digits;
  digitColorButtons_[0]->setValue(d.backColor);
  digitColorButtons_[1]->setValue(d.unlitColor);
  digitColorButtons_[2]->setValue(d.litColor);
  infoDigitChecks_[0]->setChecked(d.showStopPosition);
  infoDigitLists_[0]->setCurrentIndex(d.stopPositionCell);
  infoDigitChecks_[4]->setChecked(d.stopPositionFromZero);
  infoDigitChecks_[1]->setChecked(d.showTicketNumber);
  infoDigitLists_[1]->setCurrentIndex(d.ticketNumberCell);
  infoDigitChecks_[2]->setChecked(d.showRouteNumber);
  infoDigitLists_[2]->setCurrentIndex(d.routeNumberCell);
  infoDigitChecks_[3]->setChecked(d.showDataColumn);
  infoDigitLists_[4]->setCurrentIndex(d.dataColumn);
  infoDigitLists_[3]->setCurrentIndex(d.dataColumnCell);
  // Setting the buttons from here does not pass through onDigitColorButton, so the preview cell
  // has to be refreshed separately.
  previewColours();

  const Options::StopName &c = o.stopName;
  stopNameColorButtons_[0]->setValue(c.backColor);
  stopNameColorButtons_[1]->setValue(c.foreColor);
  fontList_->setCurrentIndex(c.fontMode);
  boldBox_->setChecked(c.bold);

  const Sounds &s = o.sounds;
  soundBoxes_[0]->setText(s.routeSet);
  soundBoxes_[1]->setText(s.reset);
  choose(s.stepWhen, {{stepAlwaysButton_, Sounds::When::Always},
                      {stepByColumnButton_, Sounds::When::BySetting}});
  choose(s.stepTiming,
         {{stepWaitButton_, Sounds::Timing::Wait}, {stepNoWaitButton_, Sounds::Timing::DoNotWait}});
  soundBoxes_[7]->setText(s.step);
  stepColumnList_->setCurrentIndex(s.stepColumn);
  for (size_t i = 0; i < 3; ++i)
    soundBoxes_[8 + i]->setText(s.stepByColumn[i]);
  choose(s.chimeWhen, {{chimeAlwaysButton_, Sounds::When::Always},
                       {chimeByFlagButton_, Sounds::When::BySetting}});
  choose(s.chimeTiming, {{chimeWaitButton_, Sounds::Timing::Wait},
                         {chimeNoWaitButton_, Sounds::Timing::DoNotWait}});
  soundBoxes_[3]->setText(s.chime);
  // Slots 4 to 6, for the flag values 1 to 3, as storeControls reads them.
  for (size_t i = 0; i < 3; ++i)
    soundBoxes_[4 + i]->setText(s.chimeByFlag[i]);

  ticketPreviewPage_->showModel(o);
  // Controls and model agree again, so edits count from here on. While the flag was set
  // storeControls returned before reaching applyRules, hence the call below.
  showing_ = false;
  applyRules();
}

} // namespace soratobi
