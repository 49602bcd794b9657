#pragma once

#include <QLoggingCategory>

namespace soratobi {

// The program's logging categories, one for each part that has something to
// say on standard error: a missing font, a silent sound module, a first-run
// patch that does not apply. What the user is told goes through
// MessageSink; these are notes for whoever runs the program from a
// terminal. QT_LOGGING_RULES silences or widens them, for example
// "soratobi.fonts.warning=false" or "soratobi.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcFonts)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcRoute)

} // namespace soratobi
