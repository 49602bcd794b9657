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

// Shows text modally in the version box owned by owner. kind is 1, the only
// kind of box there is. Returns 1 once the box is closed.
int32_t Call_dlg110(QWidget *owner, int32_t kind, const QString &text);

} // namespace soratobi
