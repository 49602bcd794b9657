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
  bool chooseColor(QWidget *, uint32_t &colour, CustomColorTable &customColors) override {
    shownColours << colour;
    customColors[0] = customColour;
    if (!colourChosen)
      return false;
    colour = chosenColour;
    return true;
  }
  bool Call_dlg111(QWidget *, QDate &date) override {
    if (!dateChosen)
      return false;
    date = chosenDate;
    return true;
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
