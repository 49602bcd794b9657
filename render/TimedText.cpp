/*
 * Writes subtitles and chapters as SubRip, WebVTT and FFmpeg metadata, in UTF-8, and cuts both
 * lists to a part of the video. The writers share the clock and text helpers and take times as
 * they are, so a list has to be cut before it is written. Chapters carry no end of their own: it
 * comes from the next entry, which needs them in order of time.
 */
#include "render/TimedText.h"

#include <QStringList>

#include <algorithm>

namespace soratobi {

namespace {

// 3661005 ms with a comma gives 01:01:01,005.
QString clock(qint64 ms, QChar fraction) {
  return QStringLiteral("%1:%2:%3%4%5")
      .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
      .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
      .arg(fraction)
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// A subtitle's text without empty lines, which would end its cue.
QString cueText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString &line : lines)
    line = line.trimmed();
  // Lines of blanks alone become empty only by the trimming, after the split has skipped the empty
  // ones.
  lines.removeAll(QString());
  return lines.join(QLatin1Char('\n'));
}

QString metadataEscaped(const QString &text) {
  QString out;
  for (QChar c : text) {
    if (c == QLatin1Char('=') || c == QLatin1Char(';') || c == QLatin1Char('#') ||
        c == QLatin1Char('\\'))
      out += QLatin1Char('\\');
    // A line break is kept in the value by a backslash before it.
    if (c == QLatin1Char('\n'))
      out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

} // namespace

QByteArray TimedText::srt(const std::vector<Subtitle> &subtitles) {
  QString out;
  int n = 0;
  // The text goes in together with the times in one arg() call, so a "%1" inside it is not taken
  // for a place to fill.
  for (const Subtitle &s : subtitles)
    out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
               .arg(++n)
               .arg(clock(s.startMs, QLatin1Char(',')), clock(s.endMs, QLatin1Char(',')),
                    cueText(s.text));
  return out.toUtf8();
}

QByteArray TimedText::vtt(const std::vector<Subtitle> &subtitles) {
  QString out = QStringLiteral("WEBVTT\n\n");
  for (const Subtitle &s : subtitles)
    out += QStringLiteral("%1 --> %2\n%3\n\n")
               .arg(clock(s.startMs, QLatin1Char('.')), clock(s.endMs, QLatin1Char('.')),
                    cueText(s.text));
  return out.toUtf8();
}

QByteArray TimedText::ffmetadata(const std::vector<Chapter> &chapters, qint64 endMs) {
  QString out = QStringLiteral(";FFMETADATA1\n");
  for (size_t i = 0; i < chapters.size(); ++i) {
    const qint64 end = i + 1 < chapters.size() ? chapters[i + 1].startMs : endMs;
    // An end before the chapter's own start is raised to it, and the title goes in last so that
    // its percent signs stay.
    out += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
               .arg(chapters[i].startMs)
               .arg(std::max(end, chapters[i].startMs))
               .arg(metadataEscaped(chapters[i].title));
  }
  return out.toUtf8();
}

std::vector<Subtitle> TimedText::cut(const std::vector<Subtitle> &subtitles, qint64 fromMs,
                                     qint64 toMs) {
  std::vector<Subtitle> kept;
  for (Subtitle s : subtitles) {
    // The cut is half open: a subtitle that only touches either end is dropped. Cut to
    // 10000..20000, one of 8000..12000 becomes 0..2000.
    if (s.endMs <= fromMs || s.startMs >= toMs)
      continue;
    s.startMs = std::max(s.startMs, fromMs) - fromMs;
    s.endMs = std::min(s.endMs, toMs) - fromMs;
    kept.push_back(s);
  }
  return kept;
}

std::vector<Chapter> TimedText::cut(const std::vector<Chapter> &chapters, qint64 fromMs,
                                    qint64 toMs) {
  std::vector<Chapter> kept;
  for (size_t i = 0; i < chapters.size(); ++i) {
    // For a cut from 10000, chapters at 0, 8000 and 15000 leave the second at 0 and the third at
    // 5000; the first ended at 8000. Of chapters with equal starts, the later one stays.
    const qint64 end = i + 1 < chapters.size() ? chapters[i + 1].startMs : toMs;
    if (end <= fromMs || chapters[i].startMs >= toMs)
      continue;
    Chapter c = chapters[i];
    c.startMs = std::max(c.startMs, fromMs) - fromMs;
    // A chapter that began before the cut begins the video.
    if (!kept.empty() && kept.back().startMs == c.startMs)
      kept.back() = c;
    else
      kept.push_back(c);
  }
  return kept;
}

} // namespace soratobi
