#include "app/ImageFormatWarmer.h"

#include <QBuffer>
#include <QImageReader>
#include <QThread>

namespace soratobi {

ImageFormatWarmer::ImageFormatWarmer()
    : thread_(QThread::create([] {
        // Asking for a reader of a built-in format with no data: the
        // plug-ins are loaded and asked, nothing is decoded.
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        QImageReader reader(&none, QByteArrayLiteral("png"));
        reader.canRead();
      })) {
  thread_->start(QThread::LowPriority);
}

ImageFormatWarmer::~ImageFormatWarmer() { wait(); }

bool ImageFormatWarmer::wait() { return thread_->wait(); }

} // namespace soratobi
