#pragma once

#include "trip/TripPanel.h"

#include <QList>

namespace soratobi {

// The panel side of a trip as plain flags: which controls are enabled, and
// the tickets drawn since the preview was last cleared.
class RecordingTripPanel : public TripPanel {
public:
  void enableTripButtons() override { tripButtons = true; }
  void lockForClearedDisplay() override {
    locked = true;
    announcementGroup = false;
  }
  void unlockAfterClearedDisplay(bool announcementsUsable) override {
    locked = false;
    announcementGroup = announcementsUsable;
  }
  void clearTicket() override {
    ++ticketClears;
    tickets.clear();
  }
  void drawTicket(const TicketDrawing &drawing) override {
    tickets << drawing;
    allTickets << drawing;
  }
  int ticketCompany() const override { return company; }

  bool tripButtons = false;
  bool locked = false;
  bool announcementGroup = false;
  int ticketClears = 0;
  QList<TicketDrawing> tickets;    // since the last clear
  QList<TicketDrawing> allTickets; // every drawing
  int company = -1;
};

} // namespace soratobi
