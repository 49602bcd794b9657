/*
 * Opens a named file or standard input, checks what kind of thing it is, and reads it into memory
 * within a limit, giving back either the bytes or an InputError. readAll() and readHead() both go
 * through open() to read(), and an InputFile keeps the open QFile and the size fstat gave. An
 * error travels up as a fault, a path and an errno value and becomes words only when text() is
 * called, so the translators installed by then decide its language.
 */
#include "common/InputFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace soratobi {

namespace {

// Gives the functions here, which belong to no QObject, a tr(); the name in the macro is the
// context the catalogue is searched by, so the two must match.
class InputText {
  Q_DECLARE_TR_FUNCTIONS(InputText)
};

// How much a pipe is read at a time: a pipe of unknown length grows the
// buffer as it delivers, never by what it might deliver.
constexpr qint64 Chunk = 1 << 16;

InputError failure(InputFault fault, const QString &path, int systemError = 0) {
  InputError e;
  e.fault = fault;
  e.path = path;
  e.systemError = systemError;
  return e;
}

// What fstat says is not a regular file, or nothing when it is one.
std::optional<InputFault> notRegular(const struct stat &st) {
  if (S_ISREG(st.st_mode))
    return std::nullopt;
  if (S_ISDIR(st.st_mode))
    return InputFault::Folder;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    return InputFault::Device;
  return InputFault::Fifo;
}

} // namespace

// The numbers systemErrorText() has words for.
constexpr int NamedErrors[] = {
    ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, EROFS,   ENOSPC, EDQUOT, EIO,    ELOOP, ENAMETOOLONG,
    EMFILE, ENFILE, EFBIG, ENOMEM, EBUSY,   ETXTBSY, EEXIST, ENXIO,  EINVAL, EPIPE, EXDEV};

QString systemErrorText(int errorNumber) {
  switch (errorNumber) {
  case ENOENT: return InputText::tr("No such file or directory");
  case EACCES: return InputText::tr("Permission denied");
  case EPERM: return InputText::tr("Operation not permitted");
  case EISDIR: return InputText::tr("Is a folder");
  case ENOTDIR: return InputText::tr("Not a folder");
  case EROFS: return InputText::tr("Read-only file system");
  case ENOSPC: return InputText::tr("No space left on device");
  case EDQUOT: return InputText::tr("Disk quota exceeded");
  case EIO: return InputText::tr("Input/output error");
  case ELOOP: return InputText::tr("Too many levels of symbolic links");
  case ENAMETOOLONG: return InputText::tr("File name too long");
  case EMFILE:
  case ENFILE: return InputText::tr("Too many open files");
  case EFBIG: return InputText::tr("File too large");
  case ENOMEM: return InputText::tr("Cannot allocate memory");
  case EBUSY: return InputText::tr("Device or resource busy");
  case ETXTBSY: return InputText::tr("Text file busy");
  case EEXIST: return InputText::tr("File exists");
  case ENXIO: return InputText::tr("No such device or address");
  case EINVAL: return InputText::tr("Invalid argument");
  case EPIPE: return InputText::tr("Broken pipe");
  case EXDEV: return InputText::tr("Invalid cross-device link");
  default: break;
  }
  // The C library's name of the number, which is the same in every locale.
  const char *name = strerrorname_np(errorNumber);
  return InputText::tr("system error %1 (%2)")
      .arg(errorNumber)
      .arg(name ? QString::fromLatin1(name) : QStringLiteral("?"));
}

QString fileErrorText(const QFileDevice &file) {
  QString qtText = file.errorString();
  // Qt hands over only a string, so the number is found by comparing it with the strerror() text
  // of each named error. An error that NamedErrors lacks keeps Qt's own text, so a new case in
  // systemErrorText() needs its number added there too.
  for (int number : NamedErrors)
    if (qtText == QString::fromLocal8Bit(std::strerror(number)))
      return systemErrorText(number);
  return qtText;
}

QString InputError::text() const {
  const QString name = InputFile::displayName(path);
  switch (fault) {
  case InputFault::Missing:
  case InputFault::OpenFailed:
  case InputFault::ReadFailed:
    return InputText::tr("cannot read %1: %2").arg(name, systemErrorText(systemError));
  case InputFault::Folder:
    return InputText::tr("cannot read %1: it is a folder, not a regular file").arg(name);
  case InputFault::Device:
    return InputText::tr("cannot read %1: it is a device, not a regular file").arg(name);
  case InputFault::Fifo:
    return InputText::tr(
               "cannot read %1: it is a FIFO or a socket, not a regular file (give its data on "
               "standard input as \"-\")")
        .arg(name);
  case InputFault::TooLarge:
    return InputText::tr("%1 is larger than any %2 (%3 bytes at most)").arg(name, what).arg(limit);
  }
  return {};
}

QString InputFile::displayName(const QString &path) {
  return path == QLatin1String("-") ? InputText::tr("standard input") : path;
}

InputFile::InputFile(QString path, std::unique_ptr<QFile> file, qint64 size)
    : path_(std::move(path)), file_(std::move(file)), size_(size) {}

InputFile::~InputFile() = default;

Expected<InputFile, InputError> InputFile::open(const QString &path) {
  auto file = std::make_unique<QFile>();
  struct stat st {};
  if (path == QLatin1String("-")) {
    if (::fstat(STDIN_FILENO, &st) != 0)
      return Unexpected{failure(InputFault::OpenFailed, path, errno)};
    if (S_ISDIR(st.st_mode))
      return Unexpected{failure(InputFault::Folder, path)};
    // DontCloseHandle leaves descriptor 0 open for the rest of the process when this InputFile
    // goes.
    if (!file->open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
      return Unexpected{failure(InputFault::OpenFailed, path, EBADF)};
    const qint64 size = S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
    return InputFile(path, std::move(file), size);
  }
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since the calls that build the error may overwrite errno.
    const int error = errno;
    return Unexpected{
        failure(error == ENOENT || error == ENOTDIR ? InputFault::Missing : InputFault::OpenFailed,
                path, error)};
  }
  // Asks about the open descriptor and not the path, so the answer holds for the very file that
  // will be read, even if the name comes to mean another one meanwhile.
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Unexpected{failure(InputFault::OpenFailed, path, error)};
  }
  if (const std::optional<InputFault> fault = notRegular(st)) {
    ::close(fd);
    return Unexpected{failure(*fault, path)};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From a successful open on, the QFile owns the descriptor and closes it; on the failing paths
  // up to here it has to be closed by hand.
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Unexpected{failure(InputFault::OpenFailed, path, EBADF)};
  }
  return InputFile(path, std::move(file), qint64(st.st_size));
}

Expected<QByteArray, InputError> InputFile::read(qint64 maxBytes) {
  QByteArray bytes;
  // Reserves what is left of a regular file, but no more than asked for: 300 bytes at position 100
  // with maxBytes 1000 reserve 200. With size -1 the buffer just grows.
  if (size_ >= 0)
    bytes.reserve(qsizetype(std::clamp<qint64>(size_ - file_->pos(), 0, maxBytes)));
  while (bytes.size() < maxBytes) {
    const qint64 want = std::min(Chunk, maxBytes - bytes.size());
    const qsizetype at = bytes.size();
    bytes.resize(at + qsizetype(want));
    // Cleared so that a failure which sets no errno is reported as EIO and not with a number left
    // from an earlier call.
    errno = 0;
    const qint64 got = file_->read(bytes.data() + at, want);
    if (got < 0) {
      const int error = errno ? errno : EIO;
      return Unexpected{failure(InputFault::ReadFailed, path_, error)};
    }
    // A read may deliver less than asked; cutting the buffer back to what came lets the next round
    // append right behind it.
    bytes.resize(at + qsizetype(got));
    if (got == 0)
      break;
  }
  bytes.squeeze();
  return bytes;
}

Expected<QByteArray, InputError> InputFile::readAll(const QString &path, qint64 maxBytes,
                                                    const QString &what) {
  Expected<InputFile, InputError> in = open(path);
  if (!in)
    return Unexpected{in.error()};
  InputError tooLarge = failure(InputFault::TooLarge, path);
  tooLarge.limit = maxBytes;
  tooLarge.what = what;
  if (in->size() > maxBytes)
    return Unexpected{tooLarge};
  // One byte more than allowed tells a full input from one too long: with a limit of 100, 100
  // bytes pass and 101 are refused. This also catches a regular file that has grown since open()
  // took its size.
  Expected<QByteArray, InputError> bytes = in->read(maxBytes + 1);
  if (bytes && bytes->size() > maxBytes)
    return Unexpected{tooLarge};
  return bytes;
}

Expected<QByteArray, InputError> InputFile::readHead(const QString &path, qint64 maxBytes) {
  Expected<InputFile, InputError> in = open(path);
  if (!in)
    return Unexpected{in.error()};
  return in->read(maxBytes);
}

} // namespace soratobi
