/*
 * Builds the page where the fare and announcement folders are chosen, and starts the GTFS import
 * from it. Both folders share one layout and one set of handlers, told apart by an index into the
 * arrays of boxes and buttons. The handlers read the text boxes at the moment of the click, so
 * they work with what is typed there, stored or not.
 */
#include "settings/FoldersPage.h"

#include "settings/OptionsDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace soratobi {

FoldersPage::FoldersPage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(0), [&dialog] { dialog.storeControls(); }), dialog_(dialog) {
  QGroupBox *page = frame();
  struct Row {
    const char *caption;
    const char *openCaption;
    const char *objectName;
  };
  // The order of the rows must agree with the Fares and Announcements indexes used for the
  // bindings below, or a box would be tied to the other folder.
  const Row rows[2] = {
      {"運賃データ(*.hy3)のあるフォルダー：", "上記運賃データの場所をエクスプローラで開く",
       "fareFolderBox"},
      {"放送用データ(*****Tp.csv)のあるフォルダー：",
       "上記放送用データの場所をエクスプローラで開く", "announcementFolderBox"},
  };
  for (int i = 0; i < 2; ++i) {
    // Two blocks 110 pixels apart, starting at y 34 and 144; the import button follows at 250.
    const int y = 34 + i * 110;
    const Row &row = rows[i];
    QLabel *caption = label(page, row.caption, QRect(16, y, 480, 18));
    QLineEdit *box =
        pathBox(page, QRect(16, y + 20, 450, 22), QString::fromUtf8(row.caption).chopped(1));
    box->setObjectName(QString::fromLatin1(row.objectName));
    caption->setBuddy(box);
    boxes_[size_t(i)] = box;
    pickers_[size_t(i)] = ellipsisButton(page, QRect(470, y + 20, 30, 22));
    openers_[size_t(i)] = place(new QPushButton(QString::fromUtf8(row.openCaption), page),
                                QRect(16, y + 48, 340, 26));
    QObject::connect(pickers_[size_t(i)], &QPushButton::clicked, page,
                     [this, i] { pickFolder(i); });
    QObject::connect(openers_[size_t(i)], &QPushButton::clicked, page,
                     [this, i] { openFolder(i); });
  }
  bindText(
      boxes_[Fares], [](auto &o) -> auto & { return o.folders.fares; });
  bindText(
      boxes_[Announcements], [](auto &o) -> auto & { return o.folders.announcements; });

  gtfsImportButton_ = place(new QPushButton(QStringLiteral("GTFS-JPから取り込む..."), page),
                            QRect(16, 250, 240, 26));
  QObject::connect(gtfsImportButton_, &QPushButton::clicked, page, [this] { openGtfsImport(); });
}

// The import dialog deletes itself on closing, so no pointer to it is kept. open() returns at
// once, without waiting for the import to end.
void FoldersPage::openGtfsImport() {
  // The import and its feed reader live in a module loaded at the first use.
  QDialog *import =
      dialog_.gtfsImport().create(dialog_.pickers(), dialog_.messages(), boxes_[Fares]->text(),
                                  boxes_[Announcements]->text(), &dialog_);
  if (!import)
    return;
  import->setAttribute(Qt::WA_DeleteOnClose);
  import->open();
}

void FoldersPage::pickFolder(int folder) {
  // An empty path means no folder was chosen, and the box keeps its text.
  const QString path = dialog_.askForFolder();
  if (!path.isEmpty())
    dialog_.takePath(boxes_.at(size_t(folder)), path);
}

void FoldersPage::openFolder(int folder) {
  // Only an existing folder is handed to the desktop; a file is never opened
  // or run from here.
  const QString text = boxes_.at(size_t(folder))->text();
  // A relative path is turned away because it would be resolved against the process's current
  // folder, which the user does not see.
  if (text.isEmpty() || !QDir::isAbsolutePath(text))
    return;
  const QFileInfo info(text);
  // isDir() is also false for a path that does not exist, so this one test covers both cases.
  if (!info.isDir())
    return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace soratobi
