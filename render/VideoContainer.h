#pragma once

#include <QString>

#include <vector>

namespace soratobi {

// The containers a video can be written in, chosen by the output's
// extension: each with the FFmpeg muxer that truly writes it and the codecs
// that go in it.
struct VideoContainer {
  enum class Codec {
    // libx264, 4:2:0 (or 4:4:4 when asked for).
    H264,
    // ProRes 4444, with the alpha channel.
    ProRes4444,
    // VP9 (libvpx), with the alpha channel.
    Vp9,
    // FFV1, lossless, in the frames' own RGB (and alpha).
    Ffv1,
  };

  // Lower case, without the dot.
  QString extension;
  // FFmpeg's name of the muxer.
  QString muxer;
  Codec codec = Codec::H264;
  // FFmpeg's name of the sound's encoder.
  QString soundCodec;
  // The video keeps the frames' alpha.
  bool alpha = false;
  // Subtitles go in as a mov_text track, and chapters with them.
  bool timedText = false;

  static const std::vector<VideoContainer> &all();
  // The container for path's extension (any case), or nullptr.
  static const VideoContainer *forPath(const QString &path);
  // ".mp4、.m4v、.mov、.webm、.mkv", for a refusal.
  static QString extensionsText();
};

} // namespace soratobi
