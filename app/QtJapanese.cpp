/*
 * Makes Japanese the default locale, then installs the program's Japanese texts and returns that
 * step's result.
 */
#include "app/QtJapanese.h"

#include "common/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLocale>

namespace soratobi {

bool QtJapanese::install(QCoreApplication &app) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  return installLanguage(app, ProgramLanguage::Japanese);
}

} // namespace soratobi
