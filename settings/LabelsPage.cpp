/*
 * Builds the controls for ticket-number labels and panel pictures, and binds them to the labels
 * part of the options. Construction places the controls, gives them starting states and registers
 * bindings; after that the dialog moves values both ways through those bindings. A picked picture
 * path goes through the dialog, which may refuse it, before it reaches a file box. The enabling
 * rules are worked out from the model, not from the controls, so the model has to be up to date
 * before they run.
 */
#include "settings/LabelsPage.h"

#include "common/Pickers.h"
#include "common/WindowsColor.h"
#include "options/OptionRules.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace soratobi {

using Labels = Options::LabelsAndPanels;

// The frame is taken by index, 1 being the second page, so the dialog must have made its frames
// before this runs. Edits call the dialog's storeControls(), which ignores them while the dialog
// is still being built.
LabelsPage::LabelsPage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(1), [&dialog] { dialog.storeControls(); }) {
  buildTicketNumbers(frame(), dialog);
  buildPictures(frame(), dialog);
}

// Each binding gets a generic lambda returning a reference to one option. Because its parameter is
// auto &, the same accessor fits a const Options when showing and a writable one when storing.
void LabelsPage::buildTicketNumbers(QGroupBox *page, OptionsDialog &dialog) {
  showTicketNumbersBox_ = place(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), page),
                                QRect(12, 20, 320, 20));
  showTicketNumbersBox_->setChecked(true);
  bindCheck(
      showTicketNumbersBox_, [](auto &o) -> auto & { return o.labels.showTicketNumbers; });

  ticketNumberGroup_ = place(new QGroupBox(page), QRect(10, 40, 513, 122));
  label(ticketNumberGroup_,
        "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。",
        QRect(8, 4, 497, 30), true);
  label(ticketNumberGroup_, "整理券番号のバックライトカラー(文字色)", QRect(8, 36, 300, 18));
  const char *const modes[3] = {"OFF：", "ON1：", "ON2："};
  // The three columns are 110 pixels apart: captions start at x 8, 118 and 228, and their colour
  // buttons at 48, 158 and 268.
  for (int i = 0; i < 3; ++i) {
    label(ticketNumberGroup_, modes[i], QRect(8 + i * 110, 58, 40, 18));
    auto *button = place(new ColorButton(ticketNumberGroup_), QRect(48 + i * 110, 56, 50, 20));
    // The buttons have no caption of their own to tell them apart, so the mode joins the
    // accessible name. chopped(1) drops the full-width colon, one QChar, so "ON1：" gives "ON1".
    button->setAccessibleName(QStringLiteral("整理券番号のバックライトカラー(文字色) ") +
                              QString::fromUtf8(modes[i]).chopped(1));
    button->setValue(WindowsColor::fromRgb(205, 209, 134));
    ticketNumberColorButtons_[size_t(i)] = button;
    QObject::connect(button, &QPushButton::clicked, page,
                     [&dialog, button] { dialog.chooseColor(button); });
    bindColour(
        button, [i](auto &o) -> auto & { return o.labels.ticketNumberColor[size_t(i)]; });
  }
  QLabel *numberingCaption = label(ticketNumberGroup_, "整理券番号表示設定", QRect(8, 84, 120, 18));
  numberingList_ = place(new QComboBox(ticketNumberGroup_), QRect(130, 82, 250, 22));
  numberingCaption->setBuddy(numberingList_);
  nameControl(numberingList_, QStringLiteral("整理券番号表示設定"), "numberingList");
  // The items must exist before the dialog first shows the model, because a combo box can only
  // select an index it already holds.
  fillNumberingList();
  bindList(
      numberingList_, [](auto &o) -> auto & { return o.labels.numberingScheme; });
  padNumbersBox_ =
      place(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す"), ticketNumberGroup_),
            QRect(8, 102, 400, 18));
  bindCheck(
      padNumbersBox_, [](auto &o) -> auto & { return o.labels.padOneDigitNumbers; });
}

void LabelsPage::buildPictures(QGroupBox *page, OptionsDialog &dialog) {
  panelPictureGroup_ = group(page, "本体パネル", QRect(10, 166, 513, 162));
  // The button groups are children of the page frame, so they go when it does. The outer choice
  // and the three inner ones are separate groups; picking a picture source for one mode leaves the
  // other modes alone.
  auto *panelChoice = new QButtonGroup(page);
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
  // Frames of width 163 stand 168 pixels apart, at x 8, 176 and 344. The last ends at 507, inside
  // the 513 of the surrounding group.
  for (int i = 0; i < 3; ++i) {
    QGroupBox *frame = group(panelPictureGroup_, titles[i], QRect(8 + i * 168, 40, 163, 64));
    modePictureGroups_[size_t(i)] = frame;
    auto *choice = new QButtonGroup(page);
    builtInPictureButtons_[size_t(i)] =
        place(new QRadioButton(QStringLiteral("内蔵"), frame), QRect(6, 18, 52, 18));
    userPictureButtons_[size_t(i)] =
        place(new QRadioButton(QStringLiteral("ユーザーパネル"), frame), QRect(58, 18, 102, 18));
    choice->addButton(builtInPictureButtons_[size_t(i)]);
    choice->addButton(userPictureButtons_[size_t(i)]);
    pictureFileBoxes_[size_t(i)] =
        pathBox(frame, QRect(6, 38, 122, 20), QString::fromUtf8(titles[i]).chopped(1));
    pictureFileBoxes_[size_t(i)]->setObjectName(QStringLiteral("pictureFileBox%1").arg(i));
    pictureFilePickers_[size_t(i)] = ellipsisButton(frame, QRect(132, 38, 26, 20));
    QObject::connect(pictureFilePickers_[size_t(i)], &QPushButton::clicked, page,
                     [this, &dialog, i] { pickPicture(dialog, i); });
  }
  // Starting states only: the dialog's showModel() replaces them with the stored options once all
  // pages are built.
  automaticPicturesButton_->setChecked(true);
  for (QRadioButton *b : builtInPictureButtons_)
    b->setChecked(true);
  bindChoice([](auto &o) -> auto & { return o.labels.placement; },
             {{automaticPicturesButton_, Labels::Placement::Automatic},
              {perModePicturesButton_, Labels::Placement::PerMode}});
  // The index is captured by value, since the accessors are kept in the bindings and run long
  // after this loop has ended.
  for (size_t i = 0; i < 3; ++i) {
    bindChoice([i](auto &o) -> auto & { return o.labels.picture[i]; },
               {{builtInPictureButtons_[i], Labels::Picture::BuiltIn},
                {userPictureButtons_[i], Labels::Picture::UserFile}});
    bindText(
        pictureFileBoxes_[i], [i](auto &o) -> auto & { return o.labels.pictureFile[i]; });
  }

  // An empty label serves as a yellow band behind the first line of the note. It must be created
  // before the note: both start at (8, 106), and a later sibling is stacked on top, so the text
  // stays readable over the band.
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

void LabelsPage::fillNumberingList() {
  static const char *const prefixes[12] = {
      "1,2,3...",           "0,1,2...",           "「なし」、1,2...",   "「なし」、2,3...",
      "「無券」、1,2...",   "「無券」、2,3...",   "「券なし」、1,2...", "「券なし」、2,3...",
      "「券無し」、1,2...", "「券無し」、2,3...", "(無地)、1,2...",     "(無地)、2,3...",
  };
  for (int i = 0; i < 12; ++i) {
    // The closing number of the range is 40 for item 0 and for odd items, and 39 for the other
    // even ones. Item 2 therefore ends in "1,2... 39" and item 3 in "2,3... 40", while item 0
    // reads "1,2,3... 40" plus the default mark.
    const int number = (i == 0 || i % 2 == 1) ? 40 : 39;
    QString item = QString::fromUtf8(prefixes[i]) + QLatin1Char(' ') + QString::number(number);
    if (i == 0)
      item += QStringLiteral(" （既定の表示）");
    numberingList_->addItem(item);
  }
  numberingList_->setCurrentIndex(0);
}

void LabelsPage::pickPicture(OptionsDialog &dialog, int mode) {
  const QList<FileFilter> filter{{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                                 {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                                 {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};
  // An empty result means nothing was chosen, and the box keeps its old path. Otherwise takePath()
  // decides, and it leaves the box unchanged when the settings file could not hold the path.
  const QString path = dialog.pickers().chooseFile(&dialog, 0, filter, QString(),
                                                   QStringLiteral("パネル画像の選択"));
  if (!path.isEmpty())
    dialog.takePath(pictureFileBoxes_.at(size_t(mode)), path);
}

// Runs after the model was shown or stored. Disabling the ticket-number group also disables the
// controls inside it, as Qt passes the state down to children.
void LabelsPage::applyRules(const Options &options) {
  ticketNumberGroup_->setEnabled(OptionRules::ticketNumberSettingsEnabled(options));
  // The three frames are hidden as well as disabled when pictures are not set per mode. Their
  // bindings stay in place, so a later store still goes through the hidden controls and the user's
  // choices are kept.
  const bool each = OptionRules::perModePicturesShown(options);
  for (QGroupBox *f : modePictureGroups_) {
    f->setVisible(each);
    f->setEnabled(each);
  }
}

} // namespace soratobi
