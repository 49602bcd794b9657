#pragma once

#include "options/Options.h"
#include "settings/OptionsPage.h"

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
// dialog's page frame page(5); the dialog owns the page.
class PluginPage : public OptionsPage {
public:
  explicit PluginPage(OptionsDialog &dialog);

  QCheckBox *useBox() const { return useBox_; }
  QGroupBox *pluginGroup() const { return pluginGroup_; }
  QLineEdit *pluginPathBox() const { return pluginPathBox_; }
  QPushButton *pluginPickerButton() const { return pluginPickerButton_; }
  QPushButton *clearPluginButton() const { return clearPluginButton_; }
  QListWidget *pluginPropertyList() const { return pluginPropertyList_; }
  QPlainTextEdit *pluginNotesBox() const { return pluginNotesBox_; }
  QGroupBox *dateGroup() const { return dateGroup_; }
  QRadioButton *dateButton(int i) const { return dateButtons_.at(size_t(i)); }
  QLabel *fixedDateLabel() const { return fixedDateLabel_; }
  QPushButton *datePickerButton() const { return datePickerButton_; }

  // Loads the description of the plug-in at path into the page and tells
  // the panel's side (its preview takes the ticket's size, its company list
  // the plug-in's names). 0 when path is empty or not a valid plug-in
  // (nothing changes then), 2 after a load.
  int32_t loadPlugin(const QString &path);

  // The model into the page's controls, the plug-in's description shown
  // again when its path changed.
  void showModel(const Options &options) override;
  // The plug-in and date groups shown while the preview is used.
  void applyRules(const Options &options) override;

  // The fixed date label's form of a date: year, month and day as yyyy/mm/dd.
  static QString fixedDateText(int year, int month, int day);

private:
  void build(QGroupBox *page);
  void buildPluginGroup(QGroupBox *page);
  void buildDateGroup(QGroupBox *page);

  // The plug-in's properties and notes, without telling the panel.
  bool describePlugin(const QString &path, PlgInfo &info);
  void choosePlugin();
  void clearPlugin();
  void chooseDate();

  OptionsDialog &dialog_;
  // The plug-in whose description the page shows.
  QString describedPath_;

  QCheckBox *useBox_ = nullptr;
  QGroupBox *pluginGroup_ = nullptr;
  QLineEdit *pluginPathBox_ = nullptr;
  QPushButton *pluginPickerButton_ = nullptr;
  QPushButton *clearPluginButton_ = nullptr;
  QListWidget *pluginPropertyList_ = nullptr;
  QPlainTextEdit *pluginNotesBox_ = nullptr;
  QGroupBox *dateGroup_ = nullptr;
  std::array<QRadioButton *, 3> dateButtons_{};
  QLabel *fixedDateLabel_ = nullptr;
  QPushButton *datePickerButton_ = nullptr;
};

} // namespace soratobi
