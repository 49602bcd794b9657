#pragma once

class QCoreApplication;

namespace soratobi {

// Qt's own texts in Japanese whatever the system's locale: the standard
// buttons of message boxes (はい, いいえ, キャンセル), the colour, file and
// folder pickers, and the date picker's month and day names, and the
// program's own texts shared with the command-line programs. Reads Qt's
// Japanese catalogue from Qt's translations folder; false when it is
// missing (the texts then stay in English).
namespace QtJapanese {

bool install(QCoreApplication &app);

} // namespace QtJapanese

} // namespace soratobi
