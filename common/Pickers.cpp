/*
 * Shows Qt's own dialogs for files, folders, colours and dates, runs each one until it closes and
 * turns the outcome into a plain value: an empty string or nullopt on cancel. The file and folder
 * pickers all go through pickFile(), each with its own mode, and it puts a proxy model over the
 * file list so that sizes and dates follow the default QLocale. Colours cross between the caller's
 * number format and Qt's in the two small converters.
 */
#include "common/Pickers.h"

#include "common/WindowsColor.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QVBoxLayout>

namespace soratobi {

namespace {

QColor toQColor(uint32_t v) { return QColor(WindowsColor::toQRgb(v)); }

uint32_t fromQColor(const QColor &c) { return WindowsColor::fromQRgb(c.rgb()); }

// The file list of Qt's file picker in the program's locale: Qt writes the
// sizes and dates in the system's locale and names a folder's type in
// English whatever the catalogue.
class ListingInProgramLocale : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Replaces only the shown text of columns 1 to 3 (size, type, date); other roles and columns
  // pass through, as does everything when the source is not a QFileSystemModel.
  QVariant data(const QModelIndex &index, int role) const override {
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    // QFileSystemModel knows only its own indexes, so the proxy's index is translated before files
    // is asked.
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    switch (index.column()) {
    case 1:
      return files->isDir(source) ? QVariant(QString())
                                  : QVariant(locale.formattedDataSize(files->size(source)));
    case 2:
      if (files->isDir(source))
        return QStringLiteral("フォルダー");
      break;
    case 3: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Qt's own file picker (never the desktop's), its list in the program's
// locale: the first path chosen, empty on cancel.
QString pickFile(QWidget *owner, const QString &title, const QString &initial,
                 const QString &filters, QFileDialog::FileMode mode,
                 QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen) {
  QFileDialog dialog(owner, title, initial, filters);
  // Set before the other properties, because the proxy model has an effect only in Qt's own
  // dialog, not in a native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (mode == QFileDialog::Directory)
    dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  // The dialog is the parent and deletes the proxy when it leaves scope.
  dialog.setProxyModel(new ListingInProgramLocale(&dialog));
  if (dialog.exec() != QDialog::Accepted)
    return {};
  return dialog.selectedFiles().value(0);
}

} // namespace

QString QtPickers::nameFilters(const QList<FileFilter> &filter) {
  QStringList out;
  for (const FileFilter &f : filter)
    out << f.description + QStringLiteral(" (") + f.pattern + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

QString QtPickers::chooseFile(QWidget *owner, int, const QList<FileFilter> &filter,
                              const QString &initial, const QString &title) {
  return pickFile(owner, title, initial, nameFilters(filter), QFileDialog::ExistingFile);
}

QString QtPickers::chooseSaveFile(QWidget *owner, const QList<FileFilter> &filter,
                                  const QString &initial, const QString &title) {
  // AnyFile accepts a name that does not exist yet; with AcceptSave Qt asks before an existing
  // file is chosen.
  return pickFile(owner, title, initial, nameFilters(filter), QFileDialog::AnyFile,
                  QFileDialog::AcceptSave);
}

QString QtPickers::chooseFolder(QWidget *owner, const QString &prompt) {
  return pickFile(owner, prompt, QString(), QString(), QFileDialog::Directory);
}

std::optional<uint32_t> QtPickers::chooseColor(QWidget *owner, uint32_t colour,
                                               CustomColorTable &customColors) {
  // Qt keeps one custom colour table per process; load ours into it for the
  // time the dialog is open and take the user's changes back.
  const int slotCount = std::min(QColorDialog::customCount(), CustomColorCount);
  // With Qt's 16 slots against 17 entries the loop covers 0 to 15, and the last entry is left as
  // it was.
  for (int i = 0; i < slotCount; ++i)
    QColorDialog::setCustomColor(i, toQColor(uint32_t(customColors[size_t(i)])));
  const QColor chosen =
      QColorDialog::getColor(toQColor(colour), owner, QString(), QColorDialog::DontUseNativeDialog);
  for (int i = 0; i < slotCount; ++i)
    customColors[size_t(i)] = int32_t(fromQColor(QColorDialog::customColor(i)));
  // getColor() reports a cancel as an invalid colour.
  if (!chosen.isValid())
    return std::nullopt;
  return fromQColor(chosen);
}

std::optional<QDate> QtPickers::chooseDate(QWidget *owner, const QDate &date) {
  QDialog dialog(owner);
  auto *calendar = new QCalendarWidget(&dialog);
  calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // calendar is a child of dialog, so it still exists here: the closed dialog lives until the
  // function returns.
  return calendar->selectedDate();
}

} // namespace soratobi
