#pragma once

#include <QtGlobal>

#include <cstdint>

class QDialog;
class QString;
class QWidget;

namespace soratobi {

class MessageSink;
class Pickers;

// The interface of the GTFS-JP import module (soratobi_gtfs_import), the
// shared object that holds the import dialog and the feed reader, so that
// the program itself links neither libzip nor what libzip brings (libcrypto,
// libbz2 ...). The module exports one function, the factory below; the
// options dialog loads it with QLibrary (GtfsImportLoader) when the import
// is first opened.

// The check value the factory is called with. It changes whenever Pickers,
// MessageSink or the factory change, and with Qt's major version (Qt types
// cross between the program and the module).
inline constexpr std::uint32_t GtfsImportModuleAbi = (1U << 8) | QT_VERSION_MAJOR;

inline constexpr char GtfsImportModuleFactoryName[] = "soratobi_gtfs_import_create";

// A new import dialog over parent that writes into the folders fareDir and
// announcementDir, asking for files through pickers and telling through messages
// (both must outlive it); owned by parent. nullptr when abi is not the
// module's own GtfsImportModuleAbi or an argument is missing.
extern "C" Q_DECL_EXPORT QDialog *soratobi_gtfs_import_create(std::uint32_t abi, Pickers *pickers,
                                                              MessageSink *messages,
                                                              const QString *fareDir,
                                                              const QString *announcementDir,
                                                              QWidget *parent);

using GtfsImportModuleFactory = decltype(&soratobi_gtfs_import_create);

} // namespace soratobi
