/*
 * Shows how the speech engine pronounces texts once the readings dictionaries are applied. Both
 * verbs first merge the dictionaries and then obtain the engine; reading analyses one given text,
 * while check gathers the texts of a route folder that contain a dictionary name. For each of
 * those, say() produces two pronunciations, and check reports the pairs that sound different. The
 * engine runs happen in parallel, with the voice and the dictionary shared read-only between them.
 */
#include "tools/SpeechCommand.h"

#include "route/RouteFile.h"
#include "sound/AnnouncementData.h"
#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechAnalysis.h"
#include "tools/CliCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace soratobi {

namespace {

// A readings dictionary is a few thousand names at most.
constexpr qint64 DictionaryLimit = 16 * 1024 * 1024;
// A route file: at most 32767 records of at most 65839 bytes.
constexpr qint64 RouteLimit = qint64(32767) * RouteFile::MaxRecordBytes + 2;
// Applies to the read that check makes ahead of AnnouncementData::load.
constexpr qint64 AnnouncementLimit = 16 * 1024 * 1024;

// A parse error becomes a CliError whose text comes from the parser, which was given the input's
// display name for it.
ReadingDictionary readDictionary(const QString &path) {
  const QByteArray bytes =
      Cli::readInput(path, DictionaryLimit, CliText::tr("a readings dictionary"));
  auto d = ReadingDictionary::parse(bytes, Cli::inputName(path));
  if (!d)
    throw CliError(d.error().text());
  return *d;
}

// The user's dictionary, then the folder's, then those given, each over the
// ones before.
ReadingDictionary dictionaries(const QString &folder, const QStringList &files) {
  // The order of paths is the order of precedence: overlay is called from first to last, so a name
  // in both the user's and the folder's file takes the folder's reading.
  ReadingDictionary merged;
  QStringList paths;
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/soratobi/") + ReadingDictionary::fileName();
  // Only the two default places may be absent without complaint. Files named by option are not
  // tested here and go straight to the reader.
  if (QFileInfo::exists(user))
    paths << user;
  if (!folder.isEmpty()) {
    if (!QFileInfo(folder).isDir())
      throw CliError(CliText::tr("%1 is not a folder").arg(folder));
    const QString route = QDir(folder).filePath(ReadingDictionary::fileName());
    if (QFileInfo::exists(route))
      paths << route;
  }
  paths << files;
  for (const QString &p : paths)
    merged.overlay(readDictionary(p));
  return merged;
}

// Tests for the engine before any analysis, so a missing installation gives one clear message with
// exit status 1 instead of a failure for each text.
OpenJTalkVoice engine() {
  OpenJTalkVoice voice;
  if (!voice.installed())
    throw CliError(CliText::tr("the speech engine (Open JTalk with its dictionary and voice) "
                               "is not installed"),
                   ExitInputRefused);
  return voice;
}

// What the engine says for text: as it will be spoken (the dictionary applied
// where it does not cut into a longer word), and as the dictionary alone
// would have it (every written form replaced).
struct Said {
  QString spoken;
  QString expected;
  // Set when either analysis gave no result; both strings are then left empty and must not be
  // compared.
  bool failed = false;
};
Said say(const OpenJTalkVoice &voice, const ReadingDictionary &dictionary, const QString &text) {
  Said out;
  // The two calls differ only in how the dictionary is applied: withReadings can leave a name
  // alone inside a longer word, apply replaces it regardless. A difference in the results
  // therefore points to a name the engine will not say as the dictionary has it.
  const auto spoken =
      SpeechAnalysis::analyse(voice, SpeechAnalysis::withReadings(voice, dictionary, text));
  const auto expected =
      SpeechAnalysis::analyse(voice, dictionary.apply(OpenJTalkVoice::speakableText(text)));
  if (!spoken || !expected) {
    out.failed = true;
    return out;
  }
  out.spoken = SpeechAnalysis::pronunciation(*spoken);
  out.expected = SpeechAnalysis::pronunciation(*expected);
  return out;
}

// The dictionaries are read before the engine is sought, so a bad dictionary is reported even
// where no engine is installed.
int reading(const CliArgs &a) {
  const ReadingDictionary dictionary =
      dictionaries(a.option(QStringLiteral("--folder")), a.values(QStringLiteral("--dictionary")));
  const OpenJTalkVoice voice = engine();
  const QString text = a.positional[0];
  const auto words =
      SpeechAnalysis::analyse(voice, SpeechAnalysis::withReadings(voice, dictionary, text));
  if (!words)
    throw CliError(CliText::tr("the speech engine failed on the text"), ExitInputRefused);
  Cli::print(SpeechAnalysis::pronunciation(*words).toUtf8() + '\n');
  return ExitSuccess;
}

// One text of a route to check: where it comes from and what it says.
struct Checked {
  QString route;
  // A translated label that counts from 1, such as "stop 3" for index 2.
  QString where;
  QString text;
  // Left empty when the text is collected; the parallel pass fills it in.
  Said said;
};

// Collects first, analyses next and reports last, so the slow engine runs can share the cores
// while the report keeps the order of the files.
int check(const CliArgs &a) {
  const QString folder = a.positional[0];
  if (!QFileInfo(folder).isDir())
    throw CliError(CliText::tr("%1 is not a folder").arg(folder));
  const ReadingDictionary dictionary =
      dictionaries(folder, a.values(QStringLiteral("--dictionary")));
  const OpenJTalkVoice voice = engine();
  const QDir dir(folder);
  const auto &entries = dictionary.entries();
  // A plain substring test on the written forms. With no dictionary entries nothing matches, so
  // the report reads 0 of 0 and the exit status is 0.
  const auto named = [&entries](const QString &text) {
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&text](const ReadingEntry &e) { return text.contains(e.written); });
  };

  // Stops of all route files come first, then announcements, each by file name. The map below
  // changes the elements in place, so this order carries through to the report.
  QList<Checked> texts;
  for (const QString &file : dir.entryList({QStringLiteral("*.hy3")}, QDir::Files, QDir::Name)) {
    // Drops ".hy3": 12.hy3 is reported as route 12.
    const QString route = file.chopped(4);
    const QList<RouteStop> stops = RouteFile::parse(
        Cli::readInput(dir.filePath(file), RouteLimit, CliText::tr("a route file")));
    for (int i = 0; i < stops.size(); ++i)
      if (named(stops[i].stopName))
        texts << Checked{route, CliText::tr("stop %1").arg(i + 1), stops[i].stopName, {}};
  }
  for (const QString &file : dir.entryList({QStringLiteral("*tp.csv")}, QDir::Files, QDir::Name)) {
    // Drops "tp.csv", six characters, so 12tp.csv is also route 12.
    const QString route = file.chopped(6);
    const QString path = dir.filePath(file);
    // The bytes are not kept: load() opens the path by itself, and this call puts the file through
    // the size limit and read checks first.
    Cli::readInput(path, AnnouncementLimit, CliText::tr("an announcement file"));
    AnnouncementData data;
    data.speechAvailable = true;
    // A file that was read but does not load is skipped with a warning. It does not count as a
    // difference, so the exit status can still be 0.
    if (!data.load(path).ok) {
      Cli::warn(CliText::tr("%1 does not load as an announcement file").arg(path));
      continue;
    }
    for (int i = 0; i < data.entries.size(); ++i)
      if (named(data.entries[i].text))
        texts << Checked{
            route, CliText::tr("announcement %1").arg(i + 1), data.entries[i].text, {}};
  }
  // Each text is two runs of the engine: on every core at once.
  QtConcurrent::blockingMap(
      texts, [&voice, &dictionary](Checked &c) { c.said = say(voice, dictionary, c.text); });

  // Counts engine failures as well as differing readings, so a text that could not be checked also
  // makes the exit status 1.
  int differing = 0;
  // Gathered and printed after the loop, so the failure warnings come out ahead of the list.
  QByteArray out;
  for (const Checked &c : texts) {
    if (c.said.failed) {
      Cli::warn(CliText::tr("route %1 %2: the speech engine failed on \"%3\"")
                    .arg(c.route, c.where, c.text));
      ++differing;
      continue;
    }
    // Compared as heard, not as spelled, so two ways of writing the same long vowel are not
    // reported.
    if (ReadingDictionary::asHeard(c.said.spoken) == ReadingDictionary::asHeard(c.said.expected))
      continue;
    ++differing;
    out += CliText::tr("route %1 %2: %3\n  said:       %4\n  dictionary: %5\n")
               .arg(c.route, c.where, c.text, c.said.spoken, c.said.expected)
               .toUtf8();
  }
  // Added even when nothing differs, so the output is never empty. The total covers only texts
  // that contain a dictionary name, not all texts of the folder.
  out += CliText::tr("%1 of %2 texts with names of the dictionaries read otherwise\n")
             .arg(differing)
             .arg(texts.size())
             .toUtf8();
  Cli::print(out);
  return differing == 0 ? ExitSuccess : ExitInputRefused;
}

} // namespace

// The option flags after the help texts matter: check and reading both take --dictionary
// repeatedly, and a.values() returns the files in a list for dictionaries().
const CliCommandSet &speechCommands() {
  static const CliCommandSet set{
      QStringLiteral("speech"),
      CliText::tr("What the speech engine says, with the readings dictionaries applied."),
      {
          {QStringLiteral("reading"),
           {QStringLiteral("TEXT")},
           {{QStringLiteral("--folder"), QStringLiteral("DIR"),
             CliText::tr("apply the dictionaries of the routes in DIR"), true},
            {QStringLiteral("--dictionary"), QStringLiteral("FILE"),
             CliText::tr("apply this dictionary too (may be given more than once)"), true, true}},
           CliText::tr("what the engine says for TEXT"),
           CliText::tr(
               "Prints on one line the pronunciation, in katakana as spoken, that the speech\n"
               "engine gives TEXT (1丁目 gives イッチョーメ), after applying the readings\n"
               "dictionaries: the user's, that of the route folder DIR with --folder, and\n"
               "each --dictionary FILE, each over the ones before. Exit status 1 when the\n"
               "speech engine is not installed or fails; 2 for a dictionary that cannot\n"
               "be read."),
           reading},
          {QStringLiteral("check"),
           {QStringLiteral("FOLDER")},
           {{QStringLiteral("--dictionary"), QStringLiteral("FILE"),
             CliText::tr("apply this dictionary too (may be given more than once)"), true, true}},
           CliText::tr("names read otherwise than the dictionaries"),
           CliText::tr("Lists every stop name (of the .hy3 files) and announcement (of the tp.csv\n"
                       "files) in FOLDER that holds a name of the readings dictionaries and whose\n"
                       "spoken reading differs from what the dictionaries give, with the route,\n"
                       "the stop or announcement, and both readings. Readings are compared as a\n"
                       "listener hears them (a long vowel written ウ or ー counts the same).\n"
                       "Exit status 1 when any differs or the engine is missing; 2 for an input\n"
                       "that cannot be read."),
           check},
      }};
  return set;
}

} // namespace soratobi
