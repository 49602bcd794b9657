/*
 * Builds the options page for the stop-name display and the fare display, and moves its values
 * between the controls and Options. Most controls are bound in the constructor and are then
 * handled by the base class. The language interval is the exception: its list index is one less
 * than the stored seconds, so showModel and storeControls convert it by hand after calling the
 * base. applyRules follows the chosen display model and enables the LCD controls to match.
 */
#include "settings/StopNamePage.h"

#include "common/WindowsColor.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace soratobi {

StopNamePage::StopNamePage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(3), [&dialog] { dialog.storeControls(); }) {
  QGroupBox *page = frame();
  const char *const captions[2] = {"背景色：", "文字色："};
  // Colours shown before any options are: grey behind yellow, in the same order as the captions.
  const uint32_t starts[2] = {WindowsColor::fromRgb(128, 128, 128),
                              WindowsColor::fromRgb(255, 255, 0)};
  for (int i = 0; i < 2; ++i) {
    label(page, captions[i], QRect(20, 42 + i * 30, 100, 18));
    auto *button = place(new ColorButton(page), QRect(130, 40 + i * 30, 50, 20));
    // chopped(1) drops the colon that ends the caption, so the first button is announced as "停名の設定
    // 背景色".
    button->setAccessibleName(QStringLiteral("停名の設定 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    colorButtons_[size_t(i)] = button;
    // The button pointer is copied into the lambda, as the loop variable does not live until the
    // click.
    QObject::connect(button, &QPushButton::clicked, page,
                     [&dialog, button] { dialog.chooseColor(button); });
  }
  bindColour(
      colorButtons_[0], [](auto &o) -> auto & { return o.stopName.backColor; });
  bindColour(
      colorButtons_[1], [](auto &o) -> auto & { return o.stopName.foreColor; });

  QLabel *fontCaption = label(page, "フォントオプション：", QRect(20, 112, 120, 18));
  fontList_ = place(new QComboBox(page), QRect(140, 110, 320, 22));
  fontCaption->setBuddy(fontList_);
  nameControl(fontList_, QStringLiteral("フォントオプション"), "fontList");
  for (const char *item : {"ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝",
                           "漢字は明朝、それ以外はゴシック", "英数字はゴシック、それ以外は明朝"})
    fontList_->addItem(QString::fromUtf8(item));
  // Adding the first item to an empty combo box selects it. Resetting to -1 leaves no font chosen
  // until the options are shown.
  fontList_->setCurrentIndex(-1);
  bindList(
      fontList_, [](auto &o) -> auto & { return o.stopName.fontMode; });

  boldBox_ = place(new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), page),
                   QRect(20, 150, 400, 20));
  bindCheck(
      boldBox_, [](auto &o) -> auto & { return o.stopName.bold; });

  // The fare display's model and the LCD board's options.
  QGroupBox *display = group(page, "運賃表示器の種類", QRect(10, 184, 510, 140));
  using Model = Options::Display::Model;
  modelButtons_[0] = place(new QRadioButton(QStringLiteral("LED"), display), QRect(14, 22, 80, 20));
  modelButtons_[1] =
      place(new QRadioButton(QStringLiteral("液晶"), display), QRect(100, 22, 80, 20));
  nameControl(modelButtons_[0], QStringLiteral("運賃表示器の種類 LED"), "displayModelLed");
  nameControl(modelButtons_[1], QStringLiteral("運賃表示器の種類 液晶"), "displayModelLcd");
  bindChoice([](auto &o) -> auto & { return o.display.model; },
             {{modelButtons_[0], Model::Led}, {modelButtons_[1], Model::Lcd}});
  childFaresBox_ = place(new QCheckBox(QStringLiteral("小児運賃を表示する（液晶）"), display),
                         QRect(14, 50, 240, 20));
  nameControl(childFaresBox_, QStringLiteral("小児運賃を表示する"), "childFaresBox");
  bindCheck(
      childFaresBox_, [](auto &o) -> auto & { return o.display.childFares; });
  QLabel *secondsCaption = label(display, "言語の切り替え（秒）：", QRect(270, 52, 140, 18));
  languageSecondsList_ =
      numberList(display, QRect(414, 50, 60, 22), Options::Display::MaxLanguageSeconds,
                 QStringLiteral("言語の切り替え（秒）"));
  languageSecondsList_->setObjectName(QStringLiteral("languageSecondsList"));
  secondsCaption->setBuddy(languageSecondsList_);
  // This list has no binding, so its changes must be reported to the base by hand, unlike those of
  // the bound controls.
  QObject::connect(languageSecondsList_, &QComboBox::currentIndexChanged, page,
                   [this] { OptionsPage::edited(); });
  QLabel *noticeCaption = label(display, "お知らせ：", QRect(14, 84, 80, 18));
  noticeBox_ = place(new QLineEdit(display), QRect(96, 82, 400, 22));
  noticeCaption->setBuddy(noticeBox_);
  nameControl(noticeBox_, QStringLiteral("お知らせ"), "noticeBox");
  bindText(
      noticeBox_, [](auto &o) -> auto & { return o.display.notice; });
}

void StopNamePage::showModel(const Options &options) {
  OptionsPage::showModel(options);
  // The list starts at one second: 5 seconds selects index 4. A stored 0 gives -1, which selects
  // nothing.
  languageSecondsList_->setCurrentIndex(options.display.languageSeconds - 1);
}

void StopNamePage::storeControls(Options &options) const {
  OptionsPage::storeControls(options);
  // With nothing selected the stored seconds stay as they were; otherwise index 4 is written back
  // as 5.
  if (languageSecondsList_->currentIndex() >= 0)
    options.display.languageSeconds = languageSecondsList_->currentIndex() + 1;
}

// The three controls are only disabled for LED, not cleared, so their values survive a switch to
// LED and back.
void StopNamePage::applyRules(const Options &options) {
  const bool lcd = options.display.model == Options::Display::Model::Lcd;
  childFaresBox_->setEnabled(lcd);
  languageSecondsList_->setEnabled(lcd);
  noticeBox_->setEnabled(lcd);
}

} // namespace soratobi
