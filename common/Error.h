#pragma once

#include <QString>

namespace soratobi {

// A failure the user is told about with its error number: the number the
// message box shows (the numbers of the Windows tool's runtime: 7 out of
// memory, 9 index out of range, 53 file not found, 57 device input/output
// error, 75 path or file access error, 380 invalid property value ...) and
// the description that goes with it. Rules and file readers return it
// (std::optional<Error> where a call may or may not fail); the windows alone
// turn it into their message boxes, each with its own wording around the
// two.
struct Error {
  int code = 0;
  QString description;

  friend bool operator==(const Error &, const Error &) = default;
};

} // namespace soratobi
