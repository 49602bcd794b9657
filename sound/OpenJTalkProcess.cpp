/*
 * Runs one synthesis as a child process, in two ways. The constructor's way is driven by signals:
 * the start writes the text, and the exit, a failed start, the time limit or a missing program
 * each lead to finish, which hands the result to the callback. The static synthesise takes the
 * same steps in blocking calls on a process of its own. Either way a failure gives empty bytes,
 * and the output file is removed at the end.
 */
#include "sound/OpenJTalkProcess.h"

#include "sound/SoundTrim.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <utility>

namespace soratobi {

OpenJTalkProcess::OpenJTalkProcess(const OpenJTalkVoice &voice, const QString &text,
                                   const SpeechSettings &settings, const QString &outWav,
                                   int timeoutMs, Done done, Priority priority)
    : outWav_(outWav), done_(std::move(done)) {
  if (priority == Priority::Background)
    // In the child, before exec: a system call only. Below the program and
    // whatever the user runs at the normal priority, yet not starved on a
    // busy machine, so the route is still made ready.
    process_.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, 10); });
  // A file left at this path must go first, or a run that exits well without writing would hand
  // back old sound.
  QFile::remove(outWav_);
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { finish({}); });
  connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    QByteArray wav;
    if (status == QProcess::NormalExit && code == 0) {
      QFile f(outWav_);
      if (f.open(QIODevice::ReadOnly))
        wav = SoundTrim::trimmedWav(f.readAll());
    }
    finish(wav);
  });
  // QProcess does not emit finished when the start fails, so that case ends here; a crash is
  // followed by finished and is handled above.
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      finish({});
  });
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.setStandardErrorFile(QProcess::nullDevice());
  const QString program = voice.programPath();
  if (program.isEmpty()) {
    // Reported from the event loop, as every other end.
    QMetaObject::invokeMethod(
        this, [this] { finish({}); }, Qt::QueuedConnection);
    return;
  }
  process_.setProgram(program);
  process_.setArguments(voice.arguments(settings, outWav_));
  connect(&process_, &QProcess::started, this, [this, text] {
    process_.write(text.toUtf8() + '\n');
    process_.closeWriteChannel();
  });
  timeout_.start(timeoutMs);
  process_.start();
}

OpenJTalkProcess::~OpenJTalkProcess() {
  // Cleared first, so nothing below can report to an owner that is dropping this object. The file
  // goes last, after the child has had up to a second to end.
  done_ = nullptr;
  process_.disconnect(this);
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(1000);
  }
  QFile::remove(outWav_);
}

QByteArray OpenJTalkProcess::synthesise(const OpenJTalkVoice &voice, const QString &text,
                                        const SpeechSettings &settings, const QString &outWav,
                                        int timeoutMs) {
  QFile::remove(outWav);
  const QString program = voice.programPath();
  if (program.isEmpty())
    return {};
  QElapsedTimer timer;
  timer.start();
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, voice.arguments(settings, outWav));
  QByteArray wav;
  if (process.waitForStarted(timeoutMs)) {
    process.write(text.toUtf8() + '\n');
    process.closeWriteChannel();
    // What the start used is taken off the limit: of 15000 ms, a start of 200 ms leaves 14800. It
    // is held at zero or above because -1 would mean waiting without a limit.
    const int left = int(std::max<qint64>(0, timeoutMs - timer.elapsed()));
    if (process.waitForFinished(left) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0) {
      QFile f(outWav);
      if (f.open(QIODevice::ReadOnly))
        wav = SoundTrim::trimmedWav(f.readAll());
    }
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(1000);
  }
  QFile::remove(outWav);
  return wav;
}

void OpenJTalkProcess::finish(const QByteArray &wav) {
  timeout_.stop();
  if (process_.state() != QProcess::NotRunning) {
    // Disconnected before the kill, so that the finished signal it causes does not come back into
    // this method.
    process_.disconnect(this);
    process_.kill();
  }
  QFile::remove(outWav_);
  // Emptied before the call, so a second ending finds nothing to call, and the callback runs from
  // a local.
  if (Done done = std::exchange(done_, nullptr))
    done(wav);
}

} // namespace soratobi
