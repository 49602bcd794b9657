#pragma once

#include "common/Error.h"
#include "common/SafeFile.h"

#include <QString>

namespace soratobi {

// A failure of loading or saving the settings: an error number and its
// description, shown as "エラー Code:<number>\r\n内容:<description>".
struct SettingsError : Error {

  QString messageText() const {
    return QStringLiteral("エラー Code:") + QString::number(code) + QStringLiteral("\r\n内容:") +
           description;
  }

  // A stored value that a control cannot take.
  static SettingsError invalidValue(const QString &control) {
    return {{380, QStringLiteral("プロパティの値が不正です。(") + control + QLatin1Char(')')}};
  }
  // The file cannot be read.
  static SettingsError readFailed(const QString &detail) {
    return {{57, QStringLiteral("デバイス I/O エラーです。(") + detail + QLatin1Char(')')}};
  }
  // The file cannot be created or written.
  static SettingsError writeFailed(const QString &detail) {
    return {{75, QStringLiteral("パス名が無効です。またはファイルに書き込めません。(") + detail +
                     QLatin1Char(')')}};
  }
  // No room left on the disk.
  static SettingsError diskFull(const QString &detail) {
    return {{61, QStringLiteral("ディスクがいっぱいです。(") + detail + QLatin1Char(')')}};
  }
  // What a failed write of the file reports.
  static SettingsError saveFailed(const SafeFile::Result &result) {
    switch (result.failure) {
    case SafeFile::Failure::DiskFull:
      return diskFull(result.path + QStringLiteral(": ") + result.reason);
    case SafeFile::Failure::NotRegularFile:
      return writeFailed(result.path +
                         QStringLiteral(": 通常のファイルではないため、書き換えません"));
    case SafeFile::Failure::None:
    case SafeFile::Failure::WriteFailed: break;
    }
    return writeFailed(result.path + QStringLiteral(": ") + result.reason);
  }
  // A text too long for the file's 16-bit byte count.
  static SettingsError stringTooLong(const QString &field) {
    return {{14, QStringLiteral("文字列領域が不足しています。(") + field + QLatin1Char(')')}};
  }
};

} // namespace soratobi
