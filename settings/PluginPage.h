#pragma once

#include "options/Options.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace soratobi {

class OptionsDialog;
struct PlgInfo;

// Page 6 of the options dialog, "整理券プレビュー": switching the ticket
// preview on, choosing and clearing the ticket plug-in, what the plug-in
// can print, and which date the ticket carries. Its controls live in the
// dialog's page frame Frame1(5); the dialog owns the page.
class PluginPage {
public:
  explicit PluginPage(OptionsDialog &dialog);

  QCheckBox *chkUseSeiriPrev() const { return chkUseSeiriPrev_; }
  QGroupBox *Frame10() const { return frame10_; }
  QLineEdit *txtSeiriPlgDir() const { return txtSeiriPlgDir_; }
  QPushButton *Command1() const { return command1_; }
  QPushButton *Command11() const { return command11_; }
  QListWidget *List1() const { return list1_; }
  QPlainTextEdit *txtPlginComment() const { return txtPlginComment_; }
  QGroupBox *Frame7() const { return frame7_; }
  QRadioButton *Option4(int i) const { return option4_.at(size_t(i)); }
  QLabel *Label10() const { return label10_; }
  QPushButton *Command7() const { return command7_; }

  // Loads the description of the plug-in at path into the page and tells
  // the panel's side (its preview takes the ticket's size, its company list
  // the plug-in's names). 0 when path is empty or not a valid plug-in
  // (nothing changes then), 2 after a load.
  int32_t SetPlgin(const QString &path);

  // The page's controls into the model, and the model into them (the
  // plug-in's description shown again when its path changed).
  void storeControls(Options &options) const;
  void showModel(const Options &options);
  // The plug-in and date groups shown while the preview is used.
  void applyRules(const Options &options);

  // Label10's form of a date: year, month and day as yyyy/mm/dd.
  static QString fixedDateText(int year, int month, int day);

private:
  void build(QGroupBox *page);
  void buildPluginGroup(QGroupBox *page);
  void buildDateGroup(QGroupBox *page);

  // The plug-in's properties and notes, without telling the panel.
  bool describePlugin(const QString &path, PlgInfo &info);
  void onCommand1Click();
  void onCommand11Click();
  void onCommand7Click();

  OptionsDialog &dialog_;
  // The plug-in whose description the page shows.
  QString describedPath_;

  QCheckBox *chkUseSeiriPrev_ = nullptr;
  QGroupBox *frame10_ = nullptr;
  QLineEdit *txtSeiriPlgDir_ = nullptr;
  QPushButton *command1_ = nullptr;
  QPushButton *command11_ = nullptr;
  QListWidget *list1_ = nullptr;
  QPlainTextEdit *txtPlginComment_ = nullptr;
  QGroupBox *frame7_ = nullptr;
  std::array<QRadioButton *, 3> option4_{};
  QLabel *label10_ = nullptr;
  QPushButton *command7_ = nullptr;
};

} // namespace soratobi
