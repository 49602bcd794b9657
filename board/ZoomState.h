#pragma once

class QSettings;

namespace soratobi {

// How the board is shown: at a whole factor in a window of its enlarged
// size, and whether it fills a screen instead. The factor stays what it was
// through full screen, for when the board leaves it.
struct ZoomState {
  int factor = 1;
  bool fullScreen = false;

  bool operator==(const ZoomState &) const = default;
  // Shown as the board window itself: its own size, not full screen.
  bool isPlain() const { return factor == 1 && !fullScreen; }

  // The state kept in settings (the program's own preferences, not the
  // settings file of the board); what is missing or not a state the board
  // can take is the plain board.
  static ZoomState read(const QSettings &settings);
  void write(QSettings &settings) const;
};

} // namespace soratobi
