#include "settings/IniIo.h"

#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/MessageSink.h"
#include "common/SafeFile.h"
#include "panel/ControlPanel.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsFile.h"
#include "stopname/StopNameDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace soratobi {

IniIo::IniIo(SettingsRecords &records, OptionsDialog &options, MessageSink &messages, QString path)
    : records_(records), options_(options), messages_(messages), path_(std::move(path)) {}

void IniIo::report(const SettingsError &error) {
  Message m;
  m.title = QStringLiteral("ソラトビRod4");
  m.text = error.messageText();
  m.buttons = Message::Buttons::Ok;
  m.icon = Message::Icon::None;
  messages_.show(m);
}

void IniIo::SaveSettings() {
  capture();
  const SettingsFile::WriteResult bytes =
      SettingsFile::write(records_, SettingsFile::unchangedStrings(records_, readStrings_));
  if (!bytes.ok()) {
    report(SettingsError::stringTooLong(bytes.tooLongField));
    return;
  }
  // The folder is made if need be; the old file stays until the new one is
  // whole.
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    report(SettingsError::writeFailed(info.absolutePath()));
    return;
  }
  const SafeFile::Result written = SafeFile::write(path_, bytes.bytes);
  if (!written.ok())
    report(SettingsError::saveFailed(written));
}

void IniIo::LoadSettings() {
  // No file (or no valid name): nothing changes.
  const QFileInfo info(path_);
  if (path_.isEmpty() || !info.exists())
    return;
  // A device, a FIFO or a folder is never read.
  if (!info.isFile()) {
    report(SettingsError::readFailed(
        path_ + QStringLiteral(": 通常のファイルではないため、読み込みません")));
    return;
  }
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    report(SettingsError::readFailed(path_ + QStringLiteral(": ") + file.errorString()));
    return;
  }
  // Every record, as far as the file goes.
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    report(SettingsError::readFailed(path_ + QStringLiteral(": ") + file.errorString()));
    return;
  }
  file.close();
  SettingsRecords loaded;
  readStrings_ = SettingsFile::read(bytes, loaded).rawStrings;
  records_ = loaded;
  // Everything the records hold, onto the windows and the options.
  if (const std::optional<SettingsError> error = restore())
    report(*error);
}

void IniIo::ChangeSettings(const std::function<void(SettingsRecords &)> &change) {
  capture();
  change(records_);
  if (const std::optional<SettingsError> error = restore())
    report(*error);
}

void IniIo::capture() {
  captureCells();
  options_.GetOptionInfo(records_.option);
  if (panel_)
    panel_->GetCtrlDataInfo(records_.ctrlData);
}

std::optional<SettingsError> IniIo::restore() {
  // Fare cells, clock cells, stop-name display.
  restoreCells();
  // The options dialog.
  if (std::optional<SettingsError> error = options_.SetOptionInfo(records_.option))
    return error;
  // The panel and the board window.
  if (panel_) {
    if (std::optional<SettingsError> error = panel_->SetCtrlDataInfo(records_.ctrlData))
      return error;
  }
  if (board_)
    board_->SetFormInfo(records_.form);
  // The options onto the board.
  options_.SetProp();
  return std::nullopt;
}

void IniIo::captureCells() {
  if (!board_)
    return;
  for (int i = 1; i <= SettingsRecords::DegitCount; ++i) {
    const DigitCell *cell = board_->Degit(i);
    records_.DegitInfo[size_t(i - 1)] = {cell->Shift(), cell->ZeroMode(), cell->FillZero()};
  }
  board_->GetFormInfo(records_.form);
}

void IniIo::restoreCells() {
  if (!board_)
    return;
  const DegitColorInfo &colours = records_.option.degitColor;
  auto paint = [&colours](DigitCell *cell) {
    cell->setBackColor(uint32_t(colours.BackColor));
    cell->setBaseForeColor(uint32_t(colours.BaseForeColor));
    cell->setDegitForeColor(uint32_t(colours.DegitForeColor));
  };
  for (int i = 1; i <= SettingsRecords::DegitCount; ++i) {
    DigitCell *cell = board_->Degit(i);
    const DegitInfoEntry &format = records_.DegitInfo[size_t(i - 1)];
    cell->setZeroMode(format.ZeroMode);
    cell->setShift(format.Shift);
    cell->setFillZero(format.FillZero);
    paint(cell);
    // Blank until a stop is shown.
    cell->setValue(QStringLiteral(" "));
  }
  paint(board_->TimeDegit(0));
  paint(board_->TimeDegit(1));
  StopNameDisplay *chimei = board_->ChimeiCtl();
  chimei->setBackColor(uint32_t(records_.option.chimei.BackColor));
  chimei->setForeColor(uint32_t(records_.option.chimei.ForeColor));
}

} // namespace soratobi
