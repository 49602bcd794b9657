/*
 * Decides whether a user's panel picture applies and is there to be read, and turns an error
 * number into the text Backlight shows.
 */
#include "board/BacklightRules.h"

#include <QFileInfo>

namespace soratobi {

namespace BacklightRules {

bool fileExists(const QString &path) {
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  // A link that leads to an ordinary file passes too, since isFile follows links.
  return info.exists() && info.isFile() && !info.isHidden();
}

bool usesUserPanel(bool individual, bool userPanelChosen) { return individual && userPanelChosen; }

QString errorTitle() { return QStringLiteral("エラー"); }

QString errorMessageText(int number) {
  QString text = QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number);
  // Numbers of one group share a sentence. Number 9, thrown by Backlight for a mode outside 0..2,
  // belongs to none and gets the numbered line alone.
  switch (number) {
  case OutOfMemory:
  case OutOfStack:
  case InternalError:
    return text + QStringLiteral("　内部的なエラーです。ろばんた工房へ報告してください。"
                                 "エラー場所：frmCtl.Option4_Click()");
  case FileNotFound:
  case PathFileAccess:
  case PathNotFound:
    return text + QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
  case DeviceIo:
  case DeviceUnavailable:
    return text + QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
  case InvalidPicture:
    return text + QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
  default: return text;
  }
}

} // namespace BacklightRules

} // namespace soratobi
