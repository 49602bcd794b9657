#pragma once

#include "options/Options.h"
#include "settings/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

class QGroupBox;
class QPushButton;

namespace soratobi {

// One page of the options dialog. Its controls live in the dialog's page
// frame; each control that edits an option is bound to that option once, by
// a row of the page's binding table, made where the control is made:
//
//   bindText(box, [](auto &o) -> auto & { return o.folders.fares; });
//
// The row names the option by a lambda that works on the model both ways
// (const to show it, not const to store it), so one row reads the control
// into the model and writes the model into the control, and tells the page's
// owner of every edit of the control. showModel and storeControls walk the
// table; a page adds what the table cannot say (enabling rules, previews).
class OptionsPage {
public:
  // edited runs after each edit of a bound control.
  OptionsPage(QGroupBox *frame, std::function<void()> edited);
  virtual ~OptionsPage();
  OptionsPage(const OptionsPage &) = delete;
  OptionsPage &operator=(const OptionsPage &) = delete;

  QGroupBox *frame() const { return frame_; }

  // The model into the bound controls, and the bound controls into the model.
  virtual void showModel(const Options &options);
  virtual void storeControls(Options &options) const;
  // What the options enable or show on the page (after each edit).
  virtual void applyRules(const Options &) {}

  // Sets an option button to a stored state: selecting it clears the other
  // buttons of its group, clearing it may leave the group without a choice.
  static void setOption(QRadioButton *button, bool selected);

protected:
  // The option a row's lambda names, without const.
  template <class Member>
  using OptionOf = std::remove_cvref_t<std::invoke_result_t<Member, Options &>>;

  template <class Member> void bindText(QLineEdit *box, Member member) {
    bind(
        member, [box] { return box->text(); }, [box](const QString &v) { box->setText(v); });
    watch(box, &QLineEdit::textChanged);
  }
  // A text the page sets itself (the label tells nobody of its change).
  template <class Member> void bindText(QLabel *label, Member member) {
    bind(
        member, [label] { return label->text(); },
        [label](const QString &v) { label->setText(v); });
  }
  template <class Member> void bindCheck(QCheckBox *box, Member member) {
    bind(
        member, [box] { return box->isChecked(); }, [box](bool v) { box->setChecked(v); });
    watch(box, &QCheckBox::toggled);
  }
  // A list choice: its 0-based index, -1 for none.
  template <class Member> void bindList(QComboBox *list, Member member) {
    bind(
        member, [list] { return list->currentIndex(); },
        [list](int v) { list->setCurrentIndex(v); });
    watch(list, &QComboBox::currentIndexChanged);
  }
  template <class Member> void bindColour(ColorButton *button, Member member) {
    bind(
        member, [button] { return button->value(); },
        [button](uint32_t v) { button->setValue(v); });
    watch(button, &ColorButton::valueChanged);
  }
  // A group of option buttons, each standing for one value of the option;
  // none selected is Unset.
  template <class Member>
  void bindChoice(Member member,
                  std::initializer_list<std::pair<QRadioButton *, OptionOf<Member>>> buttons) {
    using E = OptionOf<Member>;
    std::vector<std::pair<QRadioButton *, E>> all(buttons);
    bind(
        member,
        [all] {
          for (const auto &[button, value] : all)
            if (button->isChecked())
              return value;
          return E::Unset;
        },
        [all](E value) {
          // The selected one last: clearing a button after it would clear
          // the group.
          for (const auto &[button, v] : all)
            if (v != value)
              setOption(button, false);
          for (const auto &[button, v] : all)
            if (v == value)
              setOption(button, true);
        });
    for (const auto &[button, v] : all)
      watch(button, &QRadioButton::toggled);
  }

  // Runs the owner's edit handler (for an edit no bound control tells of).
  void edited() const { edited_(); }

  // The pieces the pages are made of, placed at fixed positions.
  template <class W> static W *place(W *widget, QRect geometry) {
    widget->setGeometry(geometry);
    return widget;
  }
  static QLabel *label(QWidget *parent, const char *text, QRect geometry, bool wrap = false);
  // A wrapped note in the smaller face.
  static QLabel *note(QWidget *parent, const char *text, QRect geometry);
  static QGroupBox *group(QWidget *parent, const char *title, QRect geometry);
  static QPushButton *ellipsisButton(QWidget *parent, QRect geometry);
  // A box for a path the settings file keeps: up to 65,535 bytes of code
  // page 932, as many characters at most (not the box's own 32,767).
  static QLineEdit *pathBox(QWidget *parent, QRect geometry, const QString &name);
  // A list of the numbers 1 to last, the first chosen.
  static QComboBox *numberList(QWidget *parent, QRect geometry, int last, const QString &name);
  // name is what assistive technology reads; objectName finds the control.
  static void nameControl(QWidget *control, const QString &name, const char *objectName);

private:
  struct Binding {
    std::function<void(const Options &)> show;
    std::function<void(Options &)> store;
  };

  template <class Member, class Read, class Write>
  void bind(Member member, Read read, Write write) {
    bindings_.push_back({[member, write](const Options &o) { write(member(o)); },
                         [member, read](Options &o) { member(o) = read(); }});
  }
  template <class W, class Signal> void watch(W *control, Signal signal) {
    QObject::connect(control, signal, control, [this] { edited_(); });
  }

  QGroupBox *frame_;
  std::function<void()> edited_;
  std::vector<Binding> bindings_;
};

} // namespace soratobi
