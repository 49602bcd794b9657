/*
 * Moves values between a page's controls and the options through a list of bindings, and supplies
 * the helpers that pages build their controls with. Derived pages register bindings while they are
 * constructed; the dialog later calls showModel() and storeControls(), which walk that list in the
 * order of registration.
 */
#include "settings/OptionsPage.h"

#include "settings/Cp932Validator.h"
#include "settings/SettingsFile.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>

namespace soratobi {

OptionsPage::OptionsPage(QGroupBox *frame, std::function<void()> edited)
    : frame_(frame), edited_(std::move(edited)) {}

OptionsPage::~OptionsPage() = default;

void OptionsPage::showModel(const Options &options) {
  for (const Binding &b : bindings_)
    b.show(options);
}

void OptionsPage::storeControls(Options &options) const {
  for (const Binding &b : bindings_)
    b.store(options);
}

// Returns early when the state already fits. Selecting keeps exclusivity on, so Qt clears the
// other buttons; clearing has to suspend it, as Qt otherwise keeps the checked button checked.
void OptionsPage::setOption(QRadioButton *button, bool selected) {
  if (button->isChecked() == selected)
    return;
  QButtonGroup *g = button->group();
  const bool exclusive = g ? g->exclusive() : false;
  // Both settings are remembered and put back after setChecked(), so the group behaves as before
  // on the next click.
  const bool autoExclusive = button->autoExclusive();
  if (!selected) {
    // An exclusive group refuses to clear its checked button.
    if (g)
      g->setExclusive(false);
    button->setAutoExclusive(false);
  }
  button->setChecked(selected);
  if (!selected) {
    button->setAutoExclusive(autoExclusive);
    if (g)
      g->setExclusive(exclusive);
  }
}

QLabel *OptionsPage::label(QWidget *parent, const char *text, QRect geometry, bool wrap) {
  auto *l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(geometry);
  l->setWordWrap(wrap);
  if (wrap)
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QLabel *OptionsPage::note(QWidget *parent, const char *text, QRect geometry) {
  QLabel *l = label(parent, text, geometry, true);
  QFont f = l->font();
  // One point below the inherited size, so 9 becomes 8. This relies on a font sized in points; one
  // sized in pixels reports -1 here.
  f.setPointSizeF(f.pointSizeF() - 1);
  l->setFont(f);
  return l;
}

QGroupBox *OptionsPage::group(QWidget *parent, const char *title, QRect geometry) {
  return place(new QGroupBox(QString::fromUtf8(title), parent), geometry);
}

QPushButton *OptionsPage::ellipsisButton(QWidget *parent, QRect geometry) {
  return place(new QPushButton(QStringLiteral("..."), parent), geometry);
}

QLineEdit *OptionsPage::pathBox(QWidget *parent, QRect geometry, const QString &name) {
  auto *box = place(new QLineEdit(parent), geometry);
  // The validator checks typed text only. setText() bypasses it, which is why picked paths are
  // tested in OptionsDialog::takePath().
  box->setValidator(new Cp932Validator(box));
  box->setMaxLength(SettingsFile::MaxStringBytes);
  box->setAccessibleName(name);
  return box;
}

// Item index n - 1 shows the number n: with last 3 the list holds 1, 2, 3 and index 0 stands for
// 1.
QComboBox *OptionsPage::numberList(QWidget *parent, QRect geometry, int last, const QString &name) {
  auto *list = place(new QComboBox(parent), geometry);
  QStringList numbers;
  numbers.reserve(last);
  for (int n = 1; n <= last; ++n)
    numbers.append(QString::number(n));
  list->addItems(numbers);
  list->setCurrentIndex(0);
  list->setAccessibleName(name);
  return list;
}

void OptionsPage::nameControl(QWidget *control, const QString &name, const char *objectName) {
  control->setAccessibleName(name);
  control->setObjectName(QString::fromLatin1(objectName));
}

} // namespace soratobi
