#pragma once

#include "options/Options.h"
#include "settings/SettingsError.h"
#include "settings/SettingsRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace soratobi {

class BoardWindow;
class MessageSink;
class OptionsHost;

// Saving and restoring everything the user set: the options model (with the
// control panel's state, the board window's position, the colour picker's
// custom colours and the fare cells' formats), through the settings file,
// and showing what a load restored on the board and the panel.
class IniIo {
public:
  IniIo(Options &options, MessageSink &messages, QString path);

  void setBoard(BoardWindow *board) { board_ = board; }
  void setHost(OptionsHost *host) { host_ = host; }
  const QString &settingsPath() const { return path_; }

  // Reads the file and restores it; a missing file is no failure. Any other
  // failure is reported once; what was restored before it stays.
  void load();
  // Captures everything and writes the file. The new file replaces the old
  // one only once it is completely written, so a failed save leaves the
  // previous settings intact; the failure is reported. A folder that takes
  // no new file has the file rewritten in place; anything that is not a
  // regular file (a device, a FIFO, a link to one) is left alone. A text
  // that was not changed since the load keeps the bytes it was read with.
  void save();
  // Everything captured as save() would, and the bytes it would write, for
  // a copy of the settings elsewhere; the settings file itself is not
  // written and stays the one saved at the end.
  std::variant<QByteArray, SettingsError> capturedBytes();
  // Changes the settings in place, as if a file had held the changed ones:
  // everything is captured as a save would, change edits the records, and
  // they are restored as a load would (a failure there is reported).
  // Nothing is written.
  void change(const std::function<void(SettingsRecords &)> &change);

private:
  // The cells, the panel and the board window into the model, the model
  // into the records.
  void capture();
  // The records into the model, each record's effect on the windows as it
  // is taken: the cells first, the backlight again after the panel
  // pictures, the ticket plug-in, the panel, the board's place, and last
  // the options on the board.
  std::optional<SettingsError> restore();
  void recordTaken(SettingsRecord record);
  void report(const SettingsError &error);
  void restoreCells();
  int backlightMode() const;

  Options &options_;
  MessageSink &messages_;
  QString path_;
  // The records as last read or written.
  SettingsRecords records_;
  // The bytes of every string as the file held them at the load.
  QList<QByteArray> readStrings_;
  BoardWindow *board_ = nullptr;
  OptionsHost *host_ = nullptr;
};

} // namespace soratobi
