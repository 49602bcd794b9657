#pragma once

#include "settings/SettingsRecords.h"

#include <QByteArray>
#include <QString>

namespace soratobi {

// Changes to the settings records, written as a JSON object in the shape
// "soratobi-cli settings dump" prints but holding only the fields that
// change, e.g. {"SoundInfo": {"ResetSound": "@DATA@/sample/sounds/chime1.wav"}}.
// The first start with the installed sample data applies one
// (first-run/patch.json) over the program's own start values.
class SettingsPatch {
public:
  // Applies json to records, "@DATA@" in a text standing for dataDir.
  // Returns what is wrong (in Japanese, with the key path or the line and
  // column concerned), and leaves records unchanged, when the text is
  // not one JSON object (a key twice, anything after it), names a record or
  // field the file does not have, or
  // holds a value of the wrong kind, out of the field's range, or with
  // characters code page 932 cannot hold. Returns an empty text on success.
  static QString apply(const QByteArray &json, const QString &dataDir, SettingsRecords &records);
};

} // namespace soratobi
