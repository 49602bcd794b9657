/*
 * Defines the logging category for renders, with debug and info messages off by default.
 */
#include "render/RenderLogging.h"

namespace soratobi {

Q_LOGGING_CATEGORY(lcRender, "soratobi.render", QtWarningMsg)

} // namespace soratobi
