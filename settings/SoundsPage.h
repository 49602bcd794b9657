#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace soratobi {

class OptionsDialog;

// Page 5 of the options dialog, "サウンド": the sound files with their
// pickers (route set, Reset, the step sounds, the chimes before an
// announcement) and how the step sound and the chime are chosen and played.
// The step sounds and the chimes are two groups behind two tab buttons.
class SoundsPage : public OptionsPage {
public:
  // The groups behind the tab buttons.
  enum Tab { ChimeTab = 0, StepTab = 1 };

  // One sound: its file box and its "..." picker.
  struct SoundRow {
    QLineEdit *box = nullptr;
    QPushButton *picker = nullptr;
  };

  explicit SoundsPage(OptionsDialog &dialog);

  const SoundRow &routeSet() const { return routeSet_; }
  const SoundRow &reset() const { return reset_; }
  const SoundRow &step() const { return step_; }
  // The step sounds by the column's value 1..3 (k = value - 1).
  const SoundRow &stepByColumn(int k) const { return stepByColumn_.at(size_t(k)); }
  const SoundRow &chime() const { return chime_; }
  // The chimes by the announcement's flag 1..3 (k = flag - 1).
  const SoundRow &chimeByFlag(int k) const { return chimeByFlag_.at(size_t(k)); }

  QRadioButton *tabButton(int tab) const { return tabButtons_.at(size_t(tab)); }
  QGroupBox *tabGroup(int tab) const { return tabGroups_.at(size_t(tab)); }
  QRadioButton *stepAlwaysButton() const { return stepAlwaysButton_; }
  QRadioButton *stepByColumnButton() const { return stepByColumnButton_; }
  QRadioButton *stepWaitButton() const { return stepWaitButton_; }
  QRadioButton *stepNoWaitButton() const { return stepNoWaitButton_; }
  QComboBox *stepColumnList() const { return stepColumnList_; }
  QRadioButton *chimeAlwaysButton() const { return chimeAlwaysButton_; }
  QRadioButton *chimeByFlagButton() const { return chimeByFlagButton_; }
  QRadioButton *chimeWaitButton() const { return chimeWaitButton_; }
  QRadioButton *chimeNoWaitButton() const { return chimeNoWaitButton_; }

  // Brings the group of a tab to the front.
  void showTab(int tab);

private:
  void buildStepGroup(QGroupBox *group);
  void buildChimeGroup(QGroupBox *group);
  // A row: a caption, the sound's box (named name) and its picker, bound to
  // the option member names.
  template <class Member>
  SoundRow soundRow(QWidget *parent, const char *caption, const QString &name, QRect box,
                    Member member);
  void pickSound(QLineEdit *box);

  OptionsDialog &dialog_;
  SoundRow routeSet_;
  SoundRow reset_;
  SoundRow step_;
  std::array<SoundRow, 3> stepByColumn_{};
  SoundRow chime_;
  std::array<SoundRow, 3> chimeByFlag_{};
  std::array<QRadioButton *, 2> tabButtons_{};
  std::array<QGroupBox *, 2> tabGroups_{};
  QRadioButton *stepAlwaysButton_ = nullptr;
  QRadioButton *stepByColumnButton_ = nullptr;
  QRadioButton *stepWaitButton_ = nullptr;
  QRadioButton *stepNoWaitButton_ = nullptr;
  QComboBox *stepColumnList_ = nullptr;
  QRadioButton *chimeAlwaysButton_ = nullptr;
  QRadioButton *chimeByFlagButton_ = nullptr;
  QRadioButton *chimeWaitButton_ = nullptr;
  QRadioButton *chimeNoWaitButton_ = nullptr;
};

} // namespace soratobi
