#pragma once

#include <QCoreApplication>

namespace soratobi {

// The texts of the feed reader and the route maker, in the program's
// language (translations/): the simulator's import dialog shows them in
// Japanese, soratobi-cli in the language of the locale.
class GtfsText {
  Q_DECLARE_TR_FUNCTIONS(GtfsText)
};

} // namespace soratobi
