#include "sound/SoundTrim.h"

#include <QTest>

using namespace soratobi;

namespace {

// quietMs of low noise (below the threshold), loudMs of a full-scale
// square wave, then tailMs of noise; 1000 frames a second so that a frame
// is a millisecond. In stereo only the right channel sounds.
WavData shaped(int quietMs, int loudMs, int tailMs, int channels = 1) {
  WavData w;
  w.sampleRate = 1000;
  w.channels = channels;
  for (int f = 0; f < quietMs + loudMs + tailMs; ++f) {
    const bool loud = f >= quietMs && f < quietMs + loudMs;
    const int16_t noise = int16_t(f % 2 ? 250 : -250);
    const int16_t value = loud ? int16_t(f % 2 ? 20000 : -20000) : noise;
    for (int c = 0; c < channels; ++c)
      w.samples.append(c == channels - 1 ? value : noise);
  }
  return w;
}

qint64 loudFrames(const WavData &pcm) {
  qint64 n = 0;
  for (qint64 f = 0; f < pcm.frames(); ++f)
    n += SoundTrim::firstSoundFrame(WavData{pcm.sampleRate, pcm.channels,
                                            pcm.samples.mid(f * pcm.channels, pcm.channels)}) == 0;
  return n;
}

} // namespace

Q_DECLARE_METATYPE(soratobi::WavData)

class tst_SoundTrim : public QObject {
  Q_OBJECT
private slots:
  void trimsHeadAndTail_data();
  void trimsHeadAndTail();
  void wavBytes();
};

void tst_SoundTrim::trimsHeadAndTail_data() {
  QTest::addColumn<WavData>("pcm");
  QTest::addColumn<int>("frames");
  QTest::addColumn<int>("firstSound");
  QTest::addColumn<int>("firstSample");
  // A head of 2 frames and a tail of 20 are kept; a cut head starts silent.
  QTest::newRow("long quiet head and tail") << shaped(300, 100, 200) << 122 << 2 << 0;
  QTest::newRow("head as long as the margin") << shaped(2, 100, 200) << 122 << 2 << -250;
  QTest::newRow("head shorter than the margin") << shaped(1, 100, 200) << 121 << 1 << -250;
  QTest::newRow("no quiet at all") << shaped(0, 50, 0) << 50 << 0 << -20000;
  QTest::newRow("right channel alone sounds") << shaped(300, 100, 200, 2) << 122 << 2 << 0;
  QTest::newRow("nothing but noise") << shaped(500, 0, 0) << 0 << -1 << 0;
  QTest::newRow("empty") << WavData{} << 0 << -1 << 0;
}

void tst_SoundTrim::trimsHeadAndTail() {
  QFETCH(WavData, pcm);
  QFETCH(int, frames);
  QFETCH(int, firstSound);
  QFETCH(int, firstSample);
  const WavData out = SoundTrim::trimmed(pcm);
  QCOMPARE(out.frames(), qint64(frames));
  QCOMPARE(out.channels, pcm.channels);
  QCOMPARE(out.sampleRate, pcm.sampleRate);
  QCOMPARE(SoundTrim::firstSoundFrame(out), qint64(firstSound));
  // The sound itself is all there.
  QCOMPARE(loudFrames(out), loudFrames(pcm));
  if (out.frames() > 0)
    QCOMPARE(int(out.samples[out.channels - 1]), firstSample);
}

void tst_SoundTrim::wavBytes() {
  const WavData pcm = shaped(300, 100, 200);
  const std::optional<WavData> back = WavData::fromWav(SoundTrim::trimmedWav(pcm.toWav()));
  QVERIFY(back);
  QCOMPARE(back->frames(), qint64(122));
  // What is not a 16-bit PCM WAVE file is left as it is.
  const QByteArray other("RIFF....WAVEfmt nonsense");
  QCOMPARE(SoundTrim::trimmedWav(other), other);
}

QTEST_GUILESS_MAIN(tst_SoundTrim)
#include "tst_SoundTrim.moc"
