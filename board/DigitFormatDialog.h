#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QButtonGroup;
class QRadioButton;
class QSpinBox;

namespace soratobi {

class DigitCell;

// The digit settings dialog of a board cell: how zero, minus one and an
// empty value show (four zero modes), how many positions the value moves
// left (shift) and how many digits it is padded to with zeros.
class DigitFormatDialog : public QDialog {
  Q_OBJECT
public:
  DigitFormatDialog(int keta, int zeroMode, int shift, int fillZero, QWidget *owner = nullptr);

  int zeroMode() const;
  int shift() const;
  int fillZero() const;

  QRadioButton *zeroModeButton(int mode) const { return modeButtons_.at(mode); }
  QSpinBox *shiftBox() const { return shiftBox_; }
  QSpinBox *fillZeroBox() const { return fillZeroBox_; }
  // The preview cells: 120, 0, -1 and an empty value.
  DigitCell *preview(int i) const { return previews_.at(i); }
  static constexpr int PreviewCount = 4;

private:
  void updatePreview();

  int keta_;
  QButtonGroup *modeGroup_ = nullptr;
  std::array<QRadioButton *, 4> modeButtons_{};
  QSpinBox *shiftBox_ = nullptr;
  QSpinBox *fillZeroBox_ = nullptr;
  std::array<DigitCell *, PreviewCount> previews_{};
};

// Shows the dialog modally for a cell of keta digits, owned by owner. The
// three values are handed back in any case: the user's choice on OK, the
// values passed in, unchanged, on cancel. Returns 1 on OK, 0 on cancel.
int32_t Call_dlg100(QWidget *owner, int16_t keta, int16_t &zeroMode, int16_t &shift,
                    int16_t &fillZero);

} // namespace soratobi
