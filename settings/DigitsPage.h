#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace soratobi {

class ColorButton;
class DigitCell;
class OptionsDialog;

// Page 3 of the options dialog, "デジタル部品と情報用数字": the cells'
// colours (0 background, 1 unlit, 2 lit) with their preview cell, and the
// information digits: the stop position, the ticket number, the route number
// and a column of the fare data, each shown in a cell of its choice.
class DigitsPage : public OptionsPage {
public:
  explicit DigitsPage(OptionsDialog &dialog);

  ColorButton *colorButton(int i) const { return colorButtons_.at(size_t(i)); }
  DigitCell *previewDigit() const { return previewDigit_; }

  QCheckBox *stopPositionBox() const { return stopPositionBox_; }
  QComboBox *stopPositionCellList() const { return stopPositionCellList_; }
  QCheckBox *fromZeroBox() const { return fromZeroBox_; }
  QCheckBox *ticketNumberBox() const { return ticketNumberBox_; }
  QComboBox *ticketNumberCellList() const { return ticketNumberCellList_; }
  QCheckBox *routeNumberBox() const { return routeNumberBox_; }
  QComboBox *routeNumberCellList() const { return routeNumberCellList_; }
  QCheckBox *dataColumnBox() const { return dataColumnBox_; }
  QComboBox *dataColumnList() const { return dataColumnList_; }
  QComboBox *dataColumnCellList() const { return dataColumnCellList_; }

  void showModel(const Options &options) override;
  void applyRules(const Options &options) override;

private:
  void buildColours(QGroupBox *page, OptionsDialog &dialog);
  void buildInformation(QGroupBox *page);
  // The preview cell in the colours of the buttons.
  void previewColours();

  std::array<ColorButton *, 3> colorButtons_{};
  DigitCell *previewDigit_ = nullptr;
  QCheckBox *stopPositionBox_ = nullptr;
  QComboBox *stopPositionCellList_ = nullptr;
  QCheckBox *fromZeroBox_ = nullptr;
  QCheckBox *ticketNumberBox_ = nullptr;
  QComboBox *ticketNumberCellList_ = nullptr;
  QCheckBox *routeNumberBox_ = nullptr;
  QComboBox *routeNumberCellList_ = nullptr;
  QCheckBox *dataColumnBox_ = nullptr;
  QComboBox *dataColumnList_ = nullptr;
  QComboBox *dataColumnCellList_ = nullptr;
};

} // namespace soratobi
