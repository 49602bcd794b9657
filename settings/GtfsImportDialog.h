#pragma once

#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

namespace soratobi {

class MessageSink;
class Pickers;

// "GTFS-JPから取り込む": makes a route fare file and its announcement file
// from one stop pattern of a GTFS-JP feed, into the fare and announcement
// folders of the options. The feed is read on a worker thread, with a
// progress bar and a cancel button; the window stays responsive meanwhile.
// Closing the dialog cancels the read and waits for it a bounded time: a
// read stuck in the system is left to end on its own, and the window goes.
class GtfsImportDialog : public QDialog {
  Q_OBJECT
public:
  GtfsImportDialog(Pickers &pickers, MessageSink &messages, QWidget *parent = nullptr);
  ~GtfsImportDialog() override;

  // The folders the files go to (the options' fare and announcement folders).
  void setFolders(const QString &fareDir, const QString &announcementDir);

  // Reads the feed at path (.zip or folder) in the background.
  void startLoad(const QString &path);
  // Asks a running read to stop.
  void cancelLoad();
  bool isLoading() const { return thread_ != nullptr; }
  // How long closing waits for a cancelled read to end.
  static constexpr int CloseWaitMs = 2000;

  // Writes the chosen pattern as the typed route number; true when written.
  bool importSelected();

  QLineEdit *feedPath() const { return feedPath_; }
  QLineEdit *filter() const { return filter_; }
  QTreeWidget *patternList() const { return patterns_; }
  QLineEdit *routeNumber() const { return routeNumber_; }
  QPushButton *importButton() const { return import_; }
  QPushButton *cancelButton() const { return cancel_; }
  QProgressBar *progressBar() const { return progress_; }
  QPlainTextEdit *report() const { return report_; }
  // Patterns the filter lets through.
  int visiblePatterns() const;

signals:
  void loadFinished();

private:
  struct Job;
  void pickZip();
  void pickFolder();
  void onLoaded(const std::shared_ptr<Job> &job);
  void fillList();
  void applyFilter();
  void updateButtons();
  void say(const QString &text);
  void done(int result) override;
  void limitColumns();

  Pickers &pickers_;
  MessageSink &messages_;
  QString fareDir_, announcementDir_;

  QLineEdit *feedPath_ = nullptr;
  QPushButton *zipButton_ = nullptr, *folderButton_ = nullptr, *loadButton_ = nullptr;
  QProgressBar *progress_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QLabel *agency_ = nullptr;
  QLineEdit *filter_ = nullptr;
  QTreeWidget *patterns_ = nullptr;
  QLineEdit *routeNumber_ = nullptr;
  QLabel *targets_ = nullptr;
  QPushButton *import_ = nullptr, *close_ = nullptr;
  QPlainTextEdit *report_ = nullptr;

  std::unique_ptr<QThread> thread_;
  std::shared_ptr<Job> job_;
  GtfsFeed feed_;
  std::vector<GtfsPattern> patternData_;
};

} // namespace soratobi
