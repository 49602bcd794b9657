/*
 * Checks the ticket numbers given to the stops of a route, worked out from the fares alone. Each
 * row holds a triangle of fares as text and the number expected for each stop; matrix() turns the
 * text into a FareMatrix.
 */
#include "gtfs/TicketNumbering.h"

#include <QTest>

using namespace soratobi;

class tst_TicketNumbering : public QObject {
  Q_OBJECT
private slots:
  void numbers_data();
  void numbers();
};

// Fares as rows "a: f(a,a+1) f(a,a+2) …", "-" for a missing fare.
static FareMatrix matrix(const QStringList &rows) {
  // One stop more than rows, as the last stop has no later stop and so no row.
  FareMatrix m(int(rows.size()) + 1);
  for (int a = 1; a <= rows.size(); ++a) {
    const QStringList cells = rows[a - 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Cell i of row a is the fare from stop a to stop a + 1 + i: in "170 170 210 250" as row 1,
    // cell 2 sets the fare from 1 to 4 to 210. A "-" leaves the pair unset, which is not the same
    // as a fare of 0.
    for (int i = 0; i < cells.size(); ++i) {
      if (cells[i] != QLatin1String("-"))
        m.set(a, a + 1 + i, cells[i].toInt());
    }
  }
  return m;
}

void tst_TicketNumbering::numbers_data() {
  QTest::addColumn<QStringList>("fares");
  QTest::addColumn<std::vector<int>>("numbers");

  QTest::newRow("two stops") << QStringList{"170"} << std::vector<int>{1, 1};
  QTest::newRow("flat fare: one number")
      << QStringList{"200 200 200", "200 200", "200"} << std::vector<int>{1, 1, 1, 1};
  // Stops 1 and 2 both pay 170, 210, 250 to stops 3 to 5 and share number 1. Stop 3 pays 170 to
  // stop 4 where stop 2 pays 210, so it starts number 2.
  QTest::newRow("zone fares rising")
      << QStringList{"170 170 210 250", "170 210 250", "170 210", "170"}
      << std::vector<int>{1, 1, 2, 3, 3};
  QTest::newRow("every stop its own")
      << QStringList{"150 160 170", "150 160", "150"} << std::vector<int>{1, 2, 3, 3};
  // Stop 2 differs from stop 1 only in the fare to stop 2 itself, which is
  // not compared: both pay the same to every later stop.
  QTest::newRow("fare to the stop itself not compared")
      << QStringList{"100 200 300", "200 300", "150"} << std::vector<int>{1, 1, 2, 2};
  QTest::newRow("missing equals missing")
      << QStringList{"- - 210", "- 210", "-"} << std::vector<int>{1, 1, 2, 2};
  // To stop 3, stop 1 has no fare and stop 2 pays 170, so the number changes.
  QTest::newRow("missing differs from a fare")
      << QStringList{"170 - 210", "170 210", "170"} << std::vector<int>{1, 2, 3, 3};
  QTest::newRow("last keeps the one before")
      << QStringList{"150 150", "150"} << std::vector<int>{1, 1, 1};
}

void tst_TicketNumbering::numbers() {
  QFETCH(QStringList, fares);
  QFETCH(std::vector<int>, numbers);
  QCOMPARE(TicketNumbering::number(matrix(fares)), numbers);
}

QTEST_GUILESS_MAIN(tst_TicketNumbering)
#include "tst_TicketNumbering.moc"
