#pragma once

#include <QLoggingCategory>

namespace soratobi {

// What a render notes on standard error besides its progress and its
// failure: the messages the simulator showed, and actions that ran late
// because their time fell inside a wait.
Q_DECLARE_LOGGING_CATEGORY(lcRender)
// How long each stage of a render took (StageTimes), at debug level: off
// unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcRenderTimes)

} // namespace soratobi
