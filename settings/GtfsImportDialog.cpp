/*
 * Lets the user read a GTFS-JP feed, choose one of its stop patterns and write that pattern out as
 * a numbered route. startLoad hands a shared Job to a worker thread; when the thread finishes,
 * onLoaded takes the outcome on the dialog's own thread, keeps the feed with its patterns, and has
 * fillList build the rows. importSelected later works from that kept data, finding the pattern
 * through the index stored in the row. A non-null thread_ is what marks a read as running, so
 * startLoad, importSelected and updateButtons all go by it.
 */
#include "settings/GtfsImportDialog.h"

#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsRouteMaker.h"
#include "sound/ReadingDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace soratobi {

// One background read: what it was asked, its cancel flag and its outcome.
struct GtfsImportDialog::Job {
  QString path;
  // Set on the dialog's thread while the worker may be reading it, hence atomic.
  std::atomic_bool cancel = false;
  // Empty until the read returns. The worker writes it and the dialog looks at it only after the
  // thread has finished, so it needs no lock.
  std::optional<Expected<GtfsImport::LoadedFeed, GtfsError>> outcome;
};

namespace {

// The order must match the header labels set in the constructor.
enum Column { RouteColumn, HeadsignColumn, EndsColumn, StopsColumn, TripsColumn, IdColumn };
// Holds a row's searchable text; Qt::UserRole itself holds the row's index into patternData_.
constexpr int SearchRole = Qt::UserRole + 1;

} // namespace

GtfsImportDialog::GtfsImportDialog(Pickers &pickers, MessageSink &messages, QWidget *parent)
    : QDialog(parent), pickers_(pickers), messages_(messages) {
  setWindowTitle(QStringLiteral("GTFS-JPから取り込む"));
  resize(760, 560);

  auto *top = new QVBoxLayout(this);
  auto *feedLabel = new QLabel(
      QStringLiteral("フィード（GTFS-JP の .zip ファイル、または展開したフォルダー）："));
  top->addWidget(feedLabel);
  auto *feedRow = new QHBoxLayout;
  feedPath_ = new QLineEdit;
  feedLabel->setBuddy(feedPath_);
  zipButton_ = new QPushButton(QStringLiteral("ZIPファイル..."));
  folderButton_ = new QPushButton(QStringLiteral("フォルダー..."));
  loadButton_ = new QPushButton(QStringLiteral("読み込む"));
  feedRow->addWidget(feedPath_, 1);
  feedRow->addWidget(zipButton_);
  feedRow->addWidget(folderButton_);
  feedRow->addWidget(loadButton_);
  top->addLayout(feedRow);

  auto *progressRow = new QHBoxLayout;
  progress_ = new QProgressBar;
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setAccessibleName(QStringLiteral("読み込みの進み具合"));
  cancel_ = new QPushButton(QStringLiteral("中止"));
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(cancel_);
  top->addLayout(progressRow);

  agency_ = new QLabel(QStringLiteral("事業者："));
  // The agency name comes from the feed, so plain text keeps any markup in it from being
  // interpreted.
  agency_->setTextFormat(Qt::PlainText);
  top->addWidget(agency_);

  auto *filterRow = new QHBoxLayout;
  auto *filterLabel = new QLabel(QStringLiteral("絞り込み："));
  filter_ = new QLineEdit;
  filter_->setPlaceholderText(QStringLiteral("系統・行先・停留所名・ID の一部"));
  filter_->setClearButtonEnabled(true);
  filterLabel->setBuddy(filter_);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(filter_, 1);
  top->addLayout(filterRow);

  patterns_ = new QTreeWidget;
  patterns_->setRootIsDecorated(false);
  patterns_->setUniformRowHeights(true);
  patterns_->setAllColumnsShowFocus(true);
  patterns_->setHeaderLabels({QStringLiteral("系統"), QStringLiteral("行先"),
                              QStringLiteral("始点 → 終点"), QStringLiteral("停留所数"),
                              QStringLiteral("便数"), QStringLiteral("パターンID")});
  patterns_->setAccessibleName(QStringLiteral("停車パターンの一覧"));
  patterns_->header()->setStretchLastSection(false);
  patterns_->header()->setSectionResizeMode(EndsColumn, QHeaderView::Stretch);
  top->addWidget(patterns_, 1);

  auto *form = new QGridLayout;
  auto *numberLabel = new QLabel(QStringLiteral("系統番号（5桁まで）："));
  routeNumber_ = new QLineEdit;
  routeNumber_->setMaxLength(5);
  // Zero digits are allowed so that the box can be cleared while typing; updateButtons keeps the
  // import button off while it is empty.
  routeNumber_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
  routeNumber_->setFixedWidth(80);
  numberLabel->setBuddy(routeNumber_);
  form->addWidget(numberLabel, 0, 0);
  form->addWidget(routeNumber_, 0, 1, Qt::AlignLeft);
  targets_ = new QLabel;
  targets_->setTextFormat(Qt::PlainText);
  targets_->setWordWrap(true);
  form->addWidget(targets_, 1, 0, 1, 2);
  form->setColumnStretch(1, 1);
  top->addLayout(form);

  auto *reportLabel = new QLabel(QStringLiteral("結果・エラー・警告："));
  top->addWidget(reportLabel);
  report_ = new QPlainTextEdit;
  report_->setReadOnly(true);
  report_->setMaximumHeight(110);
  report_->setAccessibleName(QStringLiteral("結果・エラー・警告"));
  reportLabel->setBuddy(report_);
  top->addWidget(report_);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  import_ = new QPushButton(QStringLiteral("取り込む"));
  close_ = new QPushButton(QStringLiteral("閉じる"));
  buttons->addWidget(import_);
  buttons->addWidget(close_);
  top->addLayout(buttons);

  connect(zipButton_, &QPushButton::clicked, this, &GtfsImportDialog::pickZip);
  connect(folderButton_, &QPushButton::clicked, this, &GtfsImportDialog::pickFolder);
  connect(loadButton_, &QPushButton::clicked, this, [this] { startLoad(feedPath_->text()); });
  connect(feedPath_, &QLineEdit::returnPressed, this, [this] { startLoad(feedPath_->text()); });
  connect(cancel_, &QPushButton::clicked, this, &GtfsImportDialog::cancelLoad);
  connect(filter_, &QLineEdit::textChanged, this, &GtfsImportDialog::applyFilter);
  connect(patterns_, &QTreeWidget::itemSelectionChanged, this, &GtfsImportDialog::updateButtons);
  connect(routeNumber_, &QLineEdit::textChanged, this, &GtfsImportDialog::updateButtons);
  connect(import_, &QPushButton::clicked, this, &GtfsImportDialog::importSelected);
  // QDialog::reject ends in done(), so this button also cancels a running read.
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  updateButtons();
}

// A running QThread must not be destroyed, so the read is cancelled and waited for first. If it
// ends in time, thread_ deletes it as usual.
GtfsImportDialog::~GtfsImportDialog() {
  if (!thread_)
    return;
  job_->cancel = true;
  // Keeps the finished signal from calling onLoaded on a dialog that is being destroyed.
  thread_->disconnect(this);
  if (thread_->wait(CloseWaitMs))
    return;
  // A read stuck in the system: it ends on its own, with nothing left to
  // tell, and its thread is deleted then.
  QThread *stuck = thread_.release();
  // The thread object now deletes itself. The Job stays valid for the worker because the thread's
  // function holds its own shared pointer to it.
  connect(stuck, &QThread::finished, stuck, &QObject::deleteLater);
}

// Only raises the cancel flag, so the window closes at once; the bounded wait is left to the
// destructor.
void GtfsImportDialog::done(int result) {
  cancelLoad();
  QDialog::done(result);
}

void GtfsImportDialog::setFolders(const QString &fareDir, const QString &tapeDir) {
  fareDir_ = fareDir;
  tapeDir_ = tapeDir;
  auto shown = [](const QString &d) {
    return d.isEmpty() ? QStringLiteral("（未設定）") : QDir::toNativeSeparators(d);
  };
  // Both paths go into one arg() call, so a percent sign in the first is not taken for a marker
  // when the second is filled in.
  targets_->setText(QStringLiteral("書き込み先　運賃データ：%1　放送用データ：%2")
                        .arg(shown(fareDir), shown(tapeDir)));
}

void GtfsImportDialog::pickZip() {
  const QString path = pickers_.chooseFile(
      this, 0, {{QStringLiteral("GTFS-JP フィード(*.zip)"), QStringLiteral("*.zip")}},
      feedPath_->text(), QStringLiteral("フィードの選択"));
  // An empty path means nothing was chosen, and the feed already loaded stays as it is.
  if (!path.isEmpty()) {
    feedPath_->setText(path);
    startLoad(path);
  }
}

void GtfsImportDialog::pickFolder() {
  const QString path =
      pickers_.chooseFolder(this, QStringLiteral("フィードを展開したフォルダーを選択してください"));
  if (!path.isEmpty()) {
    feedPath_->setText(path);
    startLoad(path);
  }
}

// Drops the previous feed before the new read begins, so a failed or cancelled read leaves an
// empty list rather than the old one.
void GtfsImportDialog::startLoad(const QString &path) {
  // One read at a time. The text is trimmed only for this test; the path is used as given.
  if (thread_ || path.trimmed().isEmpty())
    return;
  feedPath_->setText(path);
  // The rows hold indexes into patternData_, so they go before the data does.
  patterns_->clear();
  patternData_.clear();
  feed_ = GtfsFeed{};
  agency_->setText(QStringLiteral("事業者："));
  report_->setPlainText(QStringLiteral("読み込んでいます…"));
  progress_->setValue(0);

  // Shared by the worker, the finished handler and job_, so it lasts as long as the last of them
  // needs it.
  auto job = std::make_shared<Job>();
  job->path = path;
  job_ = job;
  QPointer<GtfsImportDialog> self(this);
  thread_.reset(QThread::create([job, self] {
    GtfsProgress progress;
    progress.cancel = &job->cancel;
    progress.report = [self](int percent) {
      // Through the application, which outlives the dialog: the pointer is
      // looked at only on the dialog's own thread.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [self, percent] {
            if (self)
              self->progress_->setValue(percent);
          },
          Qt::QueuedConnection);
    };
    job->outcome = GtfsImport::loadFeed(job->path, GtfsFeed::Parts::All, progress);
  }));
  // The dialog as context makes onLoaded run on the dialog's thread, not the worker's. Connecting
  // before start() means that even a very short read is not missed.
  connect(thread_.get(), &QThread::finished, this, [this, job] { onLoaded(job); });
  thread_->start();
  updateButtons();
}

// Returns at once. The dialog still counts as loading until the worker has ended and onLoaded has
// run.
void GtfsImportDialog::cancelLoad() {
  if (job_ && thread_)
    job_->cancel = true;
}

void GtfsImportDialog::onLoaded(const std::shared_ptr<Job> &job) {
  // The finished signal is sent from the thread while it is still winding down; waiting makes it
  // fit to delete. thread_ must be null before updateButtons below, or the buttons would stay in
  // their loading state.
  thread_->wait();
  thread_.reset();
  job_.reset();
  // Has a value here, since the worker stores the outcome before its thread can finish.
  Expected<GtfsImport::LoadedFeed, GtfsError> &outcome = *job->outcome;
  // The flag is tested first, so a cancel wins even over a read that had just succeeded, and its
  // feed is dropped.
  if (job->cancel || (!outcome && outcome.error().cancelled())) {
    progress_->setValue(0);
    say(QStringLiteral("読み込みを中止しました。"));
  } else if (!outcome) {
    progress_->setValue(0);
    say(QStringLiteral("エラー：フィードを読み込めませんでした。\n%1").arg(outcome.error().text()));
  } else {
    progress_->setValue(100);
    // Feed and patterns are taken over together, because the stops of a pattern are indexes into
    // feed_.stops.
    feed_ = std::move(outcome->feed);
    patternData_ = std::move(outcome->patterns);
    agency_->setText(QStringLiteral("事業者：%1").arg(feed_.agency));
    fillList();
    QString text =
        patternData_.empty()
            ? QStringLiteral("エラー：このフィードには停留所を回る便がありません。")
            : QStringLiteral("停車パターンが %1 あります。取り込むパターンを選んでください。")
                  .arg(patternData_.size());
    if (!patternData_.empty() && !feed_.hasFares)
      text +=
          QStringLiteral("\nこのフィードには運賃がないため、一覧は見られますが取り込めません。");
    say(text);
  }
  updateButtons();
  // Sent after success, failure and cancel alike, once the list, report and buttons are up to
  // date.
  emit loadFinished();
}

void GtfsImportDialog::fillList() {
  // No repainting while the rows are added and the columns resized.
  patterns_->setUpdatesEnabled(false);
  QList<QTreeWidgetItem *> items;
  for (size_t i = 0; i < patternData_.size(); ++i) {
    const GtfsImport::PatternSummary s = GtfsImport::summarize(feed_, patternData_[i]);
    auto *item = new QTreeWidgetItem;
    item->setText(RouteColumn, s.routeName.isEmpty() ? s.routeId : s.routeName);
    item->setText(HeadsignColumn, s.headsign);
    // Long texts are cut short in their columns and read whole here.
    item->setToolTip(RouteColumn, item->text(RouteColumn));
    item->setToolTip(HeadsignColumn, s.headsign);
    item->setToolTip(EndsColumn, s.first + QStringLiteral(" → ") + s.last);
    item->setText(EndsColumn, s.first + QStringLiteral(" → ") + s.last);
    item->setText(StopsColumn, QString::number(s.stops));
    item->setText(TripsColumn, QString::number(s.trips));
    item->setText(IdColumn, s.id);
    item->setTextAlignment(StopsColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(TripsColumn, Qt::AlignRight | Qt::AlignVCenter);
    // importSelected finds the pattern through this index, so patternData_ must not be reordered
    // while the rows exist.
    item->setData(0, Qt::UserRole, int(i));
    QStringList search{s.routeId, s.routeName, s.parentRouteId, s.headsign, s.id};
    for (int stop : patternData_[i].stops)
      search << feed_.stops[size_t(stop)].name;
    // The line breaks keep a match from running across two fields: with route ID "12" and name
    // "34", the filter "23" finds nothing there.
    item->setData(0, SearchRole, search.join(QLatin1Char('\n')));
    items << item;
  }
  patterns_->addTopLevelItems(items);
  limitColumns();
  patterns_->setUpdatesEnabled(true);
  // A filter typed before the load applies to the new rows too.
  applyFilter();
}

// Each column as wide as its texts, but the route and headsign columns no
// wider than twelve full-width characters: a long route name must not push
// the other columns out of the list.
void GtfsImportDialog::limitColumns() {
  const int widest = patterns_->fontMetrics().horizontalAdvance(QString(12, QChar(0x6F22))) +
                     patterns_->fontMetrics().averageCharWidth() * 2;
  for (int c = 0; c < patterns_->columnCount(); ++c) {
    // This column stretches over the space left by the others, so the header sets its width.
    if (c == EndsColumn)
      continue;
    patterns_->resizeColumnToContents(c);
    // With a limit of 180 pixels, a route column of 300 is cut to 180 and one of 90 stays at 90.
    if ((c == RouteColumn || c == HeadsignColumn) && patterns_->columnWidth(c) > widest)
      patterns_->setColumnWidth(c, widest);
  }
}

// Rows are hidden, not removed, so their stored indexes stay right. A blank filter shows them all.
void GtfsImportDialog::applyFilter() {
  const QString f = filter_->text().trimmed();
  for (int i = 0; i < patterns_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = patterns_->topLevelItem(i);
    item->setHidden(!f.isEmpty() &&
                    !item->data(0, SearchRole).toString().contains(f, Qt::CaseInsensitive));
  }
  // The current row may just have been hidden or shown again, which changes whether it can be
  // imported.
  updateButtons();
}

int GtfsImportDialog::visiblePatterns() const {
  int n = 0;
  for (int i = 0; i < patterns_->topLevelItemCount(); ++i)
    n += patterns_->topLevelItem(i)->isHidden() ? 0 : 1;
  return n;
}

void GtfsImportDialog::updateButtons() {
  const bool loading = thread_ != nullptr;
  cancel_->setEnabled(loading);
  loadButton_->setEnabled(!loading);
  zipButton_->setEnabled(!loading);
  folderButton_->setEnabled(!loading);
  progress_->setFormat(loading ? QStringLiteral("読み込み中 %p%") : QStringLiteral("%p%"));
  // The current item can be unselected or filtered out, so being current is not enough to count as
  // chosen.
  QTreeWidgetItem *current = patterns_->currentItem();
  const bool chosen = current && current->isSelected() && !current->isHidden();
  import_->setEnabled(!loading && chosen && !routeNumber_->text().isEmpty());
}

void GtfsImportDialog::say(const QString &text) { report_->setPlainText(text); }

// Checks everything itself rather than relying on the button state, as it can also be called
// directly. Each refusal is explained in the report box and returns false.
bool GtfsImportDialog::importSelected() {
  QTreeWidgetItem *item = patterns_->currentItem();
  if (thread_ || !item || item->isHidden()) {
    say(QStringLiteral("エラー：取り込む停車パターンを一覧から選んでください。"));
    return false;
  }
  // An empty key stands for a number that cannot be used.
  const QString key = GtfsImport::routeKey(routeNumber_->text());
  if (key.isEmpty()) {
    say(QStringLiteral("エラー：系統番号を 1～5 桁の数字で入力してください。"));
    return false;
  }
  // If both folders are unset, the message names the fare folder first.
  if (fareDir_.trimmed().isEmpty() || tapeDir_.trimmed().isEmpty()) {
    say(QStringLiteral("エラー：オプションの「%1」を先に設定してください。")
            .arg(fareDir_.trimmed().isEmpty()
                     ? QStringLiteral("運賃データ(*.hy3)のあるフォルダー")
                     : QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー")));
    return false;
  }
  const GtfsPattern &pattern = patternData_[size_t(item->data(0, Qt::UserRole).toInt())];
  const GtfsImport::Targets targets = GtfsImport::targets(key, fareDir_, tapeDir_);
  // Passed to importPattern for its decision on existing files. Only an explicit Yes allows
  // replacing them; any other answer counts as No.
  const auto askToReplace = [this](const QStringList &existing) {
    QStringList shown;
    for (const QString &f : existing)
      shown << QDir::toNativeSeparators(f);
    Message m;
    m.title = windowTitle();
    m.text = QStringLiteral("次のファイルはすでにあります。上書きしますか？\n\n%1")
                 .arg(shown.join(QLatin1Char('\n')));
    m.buttons = Message::Buttons::YesNo;
    m.icon = Message::Icon::Question;
    m.defaultAnswer = Message::Answer::No;
    return messages_.show(m) == Message::Answer::Yes;
  };
  const Expected<GtfsMadeRoute, GtfsError> imported = GtfsImport::importPattern(
      feed_, pattern, targets, askToReplace, ReadingDictionary::mergeForImport);
  if (!imported) {
    // Declining to overwrite comes back as a cancelled error and is reported as the user's choice,
    // not as a failure.
    if (imported.error().cancelled())
      say(QStringLiteral("上書きせずに取りやめました。"));
    else
      say(QStringLiteral("エラー：パターン %1 は取り込めません。\n%2")
              .arg(pattern.id, imported.error().text()));
    return false;
  }
  const GtfsMadeRoute &made = *imported;
  // Each arg() call fills the lowest-numbered markers left: the two paths take %1 and %2, then the
  // counts and route number %3 to %5. The dictionary path therefore comes last, although %6 stands
  // third in the text.
  QString text =
      QStringLiteral(
          "取り込みました。\n運賃データ：%1\n放送用データ：%2\n読みの辞書：%6\n"
          "停留所 %3、整理券番号 %4 まで。操作盤で系統 %5 を入力してリセットしてください。")
          .arg(QDir::toNativeSeparators(targets.routeFile),
               QDir::toNativeSeparators(targets.tapeFile))
          .arg(made.stops.size())
          .arg(made.ticketNumbers)
          .arg(routeNumber_->text())
          .arg(QDir::toNativeSeparators(targets.readingsFile));
  // Appended after the markers are filled, so percent signs in a warning stay as they are.
  for (const QString &w : made.warnings)
    text += QStringLiteral("\n警告：") + w;
  say(text);
  return true;
}

} // namespace soratobi
