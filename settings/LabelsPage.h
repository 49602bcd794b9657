/*
 * Declares the page that edits ticket-number labels and panel pictures, with getters through which
 * the dialog names its controls. The controls are created once in the constructor and the pointers
 * stay the same afterwards; their values travel through the bindings of the base class.
 */
#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace soratobi {

class ColorButton;
class OptionsDialog;

// Page 2 of the options dialog, "パネルと整理券番号表示": the ticket-number
// labels and the panel pictures. Per backlight mode (0 OFF, 1 ON1, 2 ON2):
// the labels' colour, the picture group with its two choices, the file box
// and its picker.
class LabelsPage : public OptionsPage {
public:
  explicit LabelsPage(OptionsDialog &dialog);

  QCheckBox *showTicketNumbersBox() const { return showTicketNumbersBox_; }
  QGroupBox *ticketNumberGroup() const { return ticketNumberGroup_; }
  // Getters taking a mode use at(), so a mode outside 0 to 2 throws std::out_of_range. A negative
  // mode does too, since the cast turns it into a huge index.
  ColorButton *ticketNumberColorButton(int mode) const {
    return ticketNumberColorButtons_.at(size_t(mode));
  }
  QComboBox *numberingList() const { return numberingList_; }
  QCheckBox *padNumbersBox() const { return padNumbersBox_; }
  QGroupBox *panelPictureGroup() const { return panelPictureGroup_; }
  QRadioButton *automaticPicturesButton() const { return automaticPicturesButton_; }
  QRadioButton *perModePicturesButton() const { return perModePicturesButton_; }
  QGroupBox *modePictureGroup(int mode) const { return modePictureGroups_.at(size_t(mode)); }
  QRadioButton *builtInPictureButton(int mode) const {
    return builtInPictureButtons_.at(size_t(mode));
  }
  QRadioButton *userPictureButton(int mode) const { return userPictureButtons_.at(size_t(mode)); }
  QLineEdit *pictureFileBox(int mode) const { return pictureFileBoxes_.at(size_t(mode)); }
  QPushButton *pictureFilePickerButton(int mode) const {
    return pictureFilePickers_.at(size_t(mode));
  }

  // Fills the numbering list with its twelve schemes, item 0 chosen.
  void fillNumberingList();

  // Reads only the options passed in, so edits must be stored before it is called.
  void applyRules(const Options &options) override;

private:
  // The builders run once, from the constructor, and fill the pointers below; the getters return
  // null before that.
  void buildTicketNumbers(QGroupBox *page, OptionsDialog &dialog);
  void buildPictures(QGroupBox *page, OptionsDialog &dialog);
  // The mode selects the file box that receives the path; cancelling changes nothing.
  void pickPicture(OptionsDialog &dialog, int mode);

  // Plain pointers without ownership: Qt's parent widgets delete the controls.
  QCheckBox *showTicketNumbersBox_ = nullptr;
  QGroupBox *ticketNumberGroup_ = nullptr;
  std::array<ColorButton *, 3> ticketNumberColorButtons_{};
  QComboBox *numberingList_ = nullptr;
  QCheckBox *padNumbersBox_ = nullptr;
  QGroupBox *panelPictureGroup_ = nullptr;
  // These two exclude each other through a shared button group. The second one makes the per-mode
  // frames matter.
  QRadioButton *automaticPicturesButton_ = nullptr;
  QRadioButton *perModePicturesButton_ = nullptr;
  // The five arrays from here on are indexed by backlight mode, so entry 1 of each belongs to the
  // same ON1 frame.
  std::array<QGroupBox *, 3> modePictureGroups_{};
  std::array<QRadioButton *, 3> builtInPictureButtons_{};
  std::array<QRadioButton *, 3> userPictureButtons_{};
  std::array<QLineEdit *, 3> pictureFileBoxes_{};
  std::array<QPushButton *, 3> pictureFilePickers_{};
};

} // namespace soratobi
