#pragma once

#include "sound/AnnouncementDocument.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechAnalysis.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

#include <atomic>
#include <functional>
#include <memory>

class QPushButton;
class QTableView;
class QLabel;

namespace soratobi {

class MessageSink;

// The entries of an announcement document as a table: 番号, 文, 連動 (the
// linked step), チャイム (the sound flag) and 読み (what the engine will
// say). Every edit goes through the document, so it can be undone.
class AnnouncementTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { NumberColumn, TextColumn, LinkColumn, SoundColumn, ReadingColumn, ColumnCount };

  explicit AnnouncementTableModel(AnnouncementDocument &document, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The document changed under the model (undo, redo, add, delete, move).
  void reload();
  // What the engine will say for a text, once known.
  void setReading(const QString &text, const QString &reading);
  QString reading(const QString &text) const { return readings_.value(text); }

signals:
  // The user typed a reading for the entry at row.
  void readingEdited(int row, const QString &reading);
  void edited();

private:
  AnnouncementDocument &document_;
  QHash<QString, QString> readings_;
};

// アナウンス編集: the announcement file of a route in a table, with add,
// delete, move up and down, undo and redo, ▶ to hear the selected entry as
// the program says it, and a 読み column whose edits go into the route
// folder's readings dictionary. Saving writes the file the safe way, in the
// old tool's format; what the format cannot hold is refused with the entry
// named, and the table keeps it.
class AnnouncementEditor : public QDialog {
  Q_OBJECT
public:
  struct Services {
    MessageSink &messages;
    // Plays an entry as the program would: its chime, then its speech.
    std::function<void(const AnnouncementEntry &)> play;
    // The engine's words for a text (run off the window's thread); nullopt
    // without an engine.
    std::function<std::optional<QList<AnalysedWord>>(const QString &)> analyse;
    // The user's readings dictionary file (under the route folder's).
    QString userDictionary;
    // Has the speech of these texts made ready, the most wanted first, so
    // that ▶ speaks at once: the selected entry's, then the others of the
    // document; may be empty.
    std::function<void(const QStringList &texts)> prepare = {};
  };

  AnnouncementEditor(Services services, QWidget *parent = nullptr);
  ~AnnouncementEditor() override;

  // Opens the file; false (with a message) when it cannot be read. A file
  // that does not exist opens as an empty document, written on saving.
  bool openFile(const QString &path);
  // Writes the file; false (with a message) when it was not written.
  bool save();

  const AnnouncementDocument &document() const { return document_; }
  AnnouncementTableModel &model() { return *model_; }
  // The route folder's dictionary file.
  QString routeDictionary() const;
  // The announcement file opened.
  const QString &path() const { return path_; }

  // Says on the status line what became of a save (the host's word).
  void showStatus(const QString &text);

signals:
  // The file was written.
  void saved(const QString &path);

public slots:
  // Closing asks to save what was changed.
  void reject() override;

private:
  void documentChanged();
  void updateButtons();
  int currentRow() const;
  void select(int row);
  void addEntry();
  void deleteEntry();
  void moveEntry(int by);
  void playEntry();
  void editReading(int row, const QString &reading);
  void updateReadings();
  void prepareSpeech();
  ReadingDictionary dictionaries() const;
  bool confirmClose();

  Services services_;
  QString path_;
  AnnouncementDocument document_;
  std::unique_ptr<AnnouncementTableModel> model_;
  QTableView *table_ = nullptr;
  QLabel *status_ = nullptr;
  QPushButton *add_ = nullptr;
  QPushButton *delete_ = nullptr;
  QPushButton *up_ = nullptr;
  QPushButton *down_ = nullptr;
  QPushButton *undo_ = nullptr;
  QPushButton *redo_ = nullptr;
  QPushButton *play_ = nullptr;
  QPushButton *save_ = nullptr;
  // Bumped whenever readings are asked for anew: late answers are dropped.
  std::shared_ptr<std::atomic<int>> readingsGeneration_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace soratobi
