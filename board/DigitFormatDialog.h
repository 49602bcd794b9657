#pragma once

#include "board/DigitFormat.h"

#include <QDialog>
#include <QRect>

#include <array>
#include <optional>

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
  DigitFormatDialog(int digitCount, const DigitFormat::Format &format, QWidget *owner = nullptr);

  // Shows the dialog modally for a cell of digitCount digits formatted as format,
  // owned by owner and placed over cell (a rectangle of the screen, where
  // the cell is seen), whole on that screen. The user's choice on OK;
  // nothing on cancel.
  static std::optional<DigitFormat::Format> ask(QWidget *owner, int digitCount,
                                                const DigitFormat::Format &format,
                                                const QRect &cell = QRect());

  DigitFormat::Format format() const { return {zeroMode(), fillZero(), shift()}; }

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

  int digitCount_;
  QButtonGroup *modeGroup_ = nullptr;
  std::array<QRadioButton *, 4> modeButtons_{};
  QSpinBox *shiftBox_ = nullptr;
  QSpinBox *fillZeroBox_ = nullptr;
  std::array<DigitCell *, PreviewCount> previews_{};
};

} // namespace soratobi
