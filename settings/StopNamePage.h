#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace soratobi {

class ColorButton;
class OptionsDialog;

// Page 4 of the options dialog, "停名の設定": the stop-name display's
// colours (0 background, 1 text), font and bold face.
class StopNamePage : public OptionsPage {
public:
  explicit StopNamePage(OptionsDialog &dialog);

  ColorButton *colorButton(int i) const { return colorButtons_.at(size_t(i)); }
  QComboBox *fontList() const { return fontList_; }
  QCheckBox *boldBox() const { return boldBox_; }

private:
  std::array<ColorButton *, 2> colorButtons_{};
  QComboBox *fontList_ = nullptr;
  QCheckBox *boldBox_ = nullptr;
};

} // namespace soratobi
