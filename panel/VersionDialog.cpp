/*
 * Builds a modal box around one block of selectable text and an OK button, and runs it from
 * showVersionBox() until the user closes it.
 */
#include "panel/VersionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace soratobi {

VersionDialog::VersionDialog(const QString &text, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("バージョン情報"));
  setModal(true);
  auto *layout = new QVBoxLayout(this);
  // The text's CR LF line ends show as plain line breaks.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Trailing breaks go but inner ones stay: "a\r\n\r\nb\r\n" is shown as "a\n\nb", without an
  // empty line above the button.
  while (shown.endsWith(QLatin1Char('\n')))
    shown.chop(1);
  text_ = new QLabel(shown, this);
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(text_);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  // The layout holds the box at its size hint, so the text decides the size and the user cannot
  // drag it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showVersionBox(QWidget *owner, const QString &text) {
  VersionDialog box(text, owner);
  box.exec();
}

} // namespace soratobi
