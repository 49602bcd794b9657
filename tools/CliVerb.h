#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace soratobi {

// The arguments of one verb after checking: its positional arguments in
// order and the value of each option.
struct CliArgs {
  QStringList positional;
  QMap<QString, QString> options;
  QString option(const QString &name) const { return options.value(name); }
  // Every value of an option that may be given more than once, in order.
  QStringList values(const QString &name) const {
    return options.contains(name) ? options.value(name).split(QLatin1Char('\n')) : QStringList{};
  }
  bool given(const QString &name) const { return options.contains(name); }
};

// An option of a verb, given at most once. One with a valueName takes a value
// and must be given unless it is optional; one without is a switch, present
// in CliArgs with an empty value when given.
struct CliOption {
  QString name;      // "-o"
  QString valueName; // "OUT.hy3"; empty for a switch such as "--force"
  QString help;
  bool optional = false;
  // May be given more than once (its values kept in order).
  bool repeatable = false;

  bool isSwitch() const { return valueName.isEmpty(); }
  QString usage() const;
};

// One verb of a command ("route build"): how it is called, what it does.
struct CliVerb {
  QString name;
  QStringList positional; // placeholders, "IN.csv"
  QList<CliOption> options;
  QString summary; // one line for the command list
  QString help;    // what it does, in lines of at most 78 characters
  std::function<int(const CliArgs &)> run;

  QString synopsis(const QString &command) const;
};

// A command of the tool with its verbs.
struct CliCommandSet {
  QString name; // "route"
  QString summary;
  QList<CliVerb> verbs;

  // The list of verbs, one synopsis and summary a line, for the top-level
  // usage text.
  QString verbList() const;
  // Runs args (the verb and its arguments): help with "-h", "--help" or
  // "help" as the verb or among the arguments, exit 0; a usage fault (an
  // unknown verb or option, a missing or extra argument) on stderr, exit 2;
  // else the verb's own exit code. A verb's CliError is printed and exits
  // with its code.
  int run(QStringList args) const;
};

} // namespace soratobi
