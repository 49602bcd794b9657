#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace soratobi {

class ColorButton;
class OptionsDialog;

// Page 4 of the options dialog, "停名の設定": the stop-name display's
// colours (0 background, 1 text), font and bold face; and the fare
// display's model (LED or LCD) with the LCD board's options, which the
// program's preferences keep.
class StopNamePage : public OptionsPage {
public:
  explicit StopNamePage(OptionsDialog &dialog);

  ColorButton *colorButton(int i) const { return colorButtons_.at(size_t(i)); }
  QComboBox *fontList() const { return fontList_; }
  QCheckBox *boldBox() const { return boldBox_; }
  QRadioButton *displayModelButton(int model) const { return modelButtons_.at(size_t(model)); }
  QCheckBox *childFaresBox() const { return childFaresBox_; }
  QLineEdit *noticeBox() const { return noticeBox_; }
  QComboBox *languageSecondsList() const { return languageSecondsList_; }

  void showModel(const Options &options) override;
  void storeControls(Options &options) const override;
  void applyRules(const Options &options) override;

private:
  std::array<ColorButton *, 2> colorButtons_{};
  QComboBox *fontList_ = nullptr;
  QCheckBox *boldBox_ = nullptr;
  std::array<QRadioButton *, 2> modelButtons_{};
  QCheckBox *childFaresBox_ = nullptr;
  QLineEdit *noticeBox_ = nullptr;
  QComboBox *languageSecondsList_ = nullptr;
};

} // namespace soratobi
