/*
 * Defines both logging categories, with messages below warning level off by default.
 */
#include "render/RenderLogging.h"

namespace soratobi {

Q_LOGGING_CATEGORY(lcRender, "soratobi.render", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRenderTimes, "soratobi.render.times", QtWarningMsg)

} // namespace soratobi
