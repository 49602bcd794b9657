// The GTFS-JP import module: GtfsImportDialog behind the factory of
// GtfsImportModule.h.
#include "settings/GtfsImportModule.h"

#include "settings/GtfsImportDialog.h"

namespace soratobi {

// Builds the import dialog for a caller in another binary and hands it out as a plain QDialog. The
// check value is compared before any pointer is used; a mismatch or a missing argument gives null.
// A null parent is accepted and leaves the dialog without an owner.
extern "C" Q_DECL_EXPORT QDialog *soratobi_gtfs_import_create(std::uint32_t abi, Pickers *pickers,
                                                              MessageSink *messages,
                                                              const QString *fareDir,
                                                              const QString *announcementDir,
                                                              QWidget *parent) {
  if (abi != GtfsImportModuleAbi || !pickers || !messages || !fareDir || !announcementDir)
    return nullptr;
  auto *dialog = new GtfsImportDialog(*pickers, *messages, parent);
  dialog->setFolders(*fareDir, *announcementDir);
  return dialog;
}

} // namespace soratobi
