#pragma once

#include "render/FrameChoice.h"

#include "trip/TripScript.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QCommandLineParser;

namespace soratobi {

// The command line of soratobi-render: a trip script and where its frames
// go (an MP4 file, or a folder of PNG frames and the sound track), with the
// script's frame rate and scale overridable.
struct RenderRequest {
  QString script;
  // Exactly one of the two.
  QString video;
  QString framesFolder;
  bool quiet = false;
  // An existing video file may be replaced.
  bool overwrite = false;
  std::optional<int> fps;
  std::optional<int> scale;
  // The frame's size, place, background and panel (--size, --place,
  // --background, --panel).
  FrameChoice frame;
  // The encoder's quality number, and 4:4:4 colour for H.264.
  std::optional<int> quality;
  bool chroma444 = false;
  // Where the video begins and ends (--from, --to).
  std::optional<CutPoint> from;
  std::optional<CutPoint> to;
  std::optional<TripScript::Board> board;
  std::optional<QSize> size;
};

class RenderCommandLine {
public:
  static constexpr int MaxFps = 60;
  static constexpr int MaxScale = 4;
  static constexpr int MaxQuality = 63;
  // The longest trip script read: far more than any trip's actions need
  // (a script of a whole day's trips is some hundred kilobytes).
  static constexpr qint64 MaxScriptBytes = 16 << 20;

  // The refusal of a command line: its text (without the program's name);
  // exit status 2.
  struct Refusal {
    QString text;
  };
  // The help or the version that was asked for, to print as it is.
  struct Answer {
    QString text;
  };

  static void setUp(QCommandLineParser &parser);
  // arguments include the program's name first.
  static std::variant<RenderRequest, Refusal, Answer> parse(const QStringList &arguments);
};

} // namespace soratobi
