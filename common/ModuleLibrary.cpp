/*
 * Finds, loads and resolves a module on first request. resolve() searches only while the state is
 * NotLoaded and leaves it Loaded or Failed; later calls return the stored pointer, whatever symbol
 * name they pass. fail() clears that pointer, so a module refused after loading is not handed out
 * again.
 */
#include "common/ModuleLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace soratobi {

ModuleLibrary::ModuleLibrary(QString kind, QStringList candidates)
    : kind_(std::move(kind)), candidates_(std::move(candidates)) {}

QStringList ModuleLibrary::candidatesFor(const QString &programDir, const QString &fileName) {
  const QDir dir(programDir);
  return {
      QDir::cleanPath(dir.filePath(fileName)),
      QDir::cleanPath(dir.filePath(QStringLiteral(SORATOBI_MODULE_DIR_FROM_BIN "/") + fileName))};
}

void ModuleLibrary::fail(const QString &why) {
  state_ = State::Failed;
  reason_ = why;
  factory_ = nullptr;
}

QFunctionPointer ModuleLibrary::resolve(const char *factory) {
  if (state_ != State::NotLoaded)
    return factory_;
  QString found;
  for (const QString &c : std::as_const(candidates_))
    if (QFileInfo(c).isFile()) {
      // The first existing file is final: if it does not load, later candidates are not tried.
      found = c;
      break;
    }
  if (found.isEmpty()) {
    fail(QStringLiteral("no %1 module (%2)").arg(kind_, candidates_.join(QStringLiteral(", "))));
    return nullptr;
  }
  library_.setFileName(found);
  if (!library_.load()) {
    fail(QStringLiteral("the %1 module does not load: %2").arg(kind_, library_.errorString()));
    return nullptr;
  }
  factory_ = library_.resolve(factory);
  if (!factory_) {
    // Picks the article for the message: "an import module", but "a sound module".
    const QString article = QStringLiteral("aeiou").contains(kind_.left(1)) ? QStringLiteral("an")
                                                                            : QStringLiteral("a");
    fail(QStringLiteral("%1 is not %2 %3 module of this program").arg(found, article, kind_));
    return nullptr;
  }
  file_ = found;
  state_ = State::Loaded;
  return factory_;
}

} // namespace soratobi
