#include "common/Logging.h"

namespace soratobi {

// Warnings and above are on by default, debug notes off.
Q_LOGGING_CATEGORY(lcSound, "soratobi.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFonts, "soratobi.fonts", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "soratobi.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRoute, "soratobi.route", QtWarningMsg)

} // namespace soratobi
