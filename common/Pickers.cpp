/*
 * Runs modal dialogs for files, folders, colours and dates, using Qt's own file and colour dialogs
 * instead of the platform's. The path calls return an empty string on cancel; the colour and date
 * calls return false and leave the caller's colour or date as it was. Colours pass through two
 * helpers between the program's integer form and Qt's.
 */
#include "common/Pickers.h"

#include "common/WindowsColor.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QVBoxLayout>

namespace soratobi {

namespace {

QColor toQColor(uint32_t v) { return QColor(WindowsColor::toQRgb(v)); }

uint32_t fromQColor(const QColor &c) { return WindowsColor::fromQRgb(c.rgb()); }

} // namespace

// Builds Qt's filter syntax: description "Text" with pattern "*.txt" becomes "Text (*.txt)", and
// several entries are joined by ";;".
QString QtPickers::nameFilters(const QList<FileFilter> &filter) {
  QStringList out;
  for (const FileFilter &f : filter)
    out << f.description + QStringLiteral(" (") + f.pattern + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

QString QtPickers::chooseFile(QWidget *owner, int, const QList<FileFilter> &filter,
                              const QString &initial, const QString &title) {
  return QFileDialog::getOpenFileName(owner, title, initial, nameFilters(filter), nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

QString QtPickers::chooseSaveFile(QWidget *owner, const QList<FileFilter> &filter,
                                  const QString &initial, const QString &title) {
  return QFileDialog::getSaveFileName(owner, title, initial, nameFilters(filter), nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

QString QtPickers::chooseFolder(QWidget *owner, const QString &prompt) {
  return QFileDialog::getExistingDirectory(
      owner, prompt, QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

bool QtPickers::chooseColor(QWidget *owner, uint32_t &colour, CustomColorTable &customColors) {
  // Qt keeps one custom colour table per process; load ours into it for the
  // time the dialog is open and take the user's changes back.
  const int slotCount = std::min(QColorDialog::customCount(), CustomColorCount);
  // The smaller of the two table sizes bounds both loops, so neither table is indexed past its
  // end.
  for (int i = 0; i < slotCount; ++i)
    QColorDialog::setCustomColor(i, toQColor(uint32_t(customColors[size_t(i)])));
  const QColor chosen =
      QColorDialog::getColor(toQColor(colour), owner, QString(), QColorDialog::DontUseNativeDialog);
  // Copied back before the cancel test, so custom colours changed in a cancelled dialog are kept
  // too.
  for (int i = 0; i < slotCount; ++i)
    customColors[size_t(i)] = int32_t(fromQColor(QColorDialog::customColor(i)));
  // Qt reports a cancelled dialog as an invalid colour.
  if (!chosen.isValid())
    return false;
  colour = fromQColor(chosen);
  return true;
}

bool QtPickers::Call_dlg111(QWidget *owner, QDate &date) {
  QDialog dialog(owner);
  auto *calendar = new QCalendarWidget(&dialog);
  // An invalid date opens the calendar at today.
  calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Read while the dialog still exists, because it owns the calendar and deletes it on return.
  date = calendar->selectedDate();
  return true;
}

} // namespace soratobi
