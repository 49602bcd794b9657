/*
 * Chooses a program's message language from the locale variables and, for Japanese, installs the
 * two translators that supply it, each on its own so that one missing catalogue does not keep the
 * other out.
 */
#include "common/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace soratobi {

ProgramLanguage languageFromEnvironment() {
  for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
      continue;
    // The first variable with a value decides alone: LC_ALL=C gives English even when LANG is
    // ja_JP.UTF-8.
    return value.startsWith("ja") ? ProgramLanguage::Japanese : ProgramLanguage::English;
  }
  return ProgramLanguage::English;
}

bool installLanguage(QCoreApplication &app, ProgramLanguage language) {
  if (language == ProgramLanguage::English)
    return true;
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  bool loaded = true;
  auto *own = new QTranslator(&app);
  if (own->load(QStringLiteral(":/translations/soratobi_ja.qm")))
    QCoreApplication::installTranslator(own);
  else {
    delete own;
    loaded = false;
  }
  auto *qt = new QTranslator(&app);
  if (qt->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else {
    delete qt;
    loaded = false;
  }
  return loaded;
}

} // namespace soratobi
