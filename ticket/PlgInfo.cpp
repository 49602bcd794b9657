/*
 * Turns the capability fields of a ticket plug-in into the Japanese text lines of a property list,
 * one line for each capability.
 */
#include "ticket/PlgInfo.h"

namespace soratobi {

namespace {

QString yesNo(bool yes) { return yes ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"); }

} // namespace

QStringList PlgInfo::propertyLines() const {
  QStringList lines;
  lines << QStringLiteral("日付の印字 ") + yesNo(CanDate == 1);
  lines << QStringLiteral("時刻の印字 ") + yesNo(CanTime == 1);
  lines << QStringLiteral("系統番号の印字 ") + yesNo(CanRouteNo == 1);
  lines << QStringLiteral("停名の印字 ") + yesNo(CanStopName == 1);
  lines << QStringLiteral("バーコード印字 ") + yesNo(CanBarcode == 1);
  // The details make sense only with a barcode, so the list grows from six lines to ten here.
  if (CanBarcode == 1) {
    lines << QStringLiteral("バーコード本数 ---> ") + QString::number(BarcodeCount);
    lines << QStringLiteral("バーコード系統方式 ") +
                 (BarcodeScheme == 1 ? QStringLiteral("---> 連番式")
                                     : QStringLiteral("---> 系統番号＋往復フラグ"));
    lines << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(RouteMax);
    lines << QStringLiteral("停留所認識範囲 ---> ") + QString::number(StopFrom) +
                 QStringLiteral(" ～ ") + QString::number(StopTo);
  }
  // Compared with > 0 because this field can hold a number of companies, not just 0 or 1.
  lines << QStringLiteral("社名切り替え:") + yesNo(CorpSwitch > 0);
  return lines;
}

} // namespace soratobi
