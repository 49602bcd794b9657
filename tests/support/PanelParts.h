/*
 * Looks up the control panel's lists, labels, groups, buttons and action, so that tests can work
 * them without access to the panel's members. Each function turns its arguments into an object
 * name and hands it to FindPart::part, which searches the panel's children at any depth. A name
 * that is missing, or belongs to a part of another type, ends the test through qFatal, so callers
 * need no null check. The parts stay owned by their parents, so a pointer must not be used after
 * the panel is gone.
 */
#pragma once

// The control panel's parts as tests find them: by their object names.

#include "panel/ReverseScrollBar.h"
#include "tests/support/FindPart.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <QtGlobal>

namespace soratobi::PanelParts {

using FindPart::part;

// Entry panel 0 (the lists) and 1 (the keypad).
inline QGroupBox *entryPanel(const QObject &panel, int i) {
  return part<QGroupBox>(panel,
                         i == 0 ? QStringLiteral("routeLists") : QStringLiteral("routeKeypad"));
}
inline QListWidget *routeDigitList(const QObject &panel, int i) {
  // The index goes into the name unchecked: 2 looks for "routeDigitList2", and an index that has
  // no list stops the test in part.
  return part<QListWidget>(panel, QStringLiteral("routeDigitList%1").arg(i));
}
inline QListWidget *sectionDigitList(const QObject &panel, int i) {
  return part<QListWidget>(panel, QStringLiteral("sectionDigitList%1").arg(i));
}
// The keypad's window: keypadText(0) the route, (2) the section.
inline QLabel *keypadText(const QObject &panel, int i) {
  // Any index but 0 gives the section, so 1 finds the same label as 2.
  return part<QLabel>(panel,
                      i == 0 ? QStringLiteral("keypadRoute") : QStringLiteral("keypadSection"));
}
inline QGroupBox *backlightGroup(const QObject &panel) {
  return part<QGroupBox>(panel, QStringLiteral("backlightGroup"));
}
inline QGroupBox *scrollGroup(const QObject &panel) {
  return part<QGroupBox>(panel, QStringLiteral("scrollGroup"));
}
// Slider 0 the scroll speed, 1 the wait before it.
inline QLabel *scrollCaption(const QObject &panel, int i) {
  return part<QLabel>(panel, i == 0 ? QStringLiteral("scrollSpeedCaption")
                                    : QStringLiteral("scrollWaitCaption"));
}
// Takes the same index as scrollCaption and scrollSlider: 1 means the wait in all three.
inline QLabel *scrollValue(const QObject &panel, int i) {
  return part<QLabel>(panel, i == 0 ? QStringLiteral("scrollSpeedValue")
                                    : QStringLiteral("scrollWaitValue"));
}
inline QPushButton *clearDisplayButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("clearDisplayButton"));
}
inline QGroupBox *announcementGroup(const QObject &panel) {
  return part<QGroupBox>(panel, QStringLiteral("announcementGroup"));
}
// Slider 0 the scroll speed, 1 the wait before it.
inline ReverseScrollBar *scrollSlider(const QObject &panel, int i) {
  return part<ReverseScrollBar>(panel, i == 0 ? QStringLiteral("scrollSpeedSlider")
                                              : QStringLiteral("scrollWaitSlider"));
}
inline QCheckBox *lateNightBox(const QObject &panel) {
  return part<QCheckBox>(panel, QStringLiteral("lateNightBox"));
}
// The search looks only at type and name, so a disabled or hidden button is found too.
inline QPushButton *announceBackButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("announceBackButton"));
}
inline QPushButton *announceNextButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("announceNextButton"));
}
inline QPushButton *stopAnnouncementButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("stopAnnouncementButton"));
}
inline QPushButton *adjustVoiceButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("adjustVoiceButton"));
}
inline QPushButton *settingsButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("settingsButton"));
}
inline QPushButton *versionButton(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("versionButton"));
}
inline QPushButton *previewOpener(const QObject &panel) {
  return part<QPushButton>(panel, QStringLiteral("previewOpener"));
}
// A QAction is no widget, so part's default type would not do; it is found only if its chain of
// QObject parents leads up to panel.
inline QAction *copyTicketAction(const QObject &panel) {
  return part<QAction>(panel, QStringLiteral("copyTicketAction"));
}

} // namespace soratobi::PanelParts
