#pragma once

#include <QString>

#include <vector>

namespace soratobi {

// The containers a video can be written in, chosen by the output's
// extension: each with the FFmpeg muxer that truly writes it. H.264 video
// and AAC sound go in every one of them.
struct VideoContainer {
  // Lower case, without the dot.
  QString extension;
  // FFmpeg's name of the muxer.
  QString muxer;

  static const std::vector<VideoContainer> &all();
  // The container for path's extension (any case), or nullptr.
  static const VideoContainer *forPath(const QString &path);
  // ".mp4、.m4v、.mov", for a refusal.
  static QString extensionsText();
};

} // namespace soratobi
