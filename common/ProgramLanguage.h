#pragma once

class QCoreApplication;

namespace soratobi {

// The language a program's messages are in. The simulator's windows are
// always Japanese; the command-line programs speak the language of the
// locale, as the system's own tools do.
enum class ProgramLanguage { English, Japanese };

// The language the environment asks for: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty; "ja..." is Japanese, anything else
// ("C", "POSIX", "en_US.UTF-8", unset) English.
ProgramLanguage languageFromEnvironment();

// Installs the program's own catalogue and Qt's for language on app (none
// is needed for English, the language of the texts in the code). Returns
// false when a catalogue could not be loaded; the texts stay in English then.
bool installLanguage(QCoreApplication &app, ProgramLanguage language);

} // namespace soratobi
