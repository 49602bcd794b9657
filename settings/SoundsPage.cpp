/*
 * Builds the options page for sound files: two fixed rows at the top, then two groups of rows that
 * share one place and are switched by tab buttons. The constructor lays out the fixed rows and the
 * tabs, lets the two build methods fill the groups, and then binds the radio pairs those methods
 * created. Each row and choice is tied to its option by a lambda that returns a reference to one
 * field of o.sounds, so the page keeps widget pointers and no option values. Later, a tab click
 * swaps the visible group and a picker click asks for a file for its own row.
 */
#include "settings/SoundsPage.h"

#include "common/ButtonAccessible.h"
#include "common/Pickers.h"
#include "settings/OptionsDialog.h"
#include "settings/ToggleTabButton.h"
#include "settings/WrapRadioButton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace soratobi {

using Sounds = Options::Sounds;

namespace {

// Indexed by k from 0 to 2 while the texts count from 1. The step rows and the chime rows share
// them, both as captions and as the tail of the names given to soundRow.
const char *const cases[3] = {"「1」の場合", "「2」の場合", "「3」の場合"};
// The name of the box of the sound played every time.
const QString always = QStringLiteral("常に鳴らすサウンド");

} // namespace

// The whole row is placed relative to box: with box at x 152 and 330 wide, the caption starts at x
// 10 and the picker at 152 + 330 + 4 = 486. A caller therefore needs 142 pixels free at the left
// when it passes a caption, and 32 at the right.
template <class Member>
SoundsPage::SoundRow SoundsPage::soundRow(QWidget *parent, const char *caption, const QString &name,
                                          QRect box, Member member) {
  SoundRow row;
  // A null caption leaves the label out, for the rows where a radio button at the left already
  // says what the sound is for.
  QLabel *captionLabel =
      caption ? label(parent, caption, QRect(box.x() - 142, box.y() + 1, 140, 18)) : nullptr;
  row.box = pathBox(parent, box, name);
  if (captionLabel)
    captionLabel->setBuddy(row.box);
  row.picker = ellipsisButton(parent, QRect(box.x() + box.width() + 4, box.y(), 28, 20));
  // The lambda copies the box pointer, because row is a local that is gone by the time of the
  // click.
  QObject::connect(row.picker, &QPushButton::clicked, parent,
                   [this, target = row.box] { pickSound(target); });
  bindText(row.box, member);
  return row;
}

// page(4) is zero-based. Both the lambda and dialog_ refer to the dialog without owning it, so the
// dialog must outlive this page.
SoundsPage::SoundsPage(OptionsDialog &dialog)
    : OptionsPage(dialog.page(4), [&dialog] { dialog.storeControls(); }), dialog_(dialog) {
  QGroupBox *page = frame();
  routeSet_ = soundRow(
      page, "系統設定時のサウンド：", QStringLiteral("系統設定時のサウンド"),
      QRect(152, 20, 330, 20), [](auto &o) -> auto & { return o.sounds.routeSet; });
  routeSet_.box->setObjectName(QStringLiteral("routeSetSoundBox"));
  reset_ = soundRow(
      page, "リセット時のサウンド：", QStringLiteral("リセット時のサウンド"),
      QRect(152, 44, 330, 20), [](auto &o) -> auto & { return o.sounds.reset; });
  reset_.box->setObjectName(QStringLiteral("resetSoundBox"));

  auto *tabs = new QButtonGroup(page);
  tabButtons_[StepTab] =
      place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                         QStringLiteral("送り・戻し時のサウンド...")),
            QRect(10, 70, 200, 24));
  tabButtons_[ChimeTab] = place(ButtonAccessible::actAsClick(new ToggleTabButton(page),
                                                             QStringLiteral("放送前のサウンド...")),
                                QRect(214, 70, 200, 24));
  // The button ids are the Tab values, which is what lets idClicked pass its number straight to
  // showTab.
  for (int i = 0; i < 2; ++i)
    tabs->addButton(tabButtons_[size_t(i)], i);
  QObject::connect(tabs, &QButtonGroup::idClicked, page, [this](int tab) { showTab(tab); });

  // Both groups get the same rectangle, so just one of them may be visible at a time; showTab
  // keeps it that way.
  tabGroups_[StepTab] = group(page, "送り・戻し時のサウンド", QRect(10, 98, 513, 232));
  tabGroups_[ChimeTab] = group(
      page, "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。",
      QRect(10, 98, 513, 232));
  for (QGroupBox *f : tabGroups_)
    f->setAutoFillBackground(true);
  // The build methods must run before the pairs are listed below, since the array copies the
  // button pointers and they are null until then.
  buildStepGroup(tabGroups_[StepTab]);
  buildChimeGroup(tabGroups_[ChimeTab]);

  // Each pair is a group of its own: left to themselves, Qt's radio buttons
  // would be exclusive with every radio button under the same frame, those
  // in nested groups included.
  const std::array<std::array<QRadioButton *, 2>, 4> pairs{
      {{stepAlwaysButton_, stepByColumnButton_},
       {stepWaitButton_, stepNoWaitButton_},
       {chimeAlwaysButton_, chimeByFlagButton_},
       {chimeWaitButton_, chimeNoWaitButton_}}};
  for (const auto &pair : pairs) {
    auto *choice = new QButtonGroup(page);
    choice->addButton(pair[0]);
    choice->addButton(pair[1]);
  }
  bindChoice(
      [](auto &o) -> auto & { return o.sounds.stepWhen; },
      {{stepAlwaysButton_, Sounds::When::Always}, {stepByColumnButton_, Sounds::When::BySetting}});
  bindChoice(
      [](auto &o) -> auto & { return o.sounds.stepTiming; },
      {{stepWaitButton_, Sounds::Timing::Wait}, {stepNoWaitButton_, Sounds::Timing::DoNotWait}});
  bindChoice(
      [](auto &o) -> auto & { return o.sounds.chimeWhen; },
      {{chimeAlwaysButton_, Sounds::When::Always}, {chimeByFlagButton_, Sounds::When::BySetting}});
  bindChoice(
      [](auto &o) -> auto & { return o.sounds.chimeTiming; },
      {{chimeWaitButton_, Sounds::Timing::Wait}, {chimeNoWaitButton_, Sounds::Timing::DoNotWait}});

  // Checking a button from code does not emit idClicked, so the group has to be shown by a call of
  // its own. Without it both groups would stay on top of each other until the first click.
  tabButtons_[StepTab]->setChecked(true);
  showTab(StepTab);
}

void SoundsPage::buildStepGroup(QGroupBox *steps) {
  QGroupBox *mode = group(steps, "再生方法", QRect(8, 16, 497, 52));
  stepWaitButton_ =
      place(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                             mode),
            QRect(8, 14, 480, 18));
  stepNoWaitButton_ = place(
      new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), mode),
      QRect(8, 32, 480, 18));
  // The step sound starts as not waited for, whereas buildChimeGroup starts with waiting.
  stepNoWaitButton_->setChecked(true);
  stepAlwaysButton_ = place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), steps),
                            QRect(8, 72, 200, 20));
  const QString title = steps->title();
  // No caption here: the radio button to the left of the box serves as one.
  step_ = soundRow(
      steps, nullptr, title + QLatin1Char(' ') + always, QRect(210, 72, 256, 20),
      [](auto &o) -> auto & { return o.sounds.step; });
  step_.box->setObjectName(QStringLiteral("stepSoundBox"));
  stepByColumnButton_ =
      place(new WrapRadioButton(
                QStringLiteral(
                    "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴"
                    "らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
                steps),
            QRect(8, 96, 497, 34));
  stepAlwaysButton_->setChecked(true);
  // This label, the list and the two labels after it stand side by side and read as one sentence,
  // which the three rows below complete with the value 1, 2 or 3.
  label(steps, "運賃データの", QRect(28, 135, 80, 18));
  stepColumnList_ = numberList(steps, QRect(110, 133, 60, 22), Sounds::ColumnChoices,
                               QStringLiteral("運賃データの列目"));
  stepColumnList_->setObjectName(QStringLiteral("stepColumnList"));
  bindList(
      stepColumnList_, [](auto &o) -> auto & { return o.sounds.stepColumn; });
  label(steps, "列目", QRect(174, 135, 30, 18));
  label(steps, "のデータが、", QRect(206, 135, 90, 18));
  // Row k stands for the value k + 1, and k is captured by value because the binding outlives the
  // loop. The boxes lie 24 pixels apart at y 158, 182 and 206, and their object names end in 1, 2
  // and 3.
  for (size_t k = 0; k < 3; ++k) {
    stepByColumn_[k] = soundRow(
        steps, cases[k], title + QLatin1Char(' ') + QString::fromUtf8(cases[k]),
        QRect(170, 158 + int(k) * 24, 230, 20), [k](auto &o) -> auto & {
          return o.sounds.stepByColumn[k];
        });
    stepByColumn_[k].box->setObjectName(QStringLiteral("stepSoundBox%1").arg(k + 1));
  }
}

void SoundsPage::buildChimeGroup(QGroupBox *chimes) {
  QGroupBox *mode = group(chimes, "再生方法", QRect(8, 16, 497, 52));
  chimeWaitButton_ = place(
      new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"), mode),
      QRect(8, 14, 480, 18));
  chimeNoWaitButton_ =
      place(new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), mode),
            QRect(8, 32, 480, 18));
  chimeWaitButton_->setChecked(true);
  chimeAlwaysButton_ = place(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), chimes),
                             QRect(8, 72, 200, 20));
  // The group's own title carries a long remark, so the short form is spelled out here instead of
  // being taken from title() as the step group does.
  const QString title = QStringLiteral("放送前のサウンド");
  chime_ = soundRow(
      chimes, nullptr, title + QLatin1Char(' ') + always, QRect(210, 72, 256, 20),
      [](auto &o) -> auto & { return o.sounds.chime; });
  chime_.box->setObjectName(QStringLiteral("chimeSoundBox"));
  chimeByFlagButton_ =
      place(new WrapRadioButton(
                QStringLiteral(
                    "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                    "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
                chimes),
            QRect(8, 96, 497, 34));
  chimeAlwaysButton_->setChecked(true);
  // Same scheme as the step rows, but higher up since there is no column list: y 134, 158 and 182.
  // The last row ends at 202, just above the note at 204.
  for (size_t k = 0; k < 3; ++k) {
    chimeByFlag_[k] = soundRow(
        chimes, cases[k], title + QLatin1Char(' ') + QString::fromUtf8(cases[k]),
        QRect(170, 134 + int(k) * 24, 230, 20), [k](auto &o) -> auto & {
          return o.sounds.chimeByFlag[k];
        });
    chimeByFlag_[k].box->setObjectName(QStringLiteral("chimeSoundBox%1").arg(k + 1));
  }
  note(chimes,
       "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了"
       "承ください。",
       QRect(8, 204, 420, 28));
}

// The range check protects the array accesses and also the 1 - tab below, which gives the other
// group only for 0 and 1.
void SoundsPage::showTab(int tab) {
  if (tab < 0 || tab > 1)
    return;
  tabGroups_[size_t(tab)]->show();
  tabGroups_[size_t(tab)]->raise();
  tabGroups_[size_t(1 - tab)]->hide();
}

void SoundsPage::pickSound(QLineEdit *box) {
  const QList<FileFilter> filter{{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                                 {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
  const QString path = dialog_.pickers().chooseFile(&dialog_, 0, filter, QString(),
                                                    QStringLiteral("サウンドの選択"));
  // An empty path means that there is nothing to take over, and the box keeps its text.
  if (!path.isEmpty())
    dialog_.takePath(box, path);
}

} // namespace soratobi
