#pragma once

#include "common/Expected.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace soratobi {

// Why an input could not be read.
enum class InputFault {
  Missing,    // no such file (or a folder on the way is missing)
  OpenFailed, // the system refused to open it (permissions, a loop of links ...)
  Folder,     // a folder, not a file
  Device,     // a character or block device
  Fifo,       // a FIFO (named pipe) or a socket
  TooLarge,   // more bytes than the reader takes
  ReadFailed, // the system failed while reading
};

struct InputError {
  InputFault fault = InputFault::OpenFailed;
  QString path;        // as given; "-" for standard input
  int systemError = 0; // errno, where the system gave one
  qint64 limit = 0;    // the reader's limit, for TooLarge
  QString what;        // what the input should have been, for TooLarge ("route CSV")

  // The message, in the program's language: "cannot read X: No such file
  // or directory".
  QString text() const;
};

// An input a program reads: a regular file (a link to one is followed) or,
// for "-", standard input. A device, a FIFO or a folder named as a file is
// refused at once, without waiting for a writer and without reading it;
// standard input may be a pipe or a device and is read within the reader's
// limit like any file.
class InputFile {
public:
  // Opens path for reading.
  static Expected<InputFile, InputError> open(const QString &path);

  // The whole input, when it holds at most maxBytes; a regular file longer
  // than that is refused by its size before any of it is read, a pipe after
  // maxBytes + 1. what names the kind of input for the message.
  static Expected<QByteArray, InputError> readAll(const QString &path, qint64 maxBytes,
                                                  const QString &what);
  // At most the first maxBytes of the input: a longer one is no fault, its
  // rest is never read (a format with a fixed largest size).
  static Expected<QByteArray, InputError> readHead(const QString &path, qint64 maxBytes);

  // The input's name in messages: "standard input" for "-".
  static QString displayName(const QString &path);

  InputFile(InputFile &&) noexcept = default;
  InputFile &operator=(InputFile &&) noexcept = default;
  ~InputFile();

  // The opened input, positioned at its start (sequential for a pipe).
  QFile &device() { return *file_; }
  const QString &path() const { return path_; }
  // The size of a regular file; -1 for a pipe, a terminal or a device on
  // standard input.
  qint64 size() const { return size_; }

  // Reads up to maxBytes from the current position.
  Expected<QByteArray, InputError> read(qint64 maxBytes);

private:
  InputFile(QString path, std::unique_ptr<QFile> file, qint64 size);
  QString path_;
  std::unique_ptr<QFile> file_;
  qint64 size_ = -1;
};

// The text of a system error number in the program's language (the C
// library's own text is in the language of the C locale, whatever the
// program speaks).
QString systemErrorText(int errorNumber);
// The error of a file Qt failed to open, read or write, in the program's
// language: Qt gives the C library's text, in the C locale's language.
QString fileErrorText(const QFileDevice &file);

} // namespace soratobi
