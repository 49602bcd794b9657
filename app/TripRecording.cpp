/*
 * Records the panel's actions from the board's context menu and saves them as a script beside the
 * settings captured at the start. The panel's observer feeds the recorder, and a reset stays
 * provisional until a later action or finish() can tell whether it loaded routes. Recording stops
 * only after both files are written, so a cancelled or failed save leaves it running.
 */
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
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
  // A reset left pending by an earlier recording must not be settled against this one.
  loadedBeforeReset_.reset();
  const std::variant<QByteArray, SettingsError> settings = svc_.settings();
  if (const SettingsError *error = std::get_if<SettingsError>(&settings)) {
    Message m;
    m.title = TripController::MessageTitle;
    m.text = error->messageText();
    svc_.messages.show(m);
    return;
  }
  // Kept in memory until finish(), so options changed during the trip do not reach the saved
  // settings.
  settingsAtStart_ = std::get<QByteArray>(settings);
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
  QString path = svc_.pickers.chooseSaveFile(
      &svc_.board, {{QStringLiteral("操作の記録"), QStringLiteral("*.json")}}, defaultFolder(),
      QStringLiteral("操作の記録を保存"));
  if (path.isEmpty())
    return false;
  // "trip" becomes "trip.json", while "trip.JSON" stays as it is.
  if (!path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
    path += QStringLiteral(".json");
  const QFileInfo file(path);
  // Only the last suffix is cut: "run.2.json" gives "run.2.in4". The script stores the bare name,
  // as both files go into the same folder.
  script.settings = file.completeBaseName() + QStringLiteral(".in4");
  // The settings go first; if they fail, the script is not written.
  if (!write(file.dir().filePath(script.settings), settingsAtStart_) ||
      !write(path, script.toJson()))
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
