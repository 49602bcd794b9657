/*
 * Builds a modal dialog of three labelled sliders and converts between their whole-number
 * positions and the fractional speech settings. The sliders hold the only copy of the values:
 * settings() reads them, setSettings() moves them, and the value labels are rewritten from
 * settings() after a change. The test button sends the current values out as a signal, so the
 * dialog itself plays nothing.
 */
#include "sound/SpeechAdjustDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace soratobi {

namespace {

QSlider *makeSlider(int lo, int hi, QWidget *parent) {
  auto *s = new QSlider(Qt::Horizontal, parent);
  s->setRange(lo, hi);
  s->setMinimumWidth(200);
  return s;
}

} // namespace

SpeechAdjustDialog::SpeechAdjustDialog(const SpeechSettings &settings, QWidget *parent)
    : QDialog(parent),
      // Speed in hundredths, pitch in tenths of a half-tone.
      speed_(makeSlider(int(SpeechSettings::MinSpeed * 100), int(SpeechSettings::MaxSpeed * 100),
                        this)),
      pitch_(
          makeSlider(int(SpeechSettings::MinPitch * 10), int(SpeechSettings::MaxPitch * 10), this)),
      volume_(makeSlider(0, 100, this)), speedValue_(new QLabel(this)),
      pitchValue_(new QLabel(this)), volumeValue_(new QLabel(this)),
      test_(new QPushButton(QStringLiteral("試聴"), this)) {
  setModal(true);
  auto *grid = new QGridLayout;
  const QList<std::pair<QString, std::pair<QSlider *, QLabel *>>> rows{
      {QStringLiteral("話す速さ："), {speed_, speedValue_}},
      {QStringLiteral("声の高さ："), {pitch_, pitchValue_}},
      {QStringLiteral("音量："), {volume_, volumeValue_}}};
  int row = 0;
  for (const auto &[caption, controls] : rows) {
    auto *label = new QLabel(caption, this);
    label->setBuddy(controls.first);
    // Named by its caption, without the colon, for assistive technology.
    controls.first->setAccessibleName(QString(caption).remove(QChar(u'：')));
    grid->addWidget(label, row, 0);
    grid->addWidget(controls.first, row, 1);
    controls.second->setMinimumWidth(48);
    grid->addWidget(controls.second, row, 2);
    // One slot serves all three sliders, since it rewrites every label.
    connect(controls.first, &QSlider::valueChanged, this, &SpeechAdjustDialog::showValues);
    ++row;
  }
  grid->addWidget(test_, row, 1, Qt::AlignLeft);
  // this-> is needed because the constructor's parameter hides the method of the same name; the
  // values are read at the click, not when connecting.
  connect(test_, &QPushButton::clicked, this, [this] { emit tryOut(this->settings()); });

  auto *buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  setSettings(settings);
}

SpeechSettings SpeechAdjustDialog::settings() const {
  SpeechSettings s;
  s.speed = speed_->value() / 100.0;
  s.pitch = pitch_->value() / 10.0;
  s.volume = volume_->value();
  return s;
}

void SpeechAdjustDialog::setSettings(const SpeechSettings &settings) {
  // Clamped before scaling, so the labels show values within the permitted ranges.
  const SpeechSettings s = settings.clamped();
  // Rounded, not truncated: 1.15 * 100 comes out just below 115 in floating point, and a plain
  // int() would give 114.
  speed_->setValue(int(std::lround(s.speed * 100)));
  pitch_->setValue(int(std::lround(s.pitch * 10)));
  volume_->setValue(s.volume);
  // A slider set to the value it already has emits no valueChanged, so the labels are filled in
  // here in any case.
  showValues();
}

void SpeechAdjustDialog::showValues() {
  const SpeechSettings s = settings();
  speedValue_->setText(QString::number(s.speed, 'f', 2));
  pitchValue_->setText(QString::number(s.pitch, 'f', 1));
  volumeValue_->setText(QString::number(s.volume));
}

} // namespace soratobi
