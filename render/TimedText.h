#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace soratobi {

// A spoken announcement as a subtitle: its text from the first to the last
// sample of its speech, in milliseconds of the video.
struct Subtitle {
  qint64 startMs = 0;
  qint64 endMs = 0;
  QString text;
  bool operator==(const Subtitle &) const = default;
};

// A stop as a chapter of the video, from startMs to the next chapter.
struct Chapter {
  qint64 startMs = 0;
  QString title;
  bool operator==(const Chapter &) const = default;
};

// The subtitles and chapters in the files players and FFmpeg read.
namespace TimedText {

// SubRip: "1\n00:00:01,500 --> 00:00:04,000\nTEXT\n\n" ...
QByteArray srt(const std::vector<Subtitle> &subtitles);
// WebVTT: "WEBVTT\n\n00:00:01.500 --> 00:00:04.000\nTEXT\n\n" ...
QByteArray vtt(const std::vector<Subtitle> &subtitles);
// FFmpeg's metadata file with one [CHAPTER] each, the last ending at endMs.
QByteArray ffmetadata(const std::vector<Chapter> &chapters, qint64 endMs);
// The subtitles and chapters of a video cut to fromMs..toMs, on its own
// time (what falls outside goes; what reaches across is cut at the ends).
std::vector<Subtitle> cut(const std::vector<Subtitle> &subtitles, qint64 fromMs, qint64 toMs);
std::vector<Chapter> cut(const std::vector<Chapter> &chapters, qint64 fromMs, qint64 toMs);

} // namespace TimedText

} // namespace soratobi
