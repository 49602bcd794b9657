#pragma once

#include <memory>

class QThread;

namespace soratobi {

// Loads Qt's image format plug-ins on a worker thread while the windows are
// being built. Reading any picture, even one of a built-in format such as
// the PNG that the Fusion style draws group-box frames from, first loads
// every installed image plug-in to ask it whether it reads that format
// (GIF, ICO, JPEG with libjpeg ...); done on the side, the first paint of
// the control panel does not wait for that. The plug-ins are Qt's own, kept
// for the whole process whichever thread loads them first.
class ImageFormatWarmer {
public:
  // Starts the loading.
  ImageFormatWarmer();
  // Waits for it to end.
  ~ImageFormatWarmer();
  ImageFormatWarmer(const ImageFormatWarmer &) = delete;
  ImageFormatWarmer &operator=(const ImageFormatWarmer &) = delete;

  // Waits for the loading to end; true when it has.
  bool wait();

private:
  std::unique_ptr<QThread> thread_;
};

} // namespace soratobi
