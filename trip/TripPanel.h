#pragma once

#include "trip/TicketDrawing.h"

namespace soratobi {

// The parts of the control panel that the trip controller switches: the
// trip's buttons and the numbered-ticket preview beside the panel.
class TripPanel {
public:
  virtual ~TripPanel() = default;

  // After the first good Reset: the step buttons (データ戻し, データ送り)
  // and the display clear (表示消去) work from then on.
  virtual void enableTripButtons() = 0;
  // While the display is cleared the route entry, the step buttons, the
  // announcement group and the scroll settings take no input; released,
  // they do again, the announcement group only when announcementsUsable.
  virtual void lockForClearedDisplay() = 0;
  virtual void unlockAfterClearedDisplay(bool announcementsUsable) = 0;

  // The ticket preview: emptied at every board update, then drawn when the
  // preview is in use.
  virtual void clearTicket() = 0;
  virtual void drawTicket(const TicketDrawing &drawing) = 0;
  // The company chosen in the preview's list (-1: none).
  virtual int ticketCompany() const = 0;
};

} // namespace soratobi
