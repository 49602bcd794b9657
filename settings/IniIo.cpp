#include "settings/IniIo.h"

#include "board/BoardWindow.h"
#include "common/InputFile.h"
#include "common/MessageSink.h"
#include "common/SafeFile.h"
#include "settings/BoardOptions.h"
#include "settings/OptionsHost.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"
#include "stopname/StopNameDisplay.h"
#include "ticket/PlgInfo.h"
#include "ticket/TicketPluginApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace soratobi {

IniIo::IniIo(Options &options, MessageSink &messages, QString path)
    : options_(options), messages_(messages), path_(std::move(path)) {}

void IniIo::report(const SettingsError &error) {
  Message m;
  m.title = QStringLiteral("ソラトビRod4");
  m.text = error.messageText();
  m.buttons = Message::Buttons::Ok;
  m.icon = Message::Icon::None;
  messages_.show(m);
}

std::variant<QByteArray, SettingsError> IniIo::capturedBytes() {
  capture();
  SettingsFile::WriteResult bytes =
      SettingsFile::write(records_, SettingsFile::unchangedStrings(records_, readStrings_));
  if (!bytes.ok())
    return SettingsError::stringTooLong(bytes.tooLongField);
  return std::move(bytes.bytes);
}

void IniIo::save() {
  const std::variant<QByteArray, SettingsError> bytes = capturedBytes();
  if (const SettingsError *error = std::get_if<SettingsError>(&bytes)) {
    report(*error);
    return;
  }
  // The folder is made if need be; the old file stays until the new one is
  // whole.
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    report(SettingsError::writeFailed(info.absolutePath()));
    return;
  }
  const SafeFile::Result written = SafeFile::write(path_, std::get<QByteArray>(bytes));
  if (!written.ok())
    report(SettingsError::saveFailed(written));
}

void IniIo::load() {
  // No valid name: nothing changes.
  if (path_.isEmpty())
    return;
  // The records the format has, and no byte after the longest of them: a
  // file of gigabytes costs no more than a settings file can be. A device,
  // a FIFO or a folder is never read.
  const Expected<QByteArray, InputError> bytes =
      InputFile::readHead(path_, SettingsFile::largestFileSize());
  if (!bytes) {
    switch (bytes.error().fault) {
    case InputFault::Missing: return; // no file: nothing changes
    case InputFault::Folder:
    case InputFault::Device:
    case InputFault::Fifo:
      report(SettingsError::readFailed(
          path_ + QStringLiteral(": 通常のファイルではないため、読み込みません")));
      return;
    default:
      report(SettingsError::readFailed(path_ + QStringLiteral(": ") +
                                       systemErrorText(bytes.error().systemError)));
      return;
    }
  }
  SettingsRecords loaded;
  readStrings_ = SettingsFile::read(*bytes, loaded).rawStrings;
  records_ = loaded;
  // Everything the records hold, onto the windows and the options.
  if (const std::optional<SettingsError> error = restore())
    report(*error);
}

void IniIo::change(const std::function<void(SettingsRecords &)> &change) {
  capture();
  change(records_);
  if (const std::optional<SettingsError> error = restore())
    report(*error);
}

int IniIo::backlightMode() const { return host_ ? host_->backlightMode() : -1; }

void IniIo::capture() {
  if (board_) {
    BoardOptions::storeCellFormats(*board_, options_);
    const QPoint place = board_->positionInTwips();
    options_.board.leftTwips = place.x();
    options_.board.topTwips = place.y();
  }
  if (host_)
    host_->storePanelState(options_.panel);
  SettingsFields::save(options_, records_);
}

std::optional<SettingsError> IniIo::restore() {
  // Fare cells, clock cells, stop-name display.
  SettingsFields::loadCells(records_, options_);
  restoreCells();
  // The options, the panel and the board window.
  if (std::optional<SettingsError> error = SettingsFields::loadFields(
          records_, options_, [this](SettingsRecord record) { recordTaken(record); }))
    return error;
  // The options onto the board, and the backlight again with them.
  if (board_) {
    BoardOptions::apply(*board_, options_, backlightMode(), messages_);
    BoardOptions::applyBacklight(*board_, options_, backlightMode(), messages_);
  }
  return std::nullopt;
}

void IniIo::recordTaken(SettingsRecord record) {
  switch (record) {
  case SettingsRecord::PanelInfo:
    // The panel's backlight with the restored panel pictures.
    if (board_)
      BoardOptions::applyBacklight(*board_, options_, backlightMode(), messages_);
    break;
  case SettingsRecord::SeiriPrevInfo: {
    // The restored ticket plug-in sizes the panel's preview.
    const QString &path = options_.ticketPreview.pluginPath;
    PlgInfo info;
    if (host_ && !path.isEmpty() && ZK4_GetPlgInfo(path, info) != 0)
      host_->ticketPluginLoaded(path, info);
    break;
  }
  case SettingsRecord::CtrlDataInfo:
    if (host_)
      host_->restorePanelState(options_.panel);
    break;
  case SettingsRecord::FormInfo:
    if (board_)
      board_->moveToTwips(options_.board.leftTwips, options_.board.topTwips);
    break;
  default: break;
  }
}

void IniIo::restoreCells() {
  if (!board_)
    return;
  BoardOptions::applyCellFormats(*board_, options_);
  // The colours as the file holds them, before their record is checked.
  const Options stored = SettingsFields::asStored(records_, options_);
  BoardOptions::paintCells(*board_, stored.digits.backColor, stored.digits.unlitColor,
                           stored.digits.litColor);
  StopNameDisplay *stopName = board_->stopNameDisplay();
  stopName->setBackColor(stored.stopName.backColor);
  stopName->setForeColor(stored.stopName.foreColor);
}

} // namespace soratobi
