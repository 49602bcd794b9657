#pragma once

#include <QByteArray>
#include <QSize>

namespace soratobi {

// Structural checks of panel picture files, made before decoding: the image
// reader fills a cut-off BMP, GIF or JPEG with grey and reports success, so
// a truncated file is caught here instead.
namespace PanelFileCheck {

// format is the reader's name of the detected format ("bmp", "gif",
// "jpeg"). True when the file holds all the data its headers announce.
bool isComplete(const QByteArray &data, const QByteArray &format);

// The picture size the headers announce, or an invalid size when the
// format keeps it elsewhere (JPEG) or the header is unreadable.
QSize declaredSize(const QByteArray &data, const QByteArray &format);

bool bmpComplete(const QByteArray &data);
bool gifComplete(const QByteArray &data);
bool jpegComplete(const QByteArray &data);

} // namespace PanelFileCheck

} // namespace soratobi
