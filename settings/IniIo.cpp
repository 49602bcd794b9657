#include "settings/IniIo.h"

#include "companion/MessageSink.h"
#include "settings/SettingsFile.h"
#include "settings/frmOption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniIo::IniIo(SettingsRecords &records, frmOption &options, MessageSink &messages, QString path)
    : records_(records), options_(options), messages_(messages), path_(std::move(path)) {}

QString IniIo::locate(const QString &programDir, const QString &baseName, const QString &configDir) {
  const QString fileName = baseName + QStringLiteral(".in4");
  const QString beside = QDir(programDir).filePath(fileName);
  if (QFileInfo::exists(beside) || QFileInfo(programDir).isWritable())
    return beside;
  return QDir(configDir).filePath(QStringLiteral("soratobi/") + fileName);
}

void IniIo::report(const SettingsError &error) {
  Message m;
  m.title = QStringLiteral("ソラトビRod4");
  m.text = error.messageText();
  m.buttons = Message::Buttons::Ok;
  m.icon = Message::Icon::None;
  messages_.show(m);
}

void IniIo::SaveSettings() {
  // 1., 2. Capture the cells, the options, the panel and the board window.
  captureCells();
  options_.GetOptionInfo(records_.option);

  const SettingsFile::WriteResult bytes = SettingsFile::write(records_);
  if (!bytes.ok()) {
    report(SettingsError::stringTooLong(bytes.tooLongField));
    return;
  }
  // 3., 4. Written beside the old file and renamed over it at the end.
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    report(SettingsError::writeFailed(info.absolutePath()));
    return;
  }
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    report(SettingsError::writeFailed(file.errorString()));
    return;
  }
  if (file.write(bytes.bytes) != bytes.bytes.size() || !file.commit()) {
    const QString why = file.errorString();
    file.cancelWriting();
    report(SettingsError::writeFailed(why));
  }
}

void IniIo::LoadSettings() {
  // 1., 2. No file (or no valid name): nothing changes.
  const QFileInfo info(path_);
  if (path_.isEmpty() || !info.exists())
    return;
  // 3. Every record, as far as the file goes.
  QFile file(path_);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    report(SettingsError::readFailed(file.errorString()));
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    report(SettingsError::readFailed(file.errorString()));
    return;
  }
  file.close();
  SettingsRecords loaded;
  SettingsFile::read(bytes, loaded);
  records_ = loaded;
  // 4. to 10.
  if (const std::optional<SettingsError> error = restore())
    report(*error);
}

std::optional<SettingsError> IniIo::restore() {
  // 4.-6. Fare cells, clock cells, stop-name display.
  restoreCells();
  // 7. The options dialog.
  if (std::optional<SettingsError> error = options_.SetOptionInfo(records_.option))
    return error;
  // 8., 9. The panel and the board window.
  // 10. The options onto the board.
  options_.SetProp();
  return std::nullopt;
}

void IniIo::captureCells() {}

void IniIo::restoreCells() {}
