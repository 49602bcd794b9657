#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace soratobi {

// The control panel's announcement group grpM_Tape as the announcement
// module drives it. Unset members are skipped.
struct AnnouncementGroupView {
  // The group box itself.
  std::function<void(bool)> setGroupEnabled;
  std::function<void(const QString &)> setGroupCaption;
  // The four buttons inside: 送り, 戻し, ■, 調整.
  std::function<void(bool)> setButtonsEnabled;
  // A note shown in the group (empty: none).
  std::function<void(const QString &)> setNote;
  // The window the speech dialog opens over.
  QWidget *owner = nullptr;
};

} // namespace soratobi
