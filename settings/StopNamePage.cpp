#include "settings/StopNamePage.h"

#include "common/WindowsColor.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace soratobi {

StopNamePage::StopNamePage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(3), [&dialog] { dialog.storeControls(); }) {
  QGroupBox *page = frame();
  const char *const captions[2] = {"背景色：", "文字色："};
  const uint32_t starts[2] = {WindowsColor::fromRgb(128, 128, 128),
                              WindowsColor::fromRgb(255, 255, 0)};
  for (int i = 0; i < 2; ++i) {
    label(page, captions[i], QRect(20, 42 + i * 30, 100, 18));
    auto *button = place(new ColorButton(page), QRect(130, 40 + i * 30, 50, 20));
    button->setAccessibleName(QStringLiteral("停名の設定 ") +
                              QString::fromUtf8(captions[i]).chopped(1));
    button->setValue(starts[i]);
    colorButtons_[size_t(i)] = button;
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
  fontList_->setCurrentIndex(-1);
  bindList(
      fontList_, [](auto &o) -> auto & { return o.stopName.fontMode; });

  boldBox_ = place(new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), page),
                   QRect(20, 150, 400, 20));
  bindCheck(
      boldBox_, [](auto &o) -> auto & { return o.stopName.bold; });
}

} // namespace soratobi
