#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace soratobi {

// The version box: the program's text (lines ending in CR LF) and an OK
// button.
class VersionDialog : public QDialog {
  Q_OBJECT
public:
  explicit VersionDialog(const QString &text, QWidget *owner = nullptr);

  QLabel *textLabel() const { return text_; }
  QPushButton *okButton() const { return ok_; }

private:
  QLabel *text_ = nullptr;
  QPushButton *ok_ = nullptr;
};

// Shows text modally in the version box owned by owner; returns once the box
// is closed.
void showVersionBox(QWidget *owner, const QString &text);

} // namespace soratobi
