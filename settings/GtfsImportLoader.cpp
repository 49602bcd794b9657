/*
 * Gets the import dialog from a module loaded on demand. create calls load, which resolves the
 * factory's address, and then calls the factory through it. If either step fails, giveUp passes
 * the reason to the module library and logs it, and create shows the user a general message.
 */
#include "settings/GtfsImportLoader.h"

#include "common/Logging.h"
#include "common/MessageSink.h"
#include "settings/GtfsImportModule.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace soratobi {

GtfsImportLoader::GtfsImportLoader(QStringList modules)
    : module_(QStringLiteral("import"), std::move(modules)) {}

QStringList GtfsImportLoader::defaultModules(const QString &programDir) {
  return ModuleLibrary::candidatesFor(programDir, QStringLiteral(SORATOBI_GTFS_IMPORT_MODULE));
}

void GtfsImportLoader::giveUp(const QString &why) {
  module_.fail(why);
  qCWarning(lcSettings).noquote() << QStringLiteral("no GTFS-JP import:") << why;
}

bool GtfsImportLoader::load() {
  // Once the state has left NotLoaded, it is the answer and nothing is tried again.
  if (module_.state() != ModuleLibrary::State::NotLoaded)
    return module_.state() == ModuleLibrary::State::Loaded;
  create_ = module_.resolve(GtfsImportModuleFactoryName);
  if (!create_)
    giveUp(module_.reason());
  return create_ != nullptr;
}

QDialog *GtfsImportLoader::create(Pickers &pickers, MessageSink &messages, const QString &fareDir,
                                  const QString &announcementDir, QWidget *parent) {
  QDialog *dialog = nullptr;
  if (load()) {
    const auto factory = reinterpret_cast<GtfsImportModuleFactory>(create_);
    // A module can resolve and still return null here, for instance when its check value differs.
    dialog = factory(GtfsImportModuleAbi, &pickers, &messages, &fareDir, &announcementDir, parent);
    if (!dialog)
      giveUp(QStringLiteral("%1 is not an import module of this program").arg(module_.file()));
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
