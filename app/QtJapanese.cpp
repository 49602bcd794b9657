/*
 * Makes Japanese the default locale, then loads and installs Qt's base catalogue; the locale stays
 * set even when loading fails.
 */
#include "app/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace soratobi {

bool QtJapanese::install(QCoreApplication &app) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  // The application owns the translator, which must outlive its installation.
  auto *catalogue = new QTranslator(&app);
  if (!catalogue->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete catalogue;
    return false;
  }
  return QCoreApplication::installTranslator(catalogue);
}

} // namespace soratobi
