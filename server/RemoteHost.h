#pragma once

#include "server/RemoteProtocol.h"

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QStringList>

namespace soratobi {

// What the server works on, given by the program: the board's pictures and
// state, and the one way in for a press. Everything is called on the UI
// thread.
class RemoteHost {
public:
  virtual ~RemoteHost() = default;

  virtual RemoteState state() const = 0;
  struct PressResult {
    bool taken = false;
    // The texts of the messages the press showed on the desktop.
    QStringList messages;
  };
  // Presses action as the panel's control would.
  virtual PressResult press(const TripAction &action) = 0;
  // The board drawn at scale (1 to 4) device pixels per board pixel.
  virtual QImage boardPicture(int scale) = 0;
  // The board's size and shape in its own pixels.
  virtual QSize boardSize() const = 0;
  virtual QRegion boardShape() const = 0;
};

} // namespace soratobi
