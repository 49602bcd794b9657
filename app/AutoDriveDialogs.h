#pragma once

#include "app/AutoDrive.h"
#include "route/Timetable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace soratobi {

// 時刻表運行: the route's trips that run on a date (today first), by their
// first departure; the start by the clock or now, the speed, and the
// next-stop announcement's delay after each departure.
class TimetableDialog : public QDialog {
  Q_OBJECT
public:
  static inline const QString Title = QStringLiteral("時刻表運行");
  static inline const QString NoTrips = QStringLiteral("この日に運行する便はありません");
  static inline const QString Ended = QStringLiteral("この便は運行を終えています");

  TimetableDialog(const RouteTimetable &timetable, const Clock &clock, QWidget *parent = nullptr);

  struct Choice {
    TimetableTrip trip;
    TimetableRun::Settings settings;
    AutoDrive::Start start = AutoDrive::Start::Now;
  };
  // The trip chosen with its settings, once accepted.
  std::optional<Choice> choice() const { return choice_; }

  void done(int result) override;

private:
  void listTrips();
  void applyRules();

  const RouteTimetable &timetable_;
  const Clock &clock_;
  std::vector<const TimetableTrip *> shown_;
  QDateEdit *date_ = nullptr;
  QListWidget *trips_ = nullptr;
  QComboBox *start_ = nullptr;
  QSpinBox *speed_ = nullptr;
  QCheckBox *announce_ = nullptr;
  QSpinBox *delay_ = nullptr;
  QLabel *note_ = nullptr;
  std::optional<Choice> choice_;
};

// 位置で運行: a recorded track (GPX or NMEA) played at a speed, or gpsd's
// live position; the step radius, the announcement distance and the
// largest jump between fixes.
class PositionDialog : public QDialog {
  Q_OBJECT
public:
  static inline const QString Title = QStringLiteral("位置で運行");

  explicit PositionDialog(QWidget *parent = nullptr);

  struct Choice {
    bool gpsd = false;
    QString trackFile;
    int speed = 1;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 2947;
    PositionFollower::Settings settings;
  };
  std::optional<Choice> choice() const { return choice_; }
  // Fills the track file's box (the picker's answer).
  void setTrackFile(const QString &path);

  void done(int result) override;

signals:
  void browseRequested();

private:
  QRadioButton *fromTrack_ = nullptr;
  QRadioButton *fromGpsd_ = nullptr;
  QLineEdit *file_ = nullptr;
  QSpinBox *speed_ = nullptr;
  QLineEdit *host_ = nullptr;
  QSpinBox *port_ = nullptr;
  QSpinBox *radius_ = nullptr;
  QSpinBox *distance_ = nullptr;
  QSpinBox *jump_ = nullptr;
  QCheckBox *announce_ = nullptr;
  QLabel *note_ = nullptr;
  std::optional<Choice> choice_;
};

} // namespace soratobi
