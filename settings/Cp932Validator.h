#pragma once

#include <QValidator>

namespace soratobi {

// Accepts only text that code page 932 can hold, the encoding the settings
// file stores paths in: a character it cannot hold is refused as typed or
// pasted, instead of turning into "?" in the file. So is a text longer than
// the 65,535 bytes a settings field holds.
class Cp932Validator : public QValidator {
  Q_OBJECT
public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override;
};

} // namespace soratobi
