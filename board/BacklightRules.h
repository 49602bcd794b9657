#pragma once

#include <QString>

namespace soratobi {

// Rules of the backlight modes OFF (0), ON1 (1) and ON2 (2): which picture a
// mode takes, and what the user is told when a panel picture cannot be used.
namespace BacklightRules {

// Error numbers of a failed panel picture.
enum Error {
  OutOfMemory = 7,
  OutOfStack = 28,
  InternalError = 51,
  FileNotFound = 53,
  DeviceIo = 57,
  DeviceUnavailable = 68,
  PathFileAccess = 75,
  PathNotFound = 76,
  InvalidPicture = 481,
};

// True when an ordinary file exists at path (folders and hidden files do
// not count).
bool fileExists(const QString &path);

// Where mode's picture comes from: the user's panel file only when the
// options say "個別に設定する" and the mode's "ユーザーパネル" is chosen.
bool usesUserPanel(bool individual, bool userPanelChosen);

// The message box text for error number, "エラーです。" with the number and
// the text of its group.
QString errorMessageText(int number);
QString errorTitle();

} // namespace BacklightRules

} // namespace soratobi
