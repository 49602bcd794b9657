#include "settings/OptionsDialog.h"

#include "common/ButtonAccessible.h"
#include "common/ButtonGroupKeys.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "common/WrapButton.h"
#include "settings/BoardOptions.h"
#include "settings/ColorButton.h"
#include "settings/DigitsPage.h"
#include "settings/FoldersPage.h"
#include "settings/LabelsPage.h"
#include "settings/OptionsHost.h"
#include "settings/PluginPage.h"
#include "settings/SoundsPage.h"
#include "settings/StopNamePage.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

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

} // namespace

OptionsDialog::OptionsDialog(Options &options, MessageSink &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(options), messages_(messages) {
  buildWindow();
  // Each page builds its controls in its frame, in page order.
  auto add = [this](auto page) {
    auto *typed = page.get();
    pageObjects_.push_back(std::move(page));
    return typed;
  };
  foldersPage_ = add(std::make_unique<FoldersPage>(*this));
  labelsPage_ = add(std::make_unique<LabelsPage>(*this));
  digitsPage_ = add(std::make_unique<DigitsPage>(*this));
  stopNamePage_ = add(std::make_unique<StopNamePage>(*this));
  soundsPage_ = add(std::make_unique<SoundsPage>(*this));
  ticketPreviewPage_ = add(std::make_unique<PluginPage>(*this));
  okButton_->raise();
  connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::onOk);
  showModel();
  // Tab: the page button, the page's controls, then OK.
  QWidget *last = this;
  while (last->nextInFocusChain() != this)
    last = last->nextInFocusChain();
  setTabOrder(last, okButton_);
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
    pageButtons_[size_t(i)] = button;

    auto *page = new QGroupBox(QString::fromUtf8(pageCaptions[i]), this);
    page->setGeometry(PageX, PageY, PageWidth, PageHeight);
    page->setAutoFillBackground(true);
    pages_[size_t(i)] = page;
  }
  connect(pageGroup_, &QButtonGroup::idClicked, this, &OptionsDialog::showPage);
  // The column is one Tab stop; the arrow keys turn the pages.
  new ButtonGroupKeys(*pageGroup_, {Qt::Key_Up, Qt::Key_Left}, {Qt::Key_Down, Qt::Key_Right});

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setGeometry(ClientWidth - 84, ClientHeight - 34, 72, 24);
  showPage(0);
}

void OptionsDialog::showPage(int i) {
  if (i < 0 || i >= PageCount)
    return;
  currentPage_ = i;
  pageButtons_[size_t(i)]->setChecked(true);
  // The pages beneath are hidden, so that Tab and assistive technology
  // stay on the page in front.
  for (int j = 0; j < PageCount; ++j)
    pages_[size_t(j)]->setVisible(j == i);
  pages_[size_t(i)]->raise();
  okButton_->raise();
}

QLineEdit *OptionsDialog::folderBox(int i) const { return foldersPage_->folderBox(i); }
QPushButton *OptionsDialog::folderPickerButton(int i) const {
  return foldersPage_->folderPickerButton(i);
}
QPushButton *OptionsDialog::openFolderButton(int i) const {
  return foldersPage_->openFolderButton(i);
}
QPushButton *OptionsDialog::gtfsImportButton() const { return foldersPage_->gtfsImportButton(); }
void OptionsDialog::openGtfsImport() { foldersPage_->openGtfsImport(); }
void OptionsDialog::openFolder(int i) { foldersPage_->openFolder(i); }

QCheckBox *OptionsDialog::showTicketNumbersBox() const {
  return labelsPage_->showTicketNumbersBox();
}
QGroupBox *OptionsDialog::ticketNumberGroup() const { return labelsPage_->ticketNumberGroup(); }
ColorButton *OptionsDialog::ticketNumberColorButton(int mode) const {
  return labelsPage_->ticketNumberColorButton(mode);
}
QComboBox *OptionsDialog::numberingList() const { return labelsPage_->numberingList(); }
QCheckBox *OptionsDialog::padNumbersBox() const { return labelsPage_->padNumbersBox(); }
QGroupBox *OptionsDialog::panelPictureGroup() const { return labelsPage_->panelPictureGroup(); }
QRadioButton *OptionsDialog::automaticPicturesButton() const {
  return labelsPage_->automaticPicturesButton();
}
QRadioButton *OptionsDialog::perModePicturesButton() const {
  return labelsPage_->perModePicturesButton();
}
QGroupBox *OptionsDialog::modePictureGroup(int mode) const {
  return labelsPage_->modePictureGroup(mode);
}
QRadioButton *OptionsDialog::builtInPictureButton(int mode) const {
  return labelsPage_->builtInPictureButton(mode);
}
QRadioButton *OptionsDialog::userPictureButton(int mode) const {
  return labelsPage_->userPictureButton(mode);
}
QLineEdit *OptionsDialog::pictureFileBox(int mode) const {
  return labelsPage_->pictureFileBox(mode);
}
QPushButton *OptionsDialog::pictureFilePickerButton(int mode) const {
  return labelsPage_->pictureFilePickerButton(mode);
}
void OptionsDialog::fillNumberingList() { labelsPage_->fillNumberingList(); }

ColorButton *OptionsDialog::digitColorButton(int i) const { return digitsPage_->colorButton(i); }
DigitCell *OptionsDialog::previewDigit() const { return digitsPage_->previewDigit(); }
QCheckBox *OptionsDialog::infoDigitCheck(int i) const {
  const DigitsPage &p = *digitsPage_;
  const std::array<QCheckBox *, 5> checks{p.stopPositionBox(), p.ticketNumberBox(),
                                          p.routeNumberBox(), p.dataColumnBox(), p.fromZeroBox()};
  return checks.at(size_t(i));
}
QComboBox *OptionsDialog::infoDigitList(int i) const {
  const DigitsPage &p = *digitsPage_;
  const std::array<QComboBox *, 5> lists{p.stopPositionCellList(), p.ticketNumberCellList(),
                                         p.routeNumberCellList(), p.dataColumnCellList(),
                                         p.dataColumnList()};
  return lists.at(size_t(i));
}

ColorButton *OptionsDialog::stopNameColorButton(int i) const {
  return stopNamePage_->colorButton(i);
}
QComboBox *OptionsDialog::fontList() const { return stopNamePage_->fontList(); }
QCheckBox *OptionsDialog::boldBox() const { return stopNamePage_->boldBox(); }

namespace {

// The sound rows by the numbers of soundBox(i); 2 is none.
SoundsPage::SoundRow soundRow(const SoundsPage &p, int i) {
  switch (i) {
  case 0: return p.routeSet();
  case 1: return p.reset();
  case 3: return p.chime();
  case 4:
  case 5:
  case 6: return p.chimeByFlag(i - 4);
  case 7: return p.step();
  case 8:
  case 9:
  case 10: return p.stepByColumn(i - 8);
  default: return {};
  }
}

} // namespace

QLineEdit *OptionsDialog::soundBox(int i) const { return soundRow(*soundsPage_, i).box; }
QPushButton *OptionsDialog::soundPickerButton(int i) const {
  return soundRow(*soundsPage_, i).picker;
}
QRadioButton *OptionsDialog::soundTabButton(int i) const { return soundsPage_->tabButton(i); }
QGroupBox *OptionsDialog::soundGroup(int i) const { return soundsPage_->tabGroup(i); }
QRadioButton *OptionsDialog::stepAlwaysButton() const { return soundsPage_->stepAlwaysButton(); }
QRadioButton *OptionsDialog::stepByColumnButton() const {
  return soundsPage_->stepByColumnButton();
}
QRadioButton *OptionsDialog::stepWaitButton() const { return soundsPage_->stepWaitButton(); }
QRadioButton *OptionsDialog::stepNoWaitButton() const { return soundsPage_->stepNoWaitButton(); }
QComboBox *OptionsDialog::stepColumnList() const { return soundsPage_->stepColumnList(); }
QRadioButton *OptionsDialog::chimeAlwaysButton() const { return soundsPage_->chimeAlwaysButton(); }
QRadioButton *OptionsDialog::chimeByFlagButton() const { return soundsPage_->chimeByFlagButton(); }
QRadioButton *OptionsDialog::chimeWaitButton() const { return soundsPage_->chimeWaitButton(); }
QRadioButton *OptionsDialog::chimeNoWaitButton() const { return soundsPage_->chimeNoWaitButton(); }

void OptionsDialog::setOption(QRadioButton *button, bool selected) {
  OptionsPage::setOption(button, selected);
}

void OptionsDialog::applyRules() {
  for (const auto &page : pageObjects_)
    page->applyRules(options_);
}

void OptionsDialog::storeControls() {
  if (showing_)
    return;
  for (const auto &page : pageObjects_)
    page->storeControls(options_);
  applyRules();
}

void OptionsDialog::showModel() {
  showing_ = true;
  for (const auto &page : pageObjects_)
    page->showModel(options_);
  showing_ = false;
  applyRules();
}

void OptionsDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void OptionsDialog::showEvent(QShowEvent *event) {
  showModel();
  QDialog::showEvent(event);
}

QString OptionsDialog::askForFolder() {
  return pickers_->chooseFolder(this, QStringLiteral("フォルダーを選択してください"));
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

void OptionsDialog::chooseColor(ColorButton *button) {
  if (const std::optional<uint32_t> colour =
          pickers_->chooseColor(this, button->value(), options_.customColors))
    button->setValue(*colour);
}

void OptionsDialog::onOk() {
  showOnBoard();
  accept();
}

int OptionsDialog::backlightMode() const { return host_ ? host_->backlightMode() : -1; }

void OptionsDialog::showOnBoard() {
  if (!board_)
    return;
  BoardOptions::apply(*board_, options_, backlightMode(), messages_);
  // The backlight again, with the panel picture of the new options.
  BoardOptions::applyBacklight(*board_, options_, backlightMode(), messages_);
}

} // namespace soratobi
