#pragma once

#include "settings/SettingsRecords.h"

#include <QString>

namespace soratobi {

// Records 1 to 6 with every option set away from its start value; the ticket
// preview's plug-in is pluginPath. The ON2 picture pair holds a state a user
// cannot click (neither selected), to show that pairs are kept field by field.
inline OptionInfo changedOptionInfo(const QString &pluginPath = QString()) {
  OptionInfo o;
  o.dataDir = {QStringLiteral("/srv/運賃"), QStringLiteral("/srv/announcements")};
  o.panel = {0,
             0x0000FF,
             0x00FF00,
             0xFF0000,
             11,
             1,
             0,
             -1,
             0,
             -1,
             0,
             -1,
             0,
             0,
             QStringLiteral("/p/off.bmp"),
             QStringLiteral("/p/on1.gif"),
             QStringLiteral("/p/on2.jpg")};
  o.degitColor = {0x111111, 0x222222, 0x333333, 1, 39, 1, 1, 20, 1, 2, 1, 149, 7};
  o.chimei = {0x444444, 0x555555, 4, 1};
  o.sound = {QStringLiteral("/s/route.wav"),
             QStringLiteral("/s/reset.wav"),
             0,
             -1,
             -1,
             0,
             QStringLiteral("/s/step.wav"),
             9,
             QStringLiteral("/s/1.wav"),
             QStringLiteral("/s/2.wav"),
             QStringLiteral("/s/3.wav"),
             0,
             -1,
             0,
             -1,
             QStringLiteral("/s/t.wav"),
             QStringLiteral("/s/t1.mid"),
             QStringLiteral("/s/t2.mid"),
             QStringLiteral("/s/t3.mid")};
  o.seiriPrev = {1, pluginPath, 0, 0, -1, QStringLiteral("2008/01/04")};
  return o;
}

} // namespace soratobi
