#pragma once

#include "common/Pickers.h"

#include <QStringList>

namespace soratobi {

// Pickers that answer from a script instead of showing a dialog, and keep
// what each dialog would have shown.
class ScriptedPickers : public Pickers {
public:
  QString chooseFile(QWidget *, int, const QList<FileFilter> &filter, const QString &,
                     const QString &title) override {
    titles << title;
    filters << filter;
    return answer;
  }
  QString chooseSaveFile(QWidget *, const QList<FileFilter> &filter, const QString &initial,
                         const QString &title) override {
    titles << title;
    filters << filter;
    initials << initial;
    return answer;
  }
  QString chooseFolder(QWidget *, const QString &prompt) override {
    titles << prompt;
    return answer;
  }
  std::optional<uint32_t> chooseColor(QWidget *, uint32_t colour,
                                      CustomColorTable &customColors) override {
    shownColours << colour;
    customColors[0] = customColour;
    if (!colourChosen)
      return std::nullopt;
    return chosenColour;
  }
  std::optional<QDate> chooseDate(QWidget *, const QDate &) override {
    if (!dateChosen)
      return std::nullopt;
    return chosenDate;
  }

  // Empty: the user cancels.
  QString answer;
  bool colourChosen = false;
  uint32_t chosenColour = 0;
  int32_t customColour = 0;
  bool dateChosen = false;
  QDate chosenDate;

  QStringList titles;
  // Where the save-file dialogs would have started.
  QStringList initials;
  QList<QList<FileFilter>> filters;
  QList<uint32_t> shownColours;
};

} // namespace soratobi
