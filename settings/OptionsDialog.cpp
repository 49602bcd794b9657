/*
 * Builds the options window, keeps its controls and the options model in step, and carries the
 * result to the board. An edit reaches storeControls(), which stores the controls of all pages and
 * then applies the enabling rules; showModel() goes the opposite way. A shared flag keeps the two
 * from feeding each other. Frames have to exist before the page objects, and the page objects
 * before parts are named or the model is shown. OK only has to update the board, as the model
 * already holds the edits.
 */
#include "settings/OptionsDialog.h"

#include "board/DigitCell.h"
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

#include <utility>
#include <vector>

namespace soratobi {

namespace {

// The client area of the 638 x 374 window (frame and caption bar excluded).
constexpr int ClientWidth = 632;
constexpr int ClientHeight = 346;
constexpr int PageWidth = 533;
// The page spans y 6 to 339 and x 92 to 625, which leaves 7 pixels free at the bottom and right of
// the client area.
constexpr int PageHeight = 333;
constexpr int PageX = 92;
constexpr int PageY = 6;
constexpr int PageButtonWidth = 83;
// Six buttons of 55 stacked from y 6 end at 336, just short of the page's lower edge.
constexpr int PageButtonHeight = 55;

// Both caption arrays are indexed by page number. Their order must match the frame index that a
// page asks for, as LabelsPage does with page(1).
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

// The order here matters. buildWindow() makes the frames that page constructors ask for, and
// showing_ starts true, so signals from half-built pages store nothing. The closing showModel()
// clears the flag and edits count from then on.
OptionsDialog::OptionsDialog(Options &options, MessageSink &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(options), messages_(messages) {
  buildWindow();
  // Each page builds its controls in its frame, in page order.
  auto add = [this](auto page) {
    // The typed pointer is taken before the move, which leaves page empty. pageObjects_ owns the
    // object; the typed members only refer to it.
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
  nameParts();
  okButton_->raise();
  connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::onOk);
  showModel();
  // Tab: the page button, the page's controls, then OK.
  QWidget *last = this;
  // The focus chain is a ring, so the widget whose successor is the dialog is the last one. OK was
  // created before the page controls and would come ahead of them in Tab order; here it is moved
  // behind them.
  while (last->nextInFocusChain() != this)
    last = last->nextInFocusChain();
  setTabOrder(last, okButton_);
}

// Defined here because the unique_ptrs need the complete OptionsPage to delete it, and the header
// only declares that class.
OptionsDialog::~OptionsDialog() = default;

// The names tests and assistive tools find the dialog's controls by (the
// pages name some of their own as they make them).
void OptionsDialog::nameParts() {
  // Names are collected first and set in one loop at the end. All page objects must exist by now,
  // as their getters are used without a null check.
  std::vector<std::pair<QObject *, QString>> parts;
  auto name = [&parts](QObject *part, const char *objectName) {
    parts.emplace_back(part, QString::fromLatin1(objectName));
  };
  auto nameEach = [&parts](QObject *part, const char *objectName, int i) {
    parts.emplace_back(part, QString::fromLatin1(objectName) + QString::number(i));
  };
  for (int i = 0; i < PageCount; ++i) {
    nameEach(pageButtons_[size_t(i)], "pageButton", i);
    nameEach(pages_[size_t(i)], "page", i);
  }
  name(okButton_, "okButton");

  const FoldersPage &folders = *foldersPage_;
  name(folders.folderPickerButton(0), "fareFolderPicker");
  name(folders.folderPickerButton(1), "announcementFolderPicker");
  name(folders.openFolderButton(0), "openFareFolder");
  name(folders.openFolderButton(1), "openAnnouncementFolder");
  name(folders.gtfsImportButton(), "gtfsImportButton");

  const LabelsPage &labels = *labelsPage_;
  name(labels.showTicketNumbersBox(), "showTicketNumbersBox");
  name(labels.ticketNumberGroup(), "ticketNumberGroup");
  name(labels.padNumbersBox(), "padNumbersBox");
  name(labels.panelPictureGroup(), "panelPictureGroup");
  name(labels.automaticPicturesButton(), "automaticPictures");
  name(labels.perModePicturesButton(), "perModePictures");
  for (int mode = 0; mode < 3; ++mode) {
    nameEach(labels.ticketNumberColorButton(mode), "ticketNumberColor", mode);
    nameEach(labels.modePictureGroup(mode), "modePictureGroup", mode);
    nameEach(labels.builtInPictureButton(mode), "builtInPicture", mode);
    nameEach(labels.userPictureButton(mode), "userPicture", mode);
    nameEach(labels.pictureFilePickerButton(mode), "pictureFilePicker", mode);
  }

  for (int i = 0; i < 3; ++i)
    nameEach(digitsPage_->colorButton(i), "digitColor", i);
  name(digitsPage_->previewDigit(), "previewDigit");

  for (int i = 0; i < 2; ++i)
    nameEach(stopNamePage_->colorButton(i), "stopNameColor", i);
  name(stopNamePage_->boldBox(), "boldBox");

  const SoundsPage &sounds = *soundsPage_;
  name(sounds.routeSet().picker, "routeSetSoundPicker");
  name(sounds.reset().picker, "resetSoundPicker");
  name(sounds.chime().picker, "chimeSoundPicker");
  name(sounds.step().picker, "stepSoundPicker");
  for (int k = 0; k < 3; ++k) {
    // Numbered from 1, because the name without a number belongs to the single sound:
    // chimeSoundPicker is followed by chimeSoundPicker1 to chimeSoundPicker3. The per-mode names
    // above count from 0.
    nameEach(sounds.chimeByFlag(k).picker, "chimeSoundPicker", k + 1);
    nameEach(sounds.stepByColumn(k).picker, "stepSoundPicker", k + 1);
  }
  name(sounds.tabButton(0), "chimeTab");
  name(sounds.tabButton(1), "stepTab");
  name(sounds.tabGroup(0), "chimeGroup");
  name(sounds.tabGroup(1), "stepGroup");
  name(sounds.stepAlwaysButton(), "stepAlways");
  name(sounds.stepByColumnButton(), "stepByColumn");
  name(sounds.stepWaitButton(), "stepWait");
  name(sounds.stepNoWaitButton(), "stepNoWait");
  name(sounds.chimeAlwaysButton(), "chimeAlways");
  name(sounds.chimeByFlagButton(), "chimeByFlag");
  name(sounds.chimeWaitButton(), "chimeWait");
  name(sounds.chimeNoWaitButton(), "chimeNoWait");

  for (const auto &[part, objectName] : parts)
    part->setObjectName(objectName);
}

void OptionsDialog::buildWindow() {
  setWindowTitle(QStringLiteral("オプション"));
  // Font and palette are set before any child is made, and the children inherit both.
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
    // The button's id is its page index, so idClicked can be connected straight to showPage().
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
  // OK lies at x 548 to 620 and y 312 to 336, which is on top of the page area. It is therefore a
  // child of the dialog rather than of one page, and must be kept above the frames.
  okButton_->setGeometry(ClientWidth - 84, ClientHeight - 34, 72, 24);
  showPage(0);
}

// An index out of range is ignored before anything changes, so the page in front and its button
// stay in agreement.
void OptionsDialog::showPage(int i) {
  if (i < 0 || i >= PageCount)
    return;
  currentPage_ = i;
  // Needed when the page is turned from code rather than by a click. setChecked() does not emit
  // idClicked, so this does not call showPage() again.
  pageButtons_[size_t(i)]->setChecked(true);
  // The pages beneath are hidden, so that Tab and assistive technology
  // stay on the page in front.
  for (int j = 0; j < PageCount; ++j)
    pages_[size_t(j)]->setVisible(j == i);
  pages_[size_t(i)]->raise();
  // Raising the page has just put it over the OK button.
  okButton_->raise();
}

void OptionsDialog::openGtfsImport() { foldersPage_->openGtfsImport(); }
void OptionsDialog::openFolder(int i) { foldersPage_->openFolder(i); }
void OptionsDialog::fillNumberingList() { labelsPage_->fillNumberingList(); }

void OptionsDialog::setOption(QRadioButton *button, bool selected) {
  OptionsPage::setOption(button, selected);
}

// Every page gets the whole model, so an edit on one page can enable or hide controls on another.
void OptionsDialog::applyRules() {
  for (const auto &page : pageObjects_)
    page->applyRules(options_);
}

// The guard protects the model during showModel(). If setting the first control signalled an edit,
// storing all controls then would overwrite the options not yet shown with what their controls
// still held.
void OptionsDialog::storeControls() {
  if (showing_)
    return;
  for (const auto &page : pageObjects_)
    page->storeControls(options_);
  applyRules();
}

// The rules are applied separately at the end, because storeControls(), which would otherwise do
// it, returns early while the flag is set.
void OptionsDialog::showModel() {
  showing_ = true;
  for (const auto &page : pageObjects_)
    page->showModel(options_);
  showing_ = false;
  applyRules();
}

// Together with the empty reject(), which Esc leads to, this leaves OK as the way out.
void OptionsDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

// The model may have changed while the dialog was hidden, for example by loading settings, so the
// controls are refreshed before the window appears.
void OptionsDialog::showEvent(QShowEvent *event) {
  showModel();
  QDialog::showEvent(event);
}

QString OptionsDialog::askForFolder() {
  return pickers_->chooseFolder(this, QStringLiteral("フォルダーを選択してください"));
}

// A refused path leaves the box, and with it the stored option, as it was; the user sees a warning
// with the path on its second line.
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

// The picker starts from the button's present colour and is handed the custom colours kept in the
// options. Without a result the button keeps its colour.
void OptionsDialog::chooseColor(ColorButton *button) {
  if (const std::optional<uint32_t> colour =
          pickers_->chooseColor(this, button->value(), options_.customColors))
    button->setValue(*colour);
}

// No storing is needed here, since edits went into the model as they were made.
void OptionsDialog::onOk() {
  showOnBoard();
  accept();
}

int OptionsDialog::backlightMode() const { return host_ ? host_->backlightMode() : -1; }

// Without a board the options simply stay in the model.
void OptionsDialog::showOnBoard() {
  if (!board_)
    return;
  BoardOptions::apply(*board_, options_, backlightMode(), messages_);
  // The backlight again, with the panel picture of the new options.
  BoardOptions::applyBacklight(*board_, options_, backlightMode(), messages_);
}

} // namespace soratobi
