/*
 * Builds the dialog page for the digit cells' colours and the information digits, and ties its
 * controls to the options. The constructor creates both groups; each control is placed first and
 * then bound to one member of options.digits. After that, showModel() refreshes the preview and
 * applyRules() greys out lists whose option is off. The preview cell takes its colours from the
 * buttons, not from the options, so the buttons have to be up to date before it is painted.
 */
#include "settings/DigitsPage.h"

#include "board/DigitCell.h"
#include "common/WindowsColor.h"
#include "options/OptionRules.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace soratobi {

namespace {

constexpr int CellChoices = Options::Digits::CellChoices;
constexpr int ColumnChoices = Options::Digits::ColumnChoices;

} // namespace

// Pages are numbered from 0 in the dialog, so page 3 is page(2). The callback lets the base class
// ask the dialog to store its controls.
DigitsPage::DigitsPage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(2), [&dialog] { dialog.storeControls(); }) {
  buildColours(frame(), dialog);
  buildInformation(frame());
}

void DigitsPage::buildColours(QGroupBox *page, OptionsDialog &dialog) {
  QGroupBox *colours =
      group(page, "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）",
            QRect(10, 20, 513, 108));
  const char *const captions[3] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
  // The colours the buttons hold until others are set. A button's value has red in its lowest
  // byte, so 248, 210, 114 is held as 0x72D2F8.
  const uint32_t starts[3] = {WindowsColor::fromRgb(128, 128, 128),
                              WindowsColor::fromRgb(150, 150, 150),
                              WindowsColor::fromRgb(248, 210, 114)};
  // The index ties caption, start colour and button together: 0 background, 1 unlit, 2 lit. Rows
  // are 26 pixels apart, so the captions stand at y 24, 50 and 76.
  for (int i = 0; i < 3; ++i) {
    label(colours, captions[i], QRect(10, 24 + i * 26, 120, 18));
    auto *button = place(new ColorButton(colours), QRect(136, 22 + i * 26, 50, 20));
    // The caption's last character, a full-width colon, is left out of the spoken name. It is cut
    // after the conversion to QString, where it is one character; in UTF-8 it takes three bytes.
    button->setAccessibleName(QStringLiteral("デジタル部品の背景色と文字色 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    colorButtons_[size_t(i)] = button;
    // The button pointer is captured by value, since the loop variable is gone when the click
    // comes. With page as the context object, the connection ends when the page is destroyed.
    QObject::connect(button, &QPushButton::clicked, page, [this, &dialog, button] {
      dialog.chooseColor(button);
      previewColours();
    });
  }
  // The accessor is generic and returns auto &, so the same lambda gives a const reference for
  // const options and a writable one otherwise. Each binding below follows this form.
  bindColour(
      colorButtons_[0], [](auto &o) -> auto & { return o.digits.backColor; });
  bindColour(
      colorButtons_[1], [](auto &o) -> auto & { return o.digits.unlitColor; });
  bindColour(
      colorButtons_[2], [](auto &o) -> auto & { return o.digits.litColor; });
  label(colours, "プレビュー", QRect(260, 22, 100, 18));
  previewDigit_ = new DigitCell(colours);
  previewDigit_->move(260, 42);
  previewDigit_->setDigitSize(0);
  previewDigit_->setValue(QStringLiteral("123"));
  // This needs the three buttons and the preview cell to exist, so it comes last.
  previewColours();
}

void DigitsPage::buildInformation(QGroupBox *page) {
  QGroupBox *info = group(page, "情報用数字の設定", QRect(10, 134, 513, 194));
  // A row: "<what>を、[cell]コマ目に表示する。"
  struct Row {
    const char *caption;
    int width;
    // References to the page's own pointer members: assigning row.box or row.list in the loop sets
    // the member itself, even though the row is const.
    QCheckBox *&box;
    QComboBox *&list;
    const char *boxName;
    const char *listName;
  };
  const Row rows[3] = {
      {"停留所の順番（区間・個数）を、", 214, stopPositionBox_, stopPositionCellList_,
       "stopPositionBox", "stopPositionCellList"},
      {"整理券番号を、", 110, ticketNumberBox_, ticketNumberCellList_, "ticketNumberBox",
       "ticketNumberCellList"},
      {"系統番号を、", 100, routeNumberBox_, routeNumberCellList_, "routeNumberBox",
       "routeNumberCellList"},
  };
  const QString shownIn = QStringLiteral("コマ目に表示する。");
  for (int i = 0; i < 3; ++i) {
    const Row &row = rows[i];
    // The list and the text after it are placed from the caption's width. In the first row, 214
    // wide, the list starts at x 224 and the text at 284, ending at 400, just before the extra box
    // at 410.
    const int y = 20 + i * 26;
    row.box =
        place(new QCheckBox(QString::fromUtf8(row.caption), info), QRect(8, y, row.width, 20));
    row.box->setObjectName(QString::fromLatin1(row.boxName));
    row.list = numberList(info, QRect(10 + row.width, y - 1, 56, 22), CellChoices,
                          QString::fromUtf8(row.caption) + shownIn);
    row.list->setObjectName(QString::fromLatin1(row.listName));
    label(info, "コマ目に表示する。", QRect(70 + row.width, y + 1, 116, 18));
    if (i == 0) {
      // At the end of the first row (Tab goes in reading order).
      fromZeroBox_ =
          place(new QCheckBox(QStringLiteral("0から数える"), info), QRect(410, 20, 100, 20));
      fromZeroBox_->setObjectName(QStringLiteral("fromZeroBox"));
    }
  }

  // The fourth row continues the spacing of the loop: 20 + 3 * 26 = 98. It is built apart because
  // it has two lists, one for the data column and one for the cell.
  const int y = 98;
  dataColumnBox_ = place(new QCheckBox(QStringLiteral("データの"), info), QRect(8, y, 78, 20));
  dataColumnBox_->setObjectName(QStringLiteral("dataColumnBox"));
  dataColumnList_ =
      numberList(info, QRect(88, y - 1, 60, 22), ColumnChoices, QStringLiteral("データの列目"));
  dataColumnList_->setObjectName(QStringLiteral("dataColumnList"));
  label(info, "列目の値を、", QRect(152, y + 1, 86, 18));
  dataColumnCellList_ = numberList(info, QRect(238, y - 1, 56, 22), CellChoices,
                                   QStringLiteral("データの列目の値を、") + shownIn);
  dataColumnCellList_->setObjectName(QStringLiteral("dataColumnCellList"));
  label(info, "コマ目に表示する。", QRect(298, y + 1, 120, 18));
  label(info,
        "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、"
        "これら"
        "情報用数字は運賃の表示よりも優先されます。",
        QRect(8, 126, 440, 60), true);

  // Binding waits until here because the member pointers are null until the rows above are built.
  bindCheck(
      stopPositionBox_, [](auto &o) -> auto & { return o.digits.showStopPosition; });
  bindList(
      stopPositionCellList_, [](auto &o) -> auto & { return o.digits.stopPositionCell; });
  bindCheck(
      fromZeroBox_, [](auto &o) -> auto & { return o.digits.stopPositionFromZero; });
  bindCheck(
      ticketNumberBox_, [](auto &o) -> auto & { return o.digits.showTicketNumber; });
  bindList(
      ticketNumberCellList_, [](auto &o) -> auto & { return o.digits.ticketNumberCell; });
  bindCheck(
      routeNumberBox_, [](auto &o) -> auto & { return o.digits.showRouteNumber; });
  bindList(
      routeNumberCellList_, [](auto &o) -> auto & { return o.digits.routeNumberCell; });
  bindCheck(
      dataColumnBox_, [](auto &o) -> auto & { return o.digits.showDataColumn; });
  bindList(
      dataColumnList_, [](auto &o) -> auto & { return o.digits.dataColumn; });
  bindList(
      dataColumnCellList_, [](auto &o) -> auto & { return o.digits.dataColumnCell; });
}

void DigitsPage::showModel(const Options &options) {
  // The base class goes first, as the preview reads the buttons and would otherwise show their
  // earlier colours.
  OptionsPage::showModel(options);
  previewColours();
}

void DigitsPage::previewColours() {
  previewDigit_->setBackColor(colorButtons_[0]->value());
  previewDigit_->setUnlitColor(colorButtons_[1]->value());
  previewDigit_->setLitColor(colorButtons_[2]->value());
}

// Only the controls that depend on a check box are switched; the check boxes themselves stay
// usable so that an option can be turned on again.
void DigitsPage::applyRules(const Options &options) {
  const bool stopPosition = OptionRules::stopPositionEnabled(options);
  stopPositionCellList_->setEnabled(stopPosition);
  // Counting from 0 concerns the stop position alone, so it follows the same rule as that cell's
  // list.
  fromZeroBox_->setEnabled(stopPosition);
  ticketNumberCellList_->setEnabled(OptionRules::ticketNumberCellEnabled(options));
  routeNumberCellList_->setEnabled(OptionRules::routeNumberCellEnabled(options));
  const bool dataColumn = OptionRules::dataColumnEnabled(options);
  dataColumnList_->setEnabled(dataColumn);
  dataColumnCellList_->setEnabled(dataColumn);
}

} // namespace soratobi
