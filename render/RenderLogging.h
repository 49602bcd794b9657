#pragma once

#include <QLoggingCategory>

namespace soratobi {

// What a render notes on standard error besides its progress: the messages
// the simulator showed, and actions that had to wait for a wait to end.
Q_DECLARE_LOGGING_CATEGORY(lcRender)

} // namespace soratobi
