/*
 * Lets the user edit a cell's digit format and see the effect at once on four sample cells. ask()
 * builds the dialog on the stack, places it, runs it modally and reads the format back from the
 * controls if it was accepted. The controls themselves hold the current choice; there is no
 * separate copy, and both the preview and the returned format come from the same getters. Each
 * change of a control runs updatePreview(), which pushes all settings to every sample cell.
 */
#include "board/DigitFormatDialog.h"

#include "board/DigitCell.h"
#include "board/ZoomGeometry.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace soratobi {

namespace {

// The index is the zero mode: the constructor uses it as the button id, and zeroMode() returns
// that id. Reordering the texts would change which rule a choice selects.
const char *const ModeTexts[4] = {
    "0 と空欄は何も表示しない（-1 は「-1」と表示）",
    "0 と空欄は「0」と表示する（-1 は「-1」と表示）",
    "0 は何も表示せず、-1 を「0」と表示する（空欄はそのまま）",
    "0・空欄・-1 はすべて「0」と表示する",
};

} // namespace

// digitCount is raised to at least 1, so that the shift range below never ends under 0. The
// dialog's parent is the owner's top-level window, not the owner itself.
DigitFormatDialog::DigitFormatDialog(int digitCount, const DigitFormat::Format &format,
                                     QWidget *owner)
    : QDialog(owner ? owner->window() : nullptr), digitCount_(digitCount < 1 ? 1 : digitCount) {
  const int zeroMode = format.zeroMode;
  const int shift = format.shift;
  const int fillZero = format.fillZero;
  setWindowTitle(QStringLiteral("デジタル数字の設定"));
  setModal(true);
  auto *layout = new QVBoxLayout(this);

  auto *modeBox = new QGroupBox(QStringLiteral("ゼロの表示"), this);
  auto *modeLayout = new QVBoxLayout(modeBox);
  modeGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    modeButtons_[i] = new QRadioButton(QString::fromUtf8(ModeTexts[i]), modeBox);
    modeGroup_->addButton(modeButtons_[i], i);
    modeLayout->addWidget(modeButtons_[i]);
  }
  // A stored mode outside 0..3 shows as the first rule.
  modeButtons_[(zeroMode >= 0 && zeroMode < 4) ? zeroMode : 0]->setChecked(true);
  layout->addWidget(modeBox);

  auto *form = new QFormLayout;
  shiftBox_ = new QSpinBox(this);
  // The range must be set before the value, because setValue clamps to it. With 5 digits the range
  // is 0 to 4, so a stored shift of 7 shows as 4, and OK then returns 4 even if the user touched
  // nothing.
  shiftBox_->setRange(0, digitCount_ - 1);
  shiftBox_->setValue(shift);
  shiftBox_->setSuffix(QStringLiteral(" 桁"));
  form->addRow(QStringLiteral("桁ずらし（左へ）："), shiftBox_);
  fillZeroBox_ = new QSpinBox(this);
  fillZeroBox_->setRange(0, digitCount_);
  fillZeroBox_->setValue(fillZero);
  // A spin box shows its special text at its minimum, here 0, which is the setting that means no
  // padding.
  fillZeroBox_->setSpecialValueText(QStringLiteral("なし"));
  fillZeroBox_->setSuffix(QStringLiteral(" 桁"));
  form->addRow(QStringLiteral("ゼロ埋め（最低桁数）："), fillZeroBox_);
  layout->addLayout(form);

  auto *previewBox = new QGroupBox(QStringLiteral("プレビュー"), this);
  auto *grid = new QGridLayout(previewBox);
  const char *const captions[PreviewCount] = {"120", "0", "-1", "空欄"};
  for (int i = 0; i < PreviewCount; ++i) {
    previews_[i] = new DigitCell(previewBox);
    previews_[i]->setDigitStyle(2);
    previews_[i]->setDigitCount(int16_t(digitCount_));
    // The size is frozen only after style and digit count are set, so the layout can't stretch or
    // squeeze the sample cell.
    previews_[i]->setFixedSize(previews_[i]->size());
    grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), previewBox), 0, i, Qt::AlignHCenter);
    grid->addWidget(previews_[i], 1, i, Qt::AlignHCenter);
  }
  layout->addWidget(previewBox);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Connected after the starting values are in place, so filling the controls triggers no refresh;
  // the direct call below draws the first preview.
  connect(modeGroup_, &QButtonGroup::idClicked, this, [this] { updatePreview(); });
  connect(shiftBox_, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
  connect(fillZeroBox_, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
  updatePreview();
}

int DigitFormatDialog::zeroMode() const {
  // checkedId() is -1 when no button is checked, which is read as mode 0.
  return modeGroup_->checkedId() < 0 ? 0 : modeGroup_->checkedId();
}
int DigitFormatDialog::shift() const { return shiftBox_->value(); }
int DigitFormatDialog::fillZero() const { return fillZeroBox_->value(); }

void DigitFormatDialog::updatePreview() {
  const QVariant values[PreviewCount] = {QVariant(120), QVariant(0), QVariant(-1),
                                         QVariant(QString())};
  for (int i = 0; i < PreviewCount; ++i) {
    DigitCell *cell = previews_[i];
    cell->setShift(int16_t(shift()));
    cell->setFillZero(int16_t(fillZero()));
    cell->setZeroMode(int16_t(zeroMode()));
    cell->setValue(values[i]);
  }
}

std::optional<DigitFormat::Format> DigitFormatDialog::ask(QWidget *owner, int digitCount,
                                                          const DigitFormat::Format &format,
                                                          const QRect &cell) {
  DigitFormatDialog dialog(digitCount, format, owner);
  if (!cell.isEmpty()) {
    // Centred over the cell where it is seen, whole on its screen.
    dialog.adjustSize();
    // Before the dialog is first shown its frame may not be known yet, so the larger of frame and
    // content size is used in each direction.
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
    QScreen *screen = QGuiApplication::screenAt(cell.center());
    // For a cell centred at (500, 300) and a 200 x 100 dialog the top-left corner becomes (400,
    // 250). screenAt gives null when the centre lies on no screen, and this point is then used
    // unadjusted.
    const QPoint centred = cell.center() - QPoint(size.width() / 2, size.height() / 2);
    dialog.move(screen ? ZoomGeometry::keptOnScreen(centred, size, screen->availableGeometry())
                       : centred);
  }
  // exec() blocks until the dialog closes. The controls are still alive afterwards, so the format
  // can be read before the dialog goes out of scope.
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.format();
}

} // namespace soratobi
