/*
 * Waits on a single-shot timer, then opens the player's output and hands it the non-empty,
 * distinct paths.
 */
#include "sound/SoundWarmer.h"

namespace soratobi {

SoundWarmer::SoundWarmer(SoundPlayer &player, Names names, int delayMs)
    : player_(player), names_(std::move(names)) {
  timer_.setSingleShot(true);
  timer_.setInterval(delayMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { warm(); });
}

void SoundWarmer::schedule() { timer_.start(); }

void SoundWarmer::warm() {
  // A direct call cancels a pending wait, so the same work does not run twice.
  timer_.stop();
  player_.openOutput();
  if (!names_)
    return;
  QStringList paths = names_();
  paths.removeAll(QString());
  paths.removeDuplicates();
  player_.prepareSounds(paths);
}

} // namespace soratobi
