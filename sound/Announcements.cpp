/*
 * Steps through a route's announcements, sounding a chime and then speaking the entry, and keeps
 * the control group in line with whether speech can work. initSpeech makes the engine,
 * loadForRoute fills the shared data, and announceNext and announceBack move its position and
 * speak. Before texts are spoken or prepared, the readings dictionaries go to the engine again if
 * their files changed. A step that lands on another entry also has the entries around it prepared.
 * Once the player reports no sound, that state stays and overrides what the engine allows.
 */
#include "sound/Announcements.h"

#include "common/Logging.h"
#include "common/OsInfo.h"
#include "sound/ReadingDictionary.h"
#include "sound/SoundPlayer.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace soratobi {

namespace {

// The chime for an announcement's sound flag, or nothing for a flag other
// than 1..3.
const QString *flagChime(const AnnouncementOptions &o, int16_t flag) {
  // The flag comes from the file, so this bound keeps the index inside the three chimes: flag 3
  // picks flagChimes[2], flag 0 none.
  if (flag < 1 || flag > 3)
    return nullptr;
  return &o.flagChimes[size_t(flag - 1)];
}

} // namespace

Announcements::Announcements(AnnouncementData &data, SoundPlayer &player, OptionsSource options,
                             EngineFactory createEngine, OsNameSource osName)
    : data_(data), player_(player), options_(std::move(options)),
      createEngine_(std::move(createEngine)), osName_(std::move(osName)) {
  // isVista calls osName_ without a check, so an empty source is replaced here.
  if (!osName_)
    osName_ = operatingSystemName;
  player_.setUnavailableHandler([this] { noteNoSound(); });
}

// The handler captures this object, while the player is only referenced and may live on, so the
// handler is taken out here.
Announcements::~Announcements() { player_.setUnavailableHandler({}); }

void Announcements::setGroupView(AnnouncementGroupView view) {
  view_ = std::move(view);
  // Sound may have been found missing before this view was set; noting it again brings the
  // caption, the disabled state and the note to the new view.
  if (noSound_)
    noteNoSound();
}

void Announcements::noteNoSound() {
  noSound_ = true;
  if (!warned_)
    qCWarning(lcSound).noquote() << NoSoundNote;
  warned_ = true;
  data_.speechAvailable = false;
  if (view_.setGroupCaption)
    view_.setGroupCaption(CaptionUnavailable);
  setGroupEnabled(false);
  if (view_.setNote)
    view_.setNote(NoSoundNote);
}

bool Announcements::isVista() const { return osName_() == QLatin1String("Windows Vista"); }

void Announcements::setGroupEnabled(bool on) {
  if (view_.setGroupEnabled)
    view_.setGroupEnabled(on);
}

void Announcements::initSpeech() {
  if (!isVista() && createEngine_)
    engine_ = createEngine_();
  else
    engine_.reset();
  // A new engine has been given no readings, so the next refresh must hand them over even when the
  // files are unchanged.
  readingsGiven_ = false;
  data_.speechAvailable = engine_ != nullptr;
  if (view_.setGroupCaption)
    view_.setGroupCaption(data_.speechAvailable ? CaptionAvailable : CaptionUnavailable);
  setGroupEnabled(data_.speechAvailable);
  // Comes last, because it overrides the caption and the enabled state just set from the engine.
  if (noSound_ || player_.unavailable())
    noteNoSound();
}

void Announcements::releaseSpeech() {
  engine_.reset();
  readingsGiven_ = false;
}

void Announcements::setReadingsFolder(const QString &folder) {
  QString dir = folder;
  while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
    dir.chop(1);
  readingsFolder_ = dir;
}

QStringList Announcements::readingsFiles() const {
  return {ReadingDictionary::userFile(),
          readingsFolder_.isEmpty()
              ? QString()
              : readingsFolder_ + QLatin1Char('/') + ReadingDictionary::fileName()};
}

ReadingDictionary Announcements::readings() const {
  // The user's, then the route folder's over it.
  ReadingDictionary readings;
  for (const QString &file : readingsFiles()) {
    if (file.isEmpty())
      continue;
    // A dictionary that fails to load is logged and left out; the other one still counts.
    const Expected<ReadingDictionary, DictionaryError> d = ReadingDictionary::load(file);
    if (d)
      readings.overlay(*d);
    else
      qCWarning(lcSound).noquote() << d.error().text();
  }
  return readings;
}

void Announcements::refreshReadings() {
  if (!engine_)
    return;
  QString stamp;
  for (const QString &file : readingsFiles()) {
    const QFileInfo info(file);
    // A missing file is stamped with size -1 and time 0, so creating or deleting a dictionary
    // changes the stamp just as an edit does.
    stamp += QStringLiteral("%1 %2 %3\n")
                 .arg(file)
                 .arg(info.exists() ? info.size() : -1)
                 .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
  }
  if (readingsGiven_ && stamp == readingsStamp_)
    return;
  readingsStamp_ = stamp;
  readingsGiven_ = true;
  engine_->setReadings(readings());
}

QString Announcements::announcementPath(const QString &folder, const QString &key) {
  QString dir = folder;
  // Folders come from the options as the old tool wrote them, ending in "\".
  if (dir.endsWith(QLatin1Char('\\')))
    dir.chop(1);
  // Folder "C:\data\" with key "12" gives "C:\data/12tp.csv"; an empty folder gives plain
  // "12tp.csv".
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + key + QStringLiteral("tp.csv");
}

AnnouncementLoadResult Announcements::loadForRoute(const QString &folder, const QString &key) {
  if (isVista())
    return {false, QStringLiteral("announcements are not used on this system"), 0};
  // Must come before prepareAhead, which takes the route's dictionary from this folder.
  setReadingsFolder(folder);
  AnnouncementLoadResult r = data_.load(announcementPath(folder, key));
  if (!r.ok) {
    setGroupEnabled(false);
    return r;
  }
  if (data_.speechAvailable) {
    setGroupEnabled(true);
    if (view_.setButtonsEnabled)
      view_.setButtonsEnabled(true);
  }
  // Made while the lamp test runs.
  prepareAhead();
  return r;
}

bool Announcements::reloadForRoute(const QString &folder, const QString &key) {
  if (isVista() || speaking())
    return false;
  // Loaded into a separate object, so a failed read leaves the entries and the position in use
  // untouched.
  AnnouncementData fresh;
  fresh.speechAvailable = data_.speechAvailable;
  if (!fresh.load(announcementPath(folder, key)).ok)
    return false;
  // Keeps the position unless the file became shorter: position 8 with 5 entries left becomes 5.
  fresh.current = std::min(data_.current, fresh.entryCount);
  data_ = std::move(fresh);
  prepareAhead();
  return true;
}

void Announcements::playChime(const QString &file, const char *alias,
                              const AnnouncementOptions &o) {
  player_.playSoundFile(file, QString::fromLatin1(alias),
                        o.chimeSynchronous ? SoundWait::UntilEnd : SoundWait::NoWait, 0);
}

void Announcements::announceNext() {
  // Past the last entry the step is taken back in silence: at 5 of 5 it becomes 6, then 5 again.
  if (++data_.current > data_.entryCount) {
    data_.current = data_.entryCount;
    return;
  }
  const AnnouncementOptions o = options_ ? options_() : AnnouncementOptions{};
  const QString *chime = o.chimeAlways ? &o.alwaysChime : flagChime(o, soundFlag(data_.current));
  if (chime)
    playChime(*chime, "S3", o);
  speakEntry(data_.current);
  prepareAhead();
}

void Announcements::announceBack() {
  // From 1 the step gives 0 and returns to 1, with nothing new to prepare. From 0 it gives -1,
  // which counts as moved, and lands on 1.
  if (--data_.current < 1) {
    // From before the first entry the position comes onto it, silently.
    const bool moved = data_.current < 0;
    data_.current = 1;
    if (moved)
      prepareAhead();
    return;
  }
  const AnnouncementOptions o = options_ ? options_() : AnnouncementOptions{};
  // Going back the chime always follows the entry's flag, on the step
  // sound's channel.
  if (const QString *chime = flagChime(o, soundFlag(data_.current)))
    playChime(*chime, "S2", o);
  speakEntry(data_.current);
  prepareAhead();
}

// Leaves the position alone, so hearing an entry this way does not change what the next step
// speaks.
bool Announcements::playEntry(const AnnouncementEntry &entry) {
  if (!engine_)
    return false;
  const AnnouncementOptions o = options_ ? options_() : AnnouncementOptions{};
  const QString *chime = o.chimeAlways ? &o.alwaysChime : flagChime(o, entry.soundFlag);
  if (chime)
    playChime(*chime, "S3", o);
  return speakText(entry.text);
}

void Announcements::prepareTexts(const QStringList &texts) { prepareAhead(texts); }

bool Announcements::speaking() const {
  if (!engine_)
    return false;
  // Synthesising counts as well, so reloadForRoute already holds off before any speech is heard.
  const SpeechEngine::State state = engine_->speechState();
  return state == SpeechEngine::State::Synthesising || state == SpeechEngine::State::Speaking;
}

void Announcements::prepareAhead(const QStringList &first) {
  if (!engine_)
    return;
  refreshReadings();
  // 送り speaks the entry after the position, 戻し the one before it; two
  // presses go one further, and so on. The entry at the position comes last.
  QStringList texts = first;
  const int32_t here = data_.current;
  // At position 3 of 5 the order is 4, 2, 5, 1 and then 3. The distance runs up to the entry count
  // so that position 0 still reaches the last entry; an index without an entry is skipped.
  for (int32_t d = 1; d <= data_.entryCount; ++d)
    for (const int32_t index : {here + d, here - d})
      if (const AnnouncementEntry *e = data_.entry(index))
        texts.append(e->text);
  if (const AnnouncementEntry *e = data_.entry(here))
    texts.append(e->text);
  engine_->prepareTexts(texts);
}

bool Announcements::speakEntry(int32_t index) {
  const AnnouncementEntry *e = data_.entry(index);
  return e && speakText(e->text);
}

bool Announcements::speakText(const QString &text) {
  if (!engine_)
    return false;
  refreshReadings();
  // Earlier speech is stopped first, and when that fails the new text is not started.
  if (!engine_->stopSpeech() || !engine_->speakText(text))
    return false;
  if (engine_->speechState() == SpeechEngine::State::Failed)
    return engine_->stopSpeech();
  return true;
}

void Announcements::stopSpeaking() {
  if (engine_)
    engine_->stopSpeech();
}

void Announcements::showSpeechAdjust() {
  if (engine_)
    engine_->showSettingsDialog(view_.owner, AdjustTitle);
}

} // namespace soratobi
