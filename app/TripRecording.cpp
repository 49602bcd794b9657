#include "app/TripRecording.h"

#include "board/BoardWindow.h"
#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "common/SafeFile.h"
#include "panel/ControlPanel.h"
#include "trip/TripController.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

namespace soratobi {

TripRecording::TripRecording(Services services) : svc_(std::move(services)) {
  svc_.panel.setActionObserver([this](const TripAction &action) {
    // Must come before record(): if the new action is itself a reset, dropLast() could otherwise
    // take that one instead of the earlier one.
    settleReset();
    recorder_.record(action);
    if (action.kind == TripAction::Kind::Reset && recording())
      loadedBeforeReset_ = svc_.trip.routesLoaded();
  });
  svc_.board.addMenuPart([this](QMenu &menu) {
    if (recording())
      QObject::connect(menu.addAction(StopCaption), &QAction::triggered, [this] { finish(); });
    else
      QObject::connect(menu.addAction(StartCaption), &QAction::triggered, [this] { start(); });
  });
}

QString TripRecording::defaultFolder() {
  // The first of the user's folders that is there to write into: a dialog
  // started in a folder that does not exist would take its name for the
  // file's, in the folder above.
  const QStringList candidates{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                               QDir::homePath()};
  for (const QString &folder : candidates) {
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable() &&
        !info.isRoot())
      return info.absoluteFilePath();
  }
  return QDir::currentPath();
}

bool TripRecording::mayReplace(const QString &chosen, const QStringList &paths) {
  // The dialog asked for the file it returned; any other that is there is
  // asked for here, all in one question. What is not a file is never
  // replaced: writing it fails and says so.
  QStringList there;
  for (const QString &path : paths)
    if (path != chosen && QFileInfo(path).isFile())
      there << QDir::toNativeSeparators(path);
  if (there.isEmpty())
    return true;
  Message m;
  m.title = TripController::MessageTitle;
  m.text = QStringLiteral("%1\r\n\r\nは既にあります。置き換えますか?")
               .arg(there.join(QStringLiteral("\r\n")));
  m.icon = Message::Icon::Question;
  m.buttons = Message::Buttons::YesNo;
  return svc_.messages.show(m) == Message::Answer::Yes;
}

void TripRecording::settleReset() {
  if (!loadedBeforeReset_ || svc_.trip.resetRunning())
    return;
  // An unchanged value means the reset loaded nothing: 3 before and 3 after drops it, 3 and then 4
  // keeps it.
  if (svc_.trip.routesLoaded() == *loadedBeforeReset_)
    recorder_.dropLast(TripAction::Kind::Reset);
  loadedBeforeReset_.reset();
}

void TripRecording::start() {
  loadedBeforeReset_.reset();
  const std::variant<QByteArray, SettingsError> settings = svc_.settings();
  if (const SettingsError *error = std::get_if<SettingsError>(&settings)) {
    Message m;
    m.title = TripController::MessageTitle;
    m.text = error->messageText();
    svc_.messages.show(m);
    return;
  }
  settingsAtStart_ = std::get<QByteArray>(settings);
  boardAtStart_.reset();
  if (svc_.boardShown)
    boardAtStart_ = svc_.boardShown();
  recorder_.start(svc_.clock);
  // The settings file does not keep the backlight: a trip that starts with
  // it on says so first.
  for (int mode = TripAction::BacklightOn1; mode <= TripAction::BacklightOn2; ++mode) {
    if (svc_.panel.backlightButton(mode)->isChecked()) {
      TripAction backlight;
      backlight.kind = TripAction::Kind::Backlight;
      backlight.backlight = mode;
      recorder_.record(backlight);
    }
  }
}

bool TripRecording::finish() {
  if (!recording())
    return false;
  settleReset();
  // The trip ends when the driver asked to stop, not when the file is named.
  TripScript script = recorder_.script();
  if (boardAtStart_) {
    script.board = boardAtStart_->board;
    script.lcd = boardAtStart_->lcd;
  }
  const QString chosen = svc_.pickers.chooseSaveFile(
      &svc_.board, {{QStringLiteral("操作の記録"), QStringLiteral("*.json")}}, defaultFolder(),
      QStringLiteral("操作の記録を保存"));
  if (chosen.isEmpty())
    return false;
  QString path = chosen;
  if (!path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
    path += QStringLiteral(".json");
  const QFileInfo file(path);
  script.settings = file.completeBaseName() + QStringLiteral(".in4");
  const QString settingsPath = file.dir().filePath(script.settings);
  if (!mayReplace(chosen, {path, settingsPath}))
    return false;
  if (!write(settingsPath, settingsAtStart_) || !write(path, script.toJson()))
    return false;
  recorder_.stop();
  return true;
}

bool TripRecording::write(const QString &path, const QByteArray &bytes) {
  const SafeFile::Result written = SafeFile::write(path, bytes);
  if (written.ok())
    return true;
  const QString reason = written.failure == SafeFile::Failure::NotRegularFile
                             ? QStringLiteral("通常のファイルではないため、書き換えません")
                             : written.reason;
  Message m;
  m.title = TripController::MessageTitle;
  m.text =
      QStringLiteral("操作の記録を保存できませんでした。\r\n\r\n%1: %2\r\n\r\n記録は続いています。")
          .arg(QDir::toNativeSeparators(path), reason);
  m.icon = Message::Icon::Warning;
  svc_.messages.show(m);
  return false;
}

} // namespace soratobi
