#pragma once

// The Reset that fails, as the trip controller and the control panel are
// both tested with it: what is written for route 77, the section entered,
// and the message that tells the driver why.

#include "tests/support/RouteFileWriter.h"

#include <QByteArray>
#include <QString>
#include <QTest>

namespace soratobi::ResetFailures {

// Columns: file (written as route 77's file, empty: none), bytes, section,
// missingFolder (the fare folder is not there), text (the message).
inline void addRows() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("section");
  QTest::addColumn<bool>("missingFolder");
  QTest::addColumn<QString>("text");
  const QString beyond = QStringLiteral(
      "指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");
  auto numbered = [](int count) {
    return RouteFileWriter(RouteFileWriter::numberedStops(count)).bytes();
  };
  QTest::newRow("missing") << "" << QByteArray() << "1" << false
                           << "指定した系統のデータがありません...";
  QTest::newRow("no records") << "77.hy3" << RouteFileWriter().bytes() << "1" << false
                              << "指定した系統はデータの数が0(未登録)の可能性があります...";
  QTest::newRow("section beyond the records")
      << "77.hy3" << numbered(10) << "10" << false << beyond;
  QTest::newRow("section 999 on a short route")
      << "77.hy3" << numbered(5) << "999" << false << beyond;
  QTest::newRow("fare folder missing")
      << "" << QByteArray() << "1" << true << "パスが見つかりません。";
}

} // namespace soratobi::ResetFailures
