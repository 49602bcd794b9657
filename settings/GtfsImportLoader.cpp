#include "settings/GtfsImportLoader.h"

#include "common/Logging.h"
#include "common/MessageSink.h"
#include "settings/GtfsImportModule.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace soratobi {

GtfsImportLoader::GtfsImportLoader(QStringList modules) : modules_(std::move(modules)) {}

QStringList GtfsImportLoader::defaultModules(const QString &programDir) {
  const QDir dir(programDir);
  const QString name = QStringLiteral(SORATOBI_GTFS_IMPORT_MODULE);
  return {QDir::cleanPath(dir.filePath(name)),
          QDir::cleanPath(dir.filePath(QStringLiteral(SORATOBI_MODULE_DIR_FROM_BIN "/") + name))};
}

void GtfsImportLoader::giveUp(const QString &why) {
  state_ = State::Failed;
  qCWarning(lcSettings).noquote() << QStringLiteral("no GTFS-JP import:") << why;
}

bool GtfsImportLoader::load() {
  if (state_ != State::NotLoaded)
    return state_ == State::Loaded;
  QString file;
  for (const QString &m : std::as_const(modules_))
    if (QFileInfo(m).isFile()) {
      file = m;
      break;
    }
  if (file.isEmpty()) {
    giveUp(QStringLiteral("no import module (%1)").arg(modules_.join(QStringLiteral(", "))));
    return false;
  }
  library_.setFileName(file);
  if (!library_.load()) {
    giveUp(QStringLiteral("the import module does not load: %1").arg(library_.errorString()));
    return false;
  }
  create_ = library_.resolve(GtfsImportModuleFactoryName);
  if (!create_) {
    giveUp(QStringLiteral("%1 is not an import module of this program").arg(file));
    return false;
  }
  moduleFile_ = file;
  state_ = State::Loaded;
  return true;
}

QDialog *GtfsImportLoader::create(Pickers &pickers, MessageSink &messages, const QString &fareDir,
                                  const QString &tapeDir, QWidget *parent) {
  QDialog *dialog = nullptr;
  if (load()) {
    const auto factory = reinterpret_cast<GtfsImportModuleFactory>(create_);
    dialog = factory(GtfsImportModuleAbi, &pickers, &messages, &fareDir, &tapeDir, parent);
    if (!dialog)
      giveUp(QStringLiteral("%1 is not an import module of this program").arg(moduleFile_));
  }
  if (!dialog) {
    Message m;
    m.title = QStringLiteral("GTFS-JPから取り込む");
    m.text = QStringLiteral("GTFS-JPの取り込み機能が見つかりません。");
    m.icon = Message::Icon::Warning;
    messages.show(m);
  }
  return dialog;
}

} // namespace soratobi
