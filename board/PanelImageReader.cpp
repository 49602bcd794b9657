#include "board/PanelImageReader.h"

#include "board/BacklightRules.h"
#include "board/PanelFileCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace soratobi {

namespace {

PanelImageReader::Result failure(int code, const QString &description) {
  PanelImageReader::Result r;
  r.error = Error{code, description};
  return r;
}

PanelImageReader::Result invalidPicture() {
  return failure(BacklightRules::InvalidPicture, QStringLiteral("ピクチャが不正です。"));
}

PanelImageReader::Result tooLarge() {
  return failure(BacklightRules::OutOfMemory, QStringLiteral("メモリが不足しています。"));
}

} // namespace

PanelImageReader::Result PanelImageReader::read(const QString &path) const {
  const QFileInfo info(path);
  // absoluteDir() is the folder holding the file, so a missing folder is told apart from a missing
  // file.
  if (path.isEmpty() || !info.absoluteDir().exists())
    return failure(BacklightRules::PathNotFound, QStringLiteral("パスが見つかりません。"));
  if (!info.exists())
    return failure(BacklightRules::FileNotFound, QStringLiteral("ファイルが見つかりません。"));
  QFile file(path);
  // A directory passes the exists() test above and is turned away here.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly))
    return failure(BacklightRules::PathFileAccess,
                   QStringLiteral("パス名またはファイル名が無効です。"));
  // A file bigger than any picture we take is not read at all.
  if (file.size() > maxBytes_)
    return tooLarge();
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return failure(BacklightRules::PathFileAccess,
                   QStringLiteral("パス名またはファイル名が無効です。"));
  return readData(data);
}

PanelImageReader::Result PanelImageReader::readData(const QByteArray &data) const {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  const QByteArray format = reader.format();
  if (format != "bmp" && format != "gif" && format != "jpeg")
    return invalidPicture();
  // The larger of what the reader and the headers announce counts.
  for (const QSize size : {reader.size(), PanelFileCheck::declaredSize(data, format)}) {
    if (size.isValid() && int64_t(size.width()) * size.height() * 4 > maxBytes_)
      return tooLarge();
  }
  if (!PanelFileCheck::isComplete(data, format))
    return invalidPicture();
  // A header can announce no size to weigh (a GIF screen 0 high): Qt's
  // decoder is held to the limit too, and what it made is weighed again.
  reader.setAllocationLimit(int(std::max<int64_t>(1, (maxBytes_ + (1 << 20) - 1) >> 20)));
  Result r;
  r.image = reader.read();
  if (r.image.isNull())
    return invalidPicture();
  if (int64_t(r.image.width()) * r.image.height() * 4 > maxBytes_) {
    r.image = QImage();
    return tooLarge();
  }
  // GIF and palette pictures are drawn the same as any other.
  if (r.image.format() != QImage::Format_RGB32 && r.image.format() != QImage::Format_ARGB32)
    r.image = r.image.convertToFormat(QImage::Format_RGB32);
  return r;
}

} // namespace soratobi
