#pragma once

// The options dialog's controls as tests find them: by their object names.

#include "board/DigitCell.h"
#include "settings/ColorButton.h"
#include "tests/support/FindPart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

namespace soratobi::OptionsParts {

using FindPart::part;

namespace detail {
inline const char *pick(std::initializer_list<const char *> names, int i) {
  if (i < 0 || i >= int(names.size()))
    qFatal("no control %d here", i);
  return names.begin()[i];
}
inline QString numbered(const char *name, int i) {
  return QString::fromLatin1(name) + QString::number(i);
}
} // namespace detail

// The column of page buttons (0..5) and OK.
inline QPushButton *pageButton(const QObject &d, int i) {
  return part<QPushButton>(d, detail::numbered("pageButton", i));
}
inline QPushButton *okButton(const QObject &d) { return part<QPushButton>(d, "okButton"); }

// Page 1: the folders of the fare files (0) and the announcement files (1),
// each with its folder picker and its "open in the file manager".
inline QLineEdit *folderBox(const QObject &d, int i) {
  return part<QLineEdit>(d, detail::pick({"fareFolderBox", "announcementFolderBox"}, i));
}
inline QPushButton *folderPickerButton(const QObject &d, int i) {
  return part<QPushButton>(d, detail::pick({"fareFolderPicker", "announcementFolderPicker"}, i));
}
inline QPushButton *openFolderButton(const QObject &d, int i) {
  return part<QPushButton>(d, detail::pick({"openFareFolder", "openAnnouncementFolder"}, i));
}
inline QPushButton *gtfsImportButton(const QObject &d) {
  return part<QPushButton>(d, "gtfsImportButton");
}

// Page 2: the ticket-number labels and the panel pictures; per backlight
// mode (0 OFF, 1 ON1, 2 ON2) the labels' colour, the picture group with its
// two choices, the file box and its picker.
inline QCheckBox *showTicketNumbersBox(const QObject &d) {
  return part<QCheckBox>(d, "showTicketNumbersBox");
}
inline QGroupBox *ticketNumberGroup(const QObject &d) {
  return part<QGroupBox>(d, "ticketNumberGroup");
}
inline ColorButton *ticketNumberColorButton(const QObject &d, int mode) {
  return part<ColorButton>(d, detail::numbered("ticketNumberColor", mode));
}
inline QComboBox *numberingList(const QObject &d) { return part<QComboBox>(d, "numberingList"); }
inline QCheckBox *padNumbersBox(const QObject &d) { return part<QCheckBox>(d, "padNumbersBox"); }
inline QGroupBox *panelPictureGroup(const QObject &d) {
  return part<QGroupBox>(d, "panelPictureGroup");
}
inline QRadioButton *automaticPicturesButton(const QObject &d) {
  return part<QRadioButton>(d, "automaticPictures");
}
inline QRadioButton *perModePicturesButton(const QObject &d) {
  return part<QRadioButton>(d, "perModePictures");
}
inline QGroupBox *modePictureGroup(const QObject &d, int mode) {
  return part<QGroupBox>(d, detail::numbered("modePictureGroup", mode));
}
inline QRadioButton *builtInPictureButton(const QObject &d, int mode) {
  return part<QRadioButton>(d, detail::numbered("builtInPicture", mode));
}
inline QRadioButton *userPictureButton(const QObject &d, int mode) {
  return part<QRadioButton>(d, detail::numbered("userPicture", mode));
}
inline QLineEdit *pictureFileBox(const QObject &d, int mode) {
  return part<QLineEdit>(d, detail::numbered("pictureFileBox", mode));
}
inline QPushButton *pictureFilePickerButton(const QObject &d, int mode) {
  return part<QPushButton>(d, detail::numbered("pictureFilePicker", mode));
}

// Page 3: the cells' colours (0 background, 1 unlit, 2 lit) with their
// preview cell, and the information digits. The checks: 0 stop position,
// 1 ticket number, 2 route number, 3 data column, 4 "0から数える"; the
// lists: the cells of the first four (0..3) and the data column (4).
inline ColorButton *digitColorButton(const QObject &d, int i) {
  return part<ColorButton>(d, detail::numbered("digitColor", i));
}
inline DigitCell *previewDigit(const QObject &d) { return part<DigitCell>(d, "previewDigit"); }
inline QCheckBox *infoDigitCheck(const QObject &d, int i) {
  return part<QCheckBox>(d, detail::pick({"stopPositionBox", "ticketNumberBox", "routeNumberBox",
                                          "dataColumnBox", "fromZeroBox"},
                                         i));
}
inline QComboBox *infoDigitList(const QObject &d, int i) {
  return part<QComboBox>(
      d, detail::pick({"stopPositionCellList", "ticketNumberCellList", "routeNumberCellList",
                       "dataColumnCellList", "dataColumnList"},
                      i));
}

// Page 4: the stop-name display's colours (0 background, 1 text), font and
// bold face.
inline ColorButton *stopNameColorButton(const QObject &d, int i) {
  return part<ColorButton>(d, detail::numbered("stopNameColor", i));
}
inline QComboBox *fontList(const QObject &d) { return part<QComboBox>(d, "fontList"); }
inline QCheckBox *boldBox(const QObject &d) { return part<QCheckBox>(d, "boldBox"); }

// Page 5: the sound files with their pickers: 0 route set, 1 Reset, 3 the
// announcement chime, 4..6 the chimes by flag 1..3, 7 the step sound, 8..10
// the step sounds by column value 1..3 (there is no 2). The tabs (0
// announcement chime, 1 step sound) and their groups.
namespace detail {
inline const char *soundName(int i) {
  return pick({"routeSetSound", "resetSound", "", "chimeSound", "chimeSound1", "chimeSound2",
               "chimeSound3", "stepSound", "stepSound1", "stepSound2", "stepSound3"},
              i);
}
// "chimeSound2" with "Box" is "chimeSoundBox2"; none for 2.
inline QString soundPart(int i, const char *kind) {
  const QString name = QString::fromLatin1(soundName(i));
  if (name.isEmpty())
    return {};
  const qsizetype last = name.size() - 1;
  if (name.at(last).isDigit())
    return name.left(last) + QLatin1String(kind) + name.mid(last);
  return name + QLatin1String(kind);
}
} // namespace detail
// Sound 2 is none: nullptr.
inline QLineEdit *soundBox(const QObject &d, int i) {
  const QString name = detail::soundPart(i, "Box");
  return name.isEmpty() ? nullptr : part<QLineEdit>(d, name);
}
inline QPushButton *soundPickerButton(const QObject &d, int i) {
  const QString name = detail::soundPart(i, "Picker");
  return name.isEmpty() ? nullptr : part<QPushButton>(d, name);
}
inline QRadioButton *soundTabButton(const QObject &d, int i) {
  return part<QRadioButton>(d, detail::pick({"chimeTab", "stepTab"}, i));
}
inline QGroupBox *soundGroup(const QObject &d, int i) {
  return part<QGroupBox>(d, detail::pick({"chimeGroup", "stepGroup"}, i));
}
inline QRadioButton *stepAlwaysButton(const QObject &d) {
  return part<QRadioButton>(d, "stepAlways");
}
inline QRadioButton *stepByColumnButton(const QObject &d) {
  return part<QRadioButton>(d, "stepByColumn");
}
inline QRadioButton *stepWaitButton(const QObject &d) { return part<QRadioButton>(d, "stepWait"); }
inline QRadioButton *stepNoWaitButton(const QObject &d) {
  return part<QRadioButton>(d, "stepNoWait");
}
inline QComboBox *stepColumnList(const QObject &d) { return part<QComboBox>(d, "stepColumnList"); }
inline QRadioButton *chimeAlwaysButton(const QObject &d) {
  return part<QRadioButton>(d, "chimeAlways");
}
inline QRadioButton *chimeByFlagButton(const QObject &d) {
  return part<QRadioButton>(d, "chimeByFlag");
}
inline QRadioButton *chimeWaitButton(const QObject &d) {
  return part<QRadioButton>(d, "chimeWait");
}
inline QRadioButton *chimeNoWaitButton(const QObject &d) {
  return part<QRadioButton>(d, "chimeNoWait");
}

} // namespace soratobi::OptionsParts
