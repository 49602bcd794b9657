/*
 * Turns the words after a command name into a call of one of its verbs, a help text or a usage
 * fault. run() picks the verb and answers requests for help first, then parse() checks the
 * remaining words against the verb's table and the resulting CliArgs go to the verb's function.
 * The same table yields the synopsis and the help text. Faults travel as CliError and are printed
 * in one place, at the end of run().
 */
#include "tools/CliVerb.h"

#include "tools/CliCommand.h"

#include <cstdio>

namespace soratobi {

namespace {

bool isHelp(const QString &a) { return a == QLatin1String("-h") || a == QLatin1String("--help"); }

// A verb's call as the usage line shows it: broken between words where it
// would pass 80 columns after "usage: " in either language, the rest
// indented under it.
QString wrappedSynopsis(const QString &synopsis) {
  // After "usage: " a full line ends at column 77, which leaves a little room for a longer
  // translated word. The gtfs import call breaks after 59 characters, because "--fare-dir DIR"
  // would bring the line to 74.
  constexpr qsizetype width = 70;
  // An option with its value, and what brackets hold, stay on one line.
  QStringList words;
  int depth = 0;
  for (const QString &word : synopsis.split(QLatin1Char(' '))) {
    // A value is known only by its looks: a word all in capitals after one starting with "--",
    // such as ID after "--pattern". Bracketed options are kept together by depth instead.
    const bool valueOfOption = !words.isEmpty() && words.last().startsWith(QLatin1String("--")) &&
                               !word.startsWith(QLatin1Char('-')) && word == word.toUpper();
    if (depth > 0 || valueOfOption)
      words.last() += QLatin1Char(' ') + word;
    else
      words << word;
    // Updated after the word is placed, so "[--tape-dir" opens a group that "DIR]" still joins
    // before depth returns to 0.
    depth += int(word.count(QLatin1Char('['))) - int(word.count(QLatin1Char(']')));
  }
  QString out, line;
  for (const QString &word : words) {
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      out += line + QLatin1Char('\n');
      line = QString(8, QLatin1Char(' ')) + word;
    } else {
      line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
  }
  return out + line;
}

// A usage fault: the message, the usage line; exit code 2.
class UsageError : public CliError {
public:
  UsageError(const QString &message, const QString &usage)
      : CliError(message + QLatin1Char('\n') +
                 CliText::tr("usage: %1").arg(wrappedSynopsis(usage))) {}
};

CliArgs parse(const CliVerb &verb, const QString &synopsis, const QStringList &args) {
  CliArgs out;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    if (!optionsEnded && a == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    // "-" alone is a positional argument, as verbs take it for standard input; after "--" a word
    // with a leading dash is one too.
    if (optionsEnded || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
      if (out.positional.size() == verb.positional.size())
        throw UsageError(CliText::tr("unexpected argument '%1'").arg(a), synopsis);
      out.positional << a;
      continue;
    }
    const auto option = std::find_if(verb.options.begin(), verb.options.end(),
                                     [&a](const CliOption &o) { return o.name == a; });
    if (option == verb.options.end())
      throw UsageError(CliText::tr("unknown option '%1'").arg(a), synopsis);
    // Comes before the switch branch so that a repeated switch is refused as well.
    if (out.options.contains(a) && !option->repeatable)
      throw UsageError(CliText::tr("%1 given twice").arg(a), synopsis);
    if (option->isSwitch()) {
      out.options.insert(a, QString());
      continue;
    }
    if (i + 1 >= args.size())
      throw UsageError(CliText::tr("%1 needs %2").arg(a, option->valueName), synopsis);
    // The next word is the value whatever it looks like, so "-o -" and "--section -5" both parse;
    // ++i keeps the loop from reading it a second time.
    const QString &value = args[++i];
    // A repeatable option has one map entry with its values joined by line breaks, which
    // CliArgs::values() splits again in the same order.
    if (out.options.contains(a))
      out.options[a] += QLatin1Char('\n') + value;
    else
      out.options.insert(a, value);
  }
  if (out.positional.size() < verb.positional.size())
    throw UsageError(CliText::tr("missing %1").arg(verb.positional[out.positional.size()]),
                     synopsis);
  for (const CliOption &o : verb.options)
    if (!o.optional && !o.isSwitch() && !out.options.contains(o.name))
      throw UsageError(CliText::tr("missing %1 %2").arg(o.name, o.valueName), synopsis);
  return out;
}

// Text that fills its column still gets one space, so it cannot touch what follows:
// "--route-number N" has 16 characters and takes 17 in the 16-wide option column.
QString padded(const QString &s, qsizetype width) {
  return s.size() >= width ? s + QLatin1Char(' ') : s.leftJustified(width);
}

} // namespace

QString CliOption::usage() const {
  QString call = isSwitch() ? name : name + QLatin1Char(' ') + valueName;
  if (repeatable)
    call += QStringLiteral(" ...");
  return optional || isSwitch() ? QLatin1Char('[') + call + QLatin1Char(']') : call;
}

QString CliVerb::synopsis(const QString &command) const {
  QStringList parts{QStringLiteral("soratobi-cli"), command, name};
  parts << positional;
  for (const CliOption &o : options)
    parts << o.usage();
  return parts.join(QLatin1Char(' '));
}

QString CliCommandSet::verbList() const {
  constexpr qsizetype width = 80, summaryColumn = 38;
  QString out;
  for (const CliVerb &v : verbs) {
    // A call too long for its column is broken between words, and its
    // summary goes under it.
    QString line = QStringLiteral(" ");
    // mid(1) drops the program name. The line starts with one space and each word adds another, so
    // a call is indented by two, its continuation lines by eight.
    for (const QString &word : v.synopsis(name).split(QLatin1Char(' ')).mid(1)) {
      if (line.size() + 1 + word.size() > width) {
        out += line + QLatin1Char('\n');
        line = QString(8, QLatin1Char(' '));
      } else {
        line += QLatin1Char(' ');
      }
      line += word;
    }
    // A call shorter than the summary column keeps its summary beside it even when that runs past
    // the width. Clearing line makes padded() return 38 spaces, so a summary moved down still
    // starts in its column.
    if (line.size() + 1 + v.summary.size() > width - 2 && line.size() >= summaryColumn) {
      out += line + QLatin1Char('\n');
      line.clear();
    }
    out += padded(line, summaryColumn) + v.summary + QLatin1Char('\n');
  }
  return out;
}

int CliCommandSet::run(QStringList args) const {
  const QString usage = CliText::tr("usage: soratobi-cli %1 VERB ...\n\n%2\n\n%3\n"
                                    "\"soratobi-cli %1 VERB --help\" explains one verb.\n")
                            .arg(name, summary, verbList());
  if (args.isEmpty()) {
    std::fputs(qPrintable(usage), stderr);
    return ExitBadUsage;
  }
  QString verbName = args.takeFirst();
  if (verbName == QLatin1String("help") && args.size() == 1) {
    // "route help build" is "route build --help".
    verbName = args.takeFirst();
    args << QStringLiteral("--help");
  }
  if (isHelp(verbName) || verbName == QLatin1String("help")) {
    Cli::print(usage.toUtf8());
    return 0;
  }
  const auto verb = std::find_if(verbs.begin(), verbs.end(),
                                 [&verbName](const CliVerb &v) { return v.name == verbName; });
  try {
    if (verb == verbs.end())
      throw CliError(CliText::tr("unknown %1 verb '%2'\n%3").arg(name, verbName, usage.trimmed()));
    const QString synopsis = verb->synopsis(name);
    // Only words before "--" can ask for help. The request wins over missing or wrong arguments
    // because parse() has not run yet.
    const qsizetype end = args.indexOf(QStringLiteral("--"));
    const QStringList beforeEnd = end < 0 ? args : args.mid(0, end);
    if (std::any_of(beforeEnd.begin(), beforeEnd.end(), isHelp)) {
      QString text =
          CliText::tr("usage: %1\n\n%2\n").arg(wrappedSynopsis(synopsis), verb->help.trimmed());
      if (!verb->options.isEmpty()) {
        text += QLatin1Char('\n');
        for (const CliOption &o : verb->options)
          text += QStringLiteral("  ") +
                  padded((o.name + QLatin1Char(' ') + o.valueName).trimmed(), 16) + o.help +
                  QLatin1Char('\n');
      }
      Cli::print(text.toUtf8());
      return 0;
    }
    return verb->run(parse(*verb, synopsis, args));
  } catch (const CliError &e) {
    // Output already printed is pushed out first, so it comes before the message when both streams
    // go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "soratobi-cli: %s\n", e.what());
    return e.exitCode;
  }
}

} // namespace soratobi
