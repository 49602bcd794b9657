#pragma once

#include "settings/SettingsRecords.h"

namespace soratobi {

// The ticket preview page of the options dialog (page 6) as the settings see
// it: its controls copied to and from SeiriPrevInfo.
class TicketPreviewPage {
public:
  virtual ~TicketPreviewPage() = default;
  // chkUseSeiriPrev, txtSeiriPlgDir, Option4(0..2), Label10 into info.
  virtual void GetSeiriPrevInfo(SeiriPrevInfo &info) const = 0;
  // The same controls back from info, each running its click behaviour,
  // then SetPlgin on the restored plug-in path.
  virtual void SetSeiriPrevInfo(const SeiriPrevInfo &info) = 0;
};

} // namespace soratobi
