/*
 * Moves a position through the loaded announcements, plays a chime chosen from the options and has
 * the engine speak the entry reached. InitSpeech has to run before LoadTapeData if a load is to
 * enable the group, because the load looks at the availability flag InitSpeech leaves in the
 * shared tape data. The view's callbacks are optional and are tested before use. Without an engine
 * the steps still move and chime, but nothing is spoken.
 */
#include "sound/mdlM_Tape.h"

#include "companion/OsInfo.h"
#include "sound/SoundPlayer.h"

namespace {

// The chime for an announcement's sound flag, or nothing for a flag other
// than 1..3.
const QString *flagChime(const TapeOptions &o, int16_t flag) {
  if (flag < 1 || flag > 3)
    return nullptr;
  // Flags count from 1 and the array from 0, so flag 2 picks flagChimes[1].
  return &o.flagChimes[size_t(flag - 1)];
}

} // namespace

mdlM_Tape::mdlM_Tape(TapeData &data, SoundPlayer &player, OptionsSource options,
                     EngineFactory createEngine, OsNameSource osName)
    : data_(data), player_(player), options_(std::move(options)),
      createEngine_(std::move(createEngine)), osName_(std::move(osName)) {
  // isVista() calls the source without a test, and calling an empty std::function throws.
  if (!osName_)
    osName_ = GetOsInfo;
}

mdlM_Tape::~mdlM_Tape() = default;

bool mdlM_Tape::isVista() const { return osName_() == QLatin1String("Windows Vista"); }

void mdlM_Tape::setGroupEnabled(bool on) {
  if (view_.setGroupEnabled)
    view_.setGroupEnabled(on);
}

void mdlM_Tape::InitSpeech() {
  // Where isVista() holds the factory is not even called; LoadTapeData refuses to load there as
  // well.
  if (!isVista() && createEngine_)
    engine_ = createEngine_();
  else
    engine_.reset();
  data_.SpeechAvailable = engine_ != nullptr;
  if (view_.setGroupCaption)
    view_.setGroupCaption(data_.SpeechAvailable ? CaptionAvailable : CaptionUnavailable);
  setGroupEnabled(data_.SpeechAvailable);
}

void mdlM_Tape::ReleaseSpeech() { engine_.reset(); }

QString mdlM_Tape::tapePath(const QString &folder, const QString &key) {
  QString dir = folder;
  // Folders come from the options as the old tool wrote them, ending in "\".
  if (dir.endsWith(QLatin1Char('\\')))
    dir.chop(1);
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  // An empty folder gives a relative path. The folder "tapes\" with key "01" becomes
  // "tapes/01tp.csv".
  return dir + key + QStringLiteral("tp.csv");
}

TapeLoadResult mdlM_Tape::LoadTapeData(const QString &folder, const QString &key) {
  if (isVista())
    return {false, QStringLiteral("announcements are not used on this system"), 0};
  TapeLoadResult r = data_.load(tapePath(folder, key));
  if (!r.ok) {
    setGroupEnabled(false);
    return r;
  }
  // Without speech the load still succeeds and the entries can be stepped through, but the group
  // is left as it is.
  if (data_.SpeechAvailable) {
    setGroupEnabled(true);
    if (view_.setButtonsEnabled)
      view_.setButtonsEnabled(true);
  }
  return r;
}

void mdlM_Tape::playChime(const QString &file, const char *alias, const TapeOptions &o) {
  player_.PlaySoundFile(file, QString::fromLatin1(alias), o.chimeSynchronous ? -1 : 0, 0);
}

void mdlM_Tape::TapeNext() {
  // Steps first and takes an overshoot back: at the last of 5 entries the position becomes 6,
  // returns to 5, and neither chime nor speech follows.
  if (++data_.TapePos > data_.TapeCount) {
    data_.TapePos = data_.TapeCount;
    return;
  }
  const TapeOptions o = options_ ? options_() : TapeOptions{};
  // The pointer leads into the local copy o, which therefore has to live until the chime has been
  // started.
  const QString *chime =
      o.chimeAlways ? &o.alwaysChime : flagChime(o, GetTapeSoundFlag(data_.TapePos));
  if (chime)
    playChime(*chime, "S3", o);
  SpeakTapeEntry(data_.TapePos);
}

void mdlM_Tape::TapeBack() {
  // From the first entry the position drops to 0 and is set back to 1, without speaking that entry
  // again.
  if (--data_.TapePos < 1) {
    data_.TapePos = 1;
    return;
  }
  const TapeOptions o = options_ ? options_() : TapeOptions{};
  // Going back the chime always follows the entry's flag, on the step
  // sound's channel.
  if (const QString *chime = flagChime(o, GetTapeSoundFlag(data_.TapePos)))
    playChime(*chime, "S2", o);
  SpeakTapeEntry(data_.TapePos);
}

bool mdlM_Tape::SpeakTapeEntry(int32_t index) {
  // Gives nullptr for an index outside the loaded entries, so callers need no range check of their
  // own.
  const TapeEntry *e = data_.entry(index);
  if (!engine_ || !e)
    return false;
  // Earlier speech is ended first; when that fails, the new text is not started.
  if (!engine_->StopSpeech() || !engine_->SpeakText(e->Text))
    return false;
  int32_t state = 0;
  if (!engine_->SpeechState(state))
    return false;
  if (state == SpeechEngine::Failed)
    return engine_->StopSpeech();
  return true;
}

void mdlM_Tape::StopSpeaking() {
  if (engine_)
    engine_->StopSpeech();
}

void mdlM_Tape::ShowSpeechAdjust() {
  if (engine_)
    engine_->ShowSettingsDialog(view_.owner, AdjustTitle);
}
