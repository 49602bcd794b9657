#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <zip.h>

namespace soratobi {

// A feed made in a test: file name -> text. A minimal valid feed to start
// from, files replaced or removed as a case needs, written out as a folder
// or a zip archive (libzip).
struct FeedFixture {
  QMap<QString, QByteArray> files;

  // Two routes' worth of the smallest feed: stops A, B, C in zones 1, 2, 3;
  // route R with one trip A-B-C; fares 1->2 150, 1->3 200, 2->3 150.
  static FeedFixture minimal() {
    FeedFixture f;
    f.files["agency.txt"] = "agency_id,agency_name\na1,テスト交通\n";
    f.files["stops.txt"] = "stop_id,stop_name,zone_id\nA,甲,1\nB,乙,2\nC,丙,3\n";
    f.files["routes.txt"] = "route_id,route_short_name,route_long_name\nR,10,本線\n";
    f.files["trips.txt"] = "route_id,service_id,trip_id,trip_headsign,direction_id\nR,s,t1,丙,0\n";
    f.files["stop_times.txt"] = "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\n";
    f.files["fare_attributes.txt"] = "fare_id,price\nf150,150\nf200,200\n";
    f.files["fare_rules.txt"] =
        "fare_id,route_id,origin_id,destination_id\nf150,R,1,2\nf200,R,1,3\nf150,R,2,3\n";
    return f;
  }

  FeedFixture &set(const QString &name, const QByteArray &text) {
    files[name] = text;
    return *this;
  }
  FeedFixture &remove(const QString &name) {
    files.remove(name);
    return *this;
  }

  void writeFolder(const QString &dir) const {
    QDir().mkpath(dir);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
      QFile f(QDir(dir).filePath(it.key()));
      f.open(QIODevice::WriteOnly | QIODevice::Truncate);
      f.write(it.value());
    }
  }

  // The files zipped, each name prefixed with prefix ("" or "feed/").
  QByteArray zip(const QString &prefix = {}) const {
    QMap<QString, QByteArray> entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
      entries[prefix + it.key()] = it.value();
    return zipEntries(entries);
  }

  static QByteArray zipEntries(const QMap<QString, QByteArray> &entries) {
    QMap<QByteArray, QByteArray> named;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
      named[it.key().toUtf8()] = it.value();
    return zipNamedEntries(named, ZIP_FL_ENC_UTF_8);
  }

  // Entry names as bytes, stored as they are without the flag that marks
  // them UTF-8, as Windows' own archiver writes code page 932 names.
  static QByteArray zipUnflaggedEntries(const QMap<QByteArray, QByteArray> &entries) {
    return zipNamedEntries(entries, ZIP_FL_ENC_CP437);
  }

  static QByteArray zipNamedEntries(const QMap<QByteArray, QByteArray> &entries,
                                    zip_flags_t encoding) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(out);
    zip_t *z = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      zip_source_t *s =
          zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
      zip_file_add(z, it.key().constData(), s, encoding | ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    QByteArray bytes;
    zip_stat_t st;
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
      bytes.resize(qsizetype(st.size));
      zip_source_read(out, bytes.data(), st.size);
      zip_source_close(out);
    }
    zip_source_free(out);
    zip_error_fini(&ze);
    return bytes;
  }

  // Sets the uncompressed size every header of the archive declares for its
  // entries, without touching the data (so only the declaration lies).
  static QByteArray declareSize(QByteArray zip, quint32 size) {
    auto put = [&](qsizetype at) {
      for (int i = 0; i < 4; ++i)
        zip[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    for (qsizetype i = 0; (i = zip.indexOf("PK\x01\x02", i)) >= 0; i += 4)
      put(i + 24);
    for (qsizetype i = 0; (i = zip.indexOf("PK\x03\x04", i)) >= 0; i += 4)
      put(i + 22);
    return zip;
  }
};

} // namespace soratobi
