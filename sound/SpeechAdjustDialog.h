#pragma once

#include "sound/SpeechSettings.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace soratobi {

// "音声の調節": speed, pitch and volume of the voice, with a button that
// speaks a sample with the values as they stand.
class SpeechAdjustDialog : public QDialog {
  Q_OBJECT
public:
  explicit SpeechAdjustDialog(const SpeechSettings &settings, QWidget *parent = nullptr);

  SpeechSettings settings() const;
  void setSettings(const SpeechSettings &settings);

  QSlider *speedSlider() const { return speed_; }
  QSlider *pitchSlider() const { return pitch_; }
  QSlider *volumeSlider() const { return volume_; }
  QPushButton *testButton() const { return test_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }

signals:
  // The test button: speak a sample with these settings.
  void tryOut(const SpeechSettings &settings);

private:
  void showValues();

  QSlider *speed_;
  QSlider *pitch_;
  QSlider *volume_;
  QLabel *speedValue_;
  QLabel *pitchValue_;
  QLabel *volumeValue_;
  QPushButton *test_;
  QPushButton *ok_;
  QPushButton *cancel_;
};

} // namespace soratobi
