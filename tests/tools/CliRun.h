#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace soratobi {

// Runs the built soratobi-cli as a user would and keeps what it printed.
struct CliRun {
  bool finished = false; // ended by itself, within the guard time
  int exit = -1;         // -1 unless finished
  QByteArray out, err;

  struct Options {
    QString stdinFile;      // standard input read from this file
    qint64 memoryLimit = 0; // address-space limit of the tool in bytes, 0: none
    QString lang;           // LANG of the tool, with LC_ALL and LC_MESSAGES unset; null: as ours
  };

  static CliRun run(const QStringList &args, const Options &options) {
    QProcess p;
    if (!options.lang.isNull()) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove(QStringLiteral("LC_ALL"));
      env.remove(QStringLiteral("LC_MESSAGES"));
      env.insert(QStringLiteral("LANG"), options.lang);
      p.setProcessEnvironment(env);
    }
    if (!options.stdinFile.isEmpty())
      p.setStandardInputFile(options.stdinFile);
    if (options.memoryLimit > 0) {
      const rlim_t limit = rlim_t(options.memoryLimit);
      p.setChildProcessModifier([limit] {
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
      });
    }
    p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"), args);
    CliRun r;
    // A guard against a tool that never returns, not a measure of speed.
    r.finished = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished) {
      p.kill();
      p.waitForFinished();
    }
    r.exit = r.finished ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
  }
  static CliRun run(const QStringList &args) { return run(args, Options()); }
};

// Whether this build runs under a sanitizer, which reserves more address
// space than any memory limit allows.
constexpr bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

} // namespace soratobi
