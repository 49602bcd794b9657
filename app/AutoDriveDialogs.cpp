/*
 * Two dialogs that gather what an automatic run needs and hand it over as a Choice. Each
 * constructor builds its widgets, connects them to a rule that enables only the fields that count
 * for the present selection, and runs that rule once. OK and Cancel both arrive in the overridden
 * done(), which checks an accepted answer; if it cannot be used, a note says why and the dialog
 * stays open. Otherwise choice_ is stored before the base class closes the dialog, so that it can
 * be read as soon as the closing is signalled.
 */
#include "app/AutoDriveDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace soratobi {

namespace {

QSpinBox *spin(QWidget *parent, const QString &name, int lo, int hi, int value,
               const QString &suffix) {
  auto *s = new QSpinBox(parent);
  s->setObjectName(name);
  // The range comes first: a new spin box runs from 0 to 99, and a value such as port 2947 would
  // be cut to 99.
  s->setRange(lo, hi);
  s->setValue(value);
  s->setSuffix(suffix);
  return s;
}

QDialogButtonBox *buttons(QDialog *dialog, const QString &ok) {
  auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  box->button(QDialogButtonBox::Ok)->setText(ok);
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  // accept() and reject() both call the virtual done(), which is where the dialogs do their
  // checks.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

} // namespace

// ---------------------------------------------------------------- timetable

TimetableDialog::TimetableDialog(const RouteTimetable &timetable, const Clock &clock,
                                 QWidget *parent)
    : QDialog(parent), timetable_(timetable), clock_(clock) {
  setWindowTitle(Title);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  date_ = new QDateEdit(clock.now().date(), this);
  date_->setObjectName(QStringLiteral("date"));
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(QStringLiteral("yyyy/MM/dd (ddd)"));
  form->addRow(QStringLiteral("運行日(&D):"), date_);
  layout->addLayout(form);
  trips_ = new QListWidget(this);
  trips_->setObjectName(QStringLiteral("trips"));
  trips_->setAccessibleName(QStringLiteral("便"));
  layout->addWidget(trips_);
  auto *options = new QFormLayout;
  start_ = new QComboBox(this);
  start_->setObjectName(QStringLiteral("start"));
  // The order matters: applyRules() and done() take index 0 as now and index 1 as by the clock.
  start_->addItems({QStringLiteral("今すぐ"), QStringLiteral("時刻どおり")});
  options->addRow(QStringLiteral("開始(&S):"), start_);
  speed_ = spin(this, QStringLiteral("speed"), 1, TimetableRun::MaxSpeed, 1, QStringLiteral(" 倍"));
  options->addRow(QStringLiteral("速さ(&P):"), speed_);
  announce_ = new QCheckBox(QStringLiteral("発車の後に次の停留所を案内する(&A)"), this);
  announce_->setObjectName(QStringLiteral("announce"));
  announce_->setChecked(true);
  options->addRow(announce_);
  delay_ = spin(this, QStringLiteral("delay"), 0, 600, 10, QStringLiteral(" 秒後"));
  options->addRow(QStringLiteral("案内(&E):"), delay_);
  layout->addLayout(options);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("note"));
  layout->addWidget(note_);
  layout->addWidget(buttons(this, QStringLiteral("運行開始")));

  connect(date_, &QDateEdit::dateChanged, this, [this] {
    listTrips();
    applyRules();
  });
  connect(start_, &QComboBox::currentIndexChanged, this, &TimetableDialog::applyRules);
  connect(announce_, &QCheckBox::toggled, this, &TimetableDialog::applyRules);
  // Filled by hand once, since the starting date was set before the signal was connected.
  listTrips();
  applyRules();
}

// Rows and shown_ are filled in the same order, so the row number done() reads is the index into
// shown_. timetable_ is only a reference, so the timetable has to outlive the dialog.
void TimetableDialog::listTrips() {
  trips_->clear();
  shown_ = timetable_.tripsOn(date_->date());
  for (const TimetableTrip *t : shown_) {
    trips_->addItem(QStringLiteral("%1 発  →  %2 着   便 %3")
                        .arg(ServiceTime::format(t->firstDeparture()),
                             ServiceTime::format(t->lastArrival()), t->id));
  }
  if (!shown_.empty())
    trips_->setCurrentRow(0);
  // An empty text also clears a note left from an earlier try, such as Ended.
  note_->setText(shown_.empty() ? NoTrips : QString());
}

void TimetableDialog::applyRules() {
  // By the clock only today's trips, and at the speed of the clock.
  const bool today = date_->date() == clock_.now().date();
  // If this changes the index, the signal runs this method once more inside itself; the inner call
  // finds index 0 already set, so it goes no deeper. onTheClock is read afterwards and is
  // therefore false for any other day.
  if (!today)
    start_->setCurrentIndex(0);
  start_->setEnabled(today);
  const bool onTheClock = start_->currentIndex() == 1;
  // The speed set earlier is not brought back when the start returns to now.
  if (onTheClock)
    speed_->setValue(1);
  speed_->setEnabled(!onTheClock);
  delay_->setEnabled(announce_->isChecked());
}

void TimetableDialog::done(int result) {
  if (result == QDialog::Accepted) {
    const int row = trips_->currentRow();
    if (row < 0 || row >= int(shown_.size())) {
      note_->setText(NoTrips);
      return;
    }
    Choice c;
    c.trip = *shown_[size_t(row)];
    c.start = start_->currentIndex() == 1 ? AutoDrive::Start::OnTheClock : AutoDrive::Start::Now;
    c.settings.speed = speed_->value();
    c.settings.announce = announce_->isChecked();
    c.settings.announceDelaySeconds = delay_->value();
    // A last arrival at 23:10 is 83400 s: at 23:15 (83700 s) the trip is refused, at 23:10 exactly
    // it is still taken. A trip arriving at 24:30 (88200 s) always passes, as the time of day
    // stays below 86400 s.
    if (c.start == AutoDrive::Start::OnTheClock &&
        clock_.now().time().msecsSinceStartOfDay() > qint64(c.trip.lastArrival()) * 1000) {
      note_->setText(Ended);
      return;
    }
    choice_ = std::move(c);
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- position

PositionDialog::PositionDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(Title);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  // Radio buttons with the same parent exclude each other, so watching fromTrack_ alone tells of
  // both changes.
  fromTrack_ = new QRadioButton(QStringLiteral("走行記録 (GPX, NMEA)(&T)"), this);
  fromTrack_->setObjectName(QStringLiteral("fromTrack"));
  fromTrack_->setChecked(true);
  form->addRow(fromTrack_);
  auto *fileRow = new QHBoxLayout;
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("trackFile"));
  file_->setAccessibleName(QStringLiteral("走行記録のファイル"));
  auto *browse = new QPushButton(QStringLiteral("参照(&B)..."), this);
  // The dialog opens no picker itself: whoever handles browseRequested() gives the path back
  // through setTrackFile().
  connect(browse, &QPushButton::clicked, this, &PositionDialog::browseRequested);
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);
  form->addRow(QStringLiteral("ファイル:"), fileRow);
  speed_ = spin(this, QStringLiteral("speed"), 1, TimetableRun::MaxSpeed, 1, QStringLiteral(" 倍"));
  form->addRow(QStringLiteral("速さ(&P):"), speed_);
  fromGpsd_ = new QRadioButton(QStringLiteral("gpsd の現在位置(&G)"), this);
  fromGpsd_->setObjectName(QStringLiteral("fromGpsd"));
  form->addRow(fromGpsd_);
  host_ = new QLineEdit(QStringLiteral("127.0.0.1"), this);
  host_->setObjectName(QStringLiteral("host"));
  form->addRow(QStringLiteral("ホスト:"), host_);
  // The limits keep the value within quint16, to which done() casts it, and leave out port 0.
  port_ = spin(this, QStringLiteral("port"), 1, 65535, 2947, QString());
  form->addRow(QStringLiteral("ポート:"), port_);
  radius_ = spin(this, QStringLiteral("radius"), 5, 500, 30, QStringLiteral(" m"));
  form->addRow(QStringLiteral("停留所に着いたとみなす距離(&R):"), radius_);
  announce_ = new QCheckBox(QStringLiteral("次の停留所を案内する(&A)"), this);
  announce_->setObjectName(QStringLiteral("announce"));
  announce_->setChecked(true);
  form->addRow(announce_);
  distance_ = spin(this, QStringLiteral("distance"), 0, 5000, 300, QStringLiteral(" m 手前"));
  form->addRow(QStringLiteral("案内(&E):"), distance_);
  jump_ = spin(this, QStringLiteral("jump"), 20, 10000, 200, QStringLiteral(" m"));
  form->addRow(QStringLiteral("飛びとみなす距離(&J):"), jump_);
  layout->addLayout(form);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("note"));
  layout->addWidget(note_);
  layout->addWidget(buttons(this, QStringLiteral("運行開始")));
  // Disabled fields keep their values, and done() copies them all the same, so c.gpsd decides
  // which of them count.
  const auto rules = [this] {
    const bool track = fromTrack_->isChecked();
    file_->setEnabled(track);
    speed_->setEnabled(track);
    host_->setEnabled(!track);
    port_->setEnabled(!track);
    distance_->setEnabled(announce_->isChecked());
  };
  connect(fromTrack_, &QRadioButton::toggled, this, rules);
  connect(announce_, &QCheckBox::toggled, this, rules);
  rules();
}

void PositionDialog::setTrackFile(const QString &path) { file_->setText(path); }

void PositionDialog::done(int result) {
  if (result == QDialog::Accepted) {
    Choice c;
    c.gpsd = fromGpsd_->isChecked();
    c.trackFile = file_->text().trimmed();
    c.speed = speed_->value();
    c.host = host_->text().trimmed();
    c.port = quint16(port_->value());
    c.settings.stepMetres = radius_->value();
    c.settings.announceMetres = distance_->value();
    c.settings.jumpMetres = jump_->value();
    c.settings.announce = announce_->isChecked();
    // Only a track needs a file; whether it exists or can be read is not looked at here.
    if (!c.gpsd && c.trackFile.isEmpty()) {
      note_->setText(QStringLiteral("走行記録のファイルを選んでください"));
      return;
    }
    choice_ = std::move(c);
  }
  QDialog::done(result);
}

} // namespace soratobi
