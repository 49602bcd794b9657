#pragma once

#include "settings/SettingsError.h"
#include "trip/TripRecorder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace soratobi {

class BoardWindow;
class Clock;
class ControlPanel;
class MessageSink;
class Pickers;
class TripController;

// Recording a trip from the board's context menu. "操作を記録" starts: the
// settings as they stand are kept, and every press the driver makes on the
// panel is recorded. "記録を終了..." asks where to save and writes the trip
// script NAME.json with the settings beside it as NAME.in4, which the
// script names; played from those, the trip starts where the recording
// did, on the board model the driver saw with its options. A file of either name that is there is
// replaced only once the user said so (the dialog asks for the one chosen, one question here for
// the others). A save cancelled, refused or failed leaves the recording going (a failure is told),
// so nothing is lost.
class TripRecording {
public:
  static inline const QString StartCaption = QStringLiteral("操作を記録");
  static inline const QString StopCaption = QStringLiteral("記録を終了...");

  struct BoardShown {
    TripScript::Board board = TripScript::Board::Led;
    TripScript::LcdOptions lcd;
  };

  struct Services {
    BoardWindow &board;
    ControlPanel &panel;
    const Clock &clock;
    MessageSink &messages;
    Pickers &pickers;
    const TripController &trip;
    // The settings file's bytes as the settings stand now.
    std::function<std::variant<QByteArray, SettingsError>()> settings;
    // The board the driver sees: its model and the LCD board's options,
    // which the script keeps as they stood at the start of the recording.
    std::function<BoardShown()> boardShown;
  };

  // Adds its part to the board's menu and listens to the panel's presses.
  explicit TripRecording(Services services);

  bool recording() const { return recorder_.recording(); }
  // Starts a recording (a running one starts afresh). A failure to take the
  // settings is told, and nothing is recorded.
  void start();
  // Asks for the file and saves the trip up to now; true once saved, which
  // ends the recording.
  bool finish();

  // Where the save dialog starts: the user's documents, or home where there
  // are none; always a folder that is there.
  static QString defaultFolder();

private:
  // A Reset whose route did not load changed nothing on the board: it is
  // taken back once the trip controller is done with it (before the next
  // press is kept, and at the stop).
  void settleReset();
  // Whether the files of paths that are there, other than the one the
  // dialog returned (chosen), may be replaced: asked in one question.
  bool mayReplace(const QString &chosen, const QStringList &paths);
  // Writes bytes to path; a failure is told.
  bool write(const QString &path, const QByteArray &bytes);

  Services svc_;
  TripRecorder recorder_;
  // The settings at the start of the recording.
  QByteArray settingsAtStart_;
  // The board at the start of the recording.
  std::optional<BoardShown> boardAtStart_;
  // The routes loaded before the last Reset kept, while it is unsettled.
  std::optional<int> loadedBeforeReset_;
};

} // namespace soratobi
