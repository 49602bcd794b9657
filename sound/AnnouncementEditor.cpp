/*
 * Shows an announcement file as an editable table, with readings worked out in the background, and
 * saves it together with reading corrections kept in a dictionary beside it. The table model edits
 * the dialog's document in place and reports back by signals. Changes made outside the model, such
 * as undo, insert or move, must go through documentChanged, which resets the model and restores
 * the row. Reading corrections take another path: they never touch the document but go into the
 * dictionary file, after which the readings are computed again.
 */
#include "sound/AnnouncementEditor.h"

#include "common/MessageSink.h"
#include "common/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace soratobi {

namespace {

const QString Title = QStringLiteral("アナウンス編集");
// An announcement file is a few hundred lines; anything far larger is not one.
constexpr qint64 FileLimit = 16 * 1024 * 1024;

void tell(MessageSink &sink, const QString &text, Message::Icon icon = Message::Icon::Warning) {
  Message m;
  m.title = Title;
  m.text = text;
  m.icon = icon;
  sink.show(m);
}

// What the engine will say for text with the dictionary applied.
QString readingOf(const std::function<std::optional<QList<AnalysedWord>>(const QString &)> &analyse,
                  const ReadingDictionary &dictionary, const QString &text) {
  // Works in up to two analyses. The first, needed only if a dictionary entry occurs in the text,
  // finds the word boundaries at which the dictionary may apply. The second runs on the text after
  // replacement and gives the pronunciation.
  const QString speakable = OpenJTalkVoice::speakableText(text);
  if (speakable.isEmpty())
    return {};
  QString spoken = speakable;
  const auto &entries = dictionary.entries();
  if (std::any_of(entries.cbegin(), entries.cend(),
                  [&speakable](const ReadingEntry &e) { return speakable.contains(e.written); })) {
    const auto words = analyse(speakable);
    // If the analysis fails, the dictionary is applied with an empty list of spans.
    spoken = dictionary.apply(speakable, words ? SpeechAnalysis::spansOver(speakable, *words)
                                               : QList<WordSpan>{});
  }
  const auto words = analyse(spoken);
  return words ? SpeechAnalysis::pronunciation(*words) : QString();
}

} // namespace

// ------------------------------------------------------------------ the model

AnnouncementTableModel::AnnouncementTableModel(AnnouncementDocument &document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {}

// Rows have no children, so a valid parent has none; without this a view would see the table as a
// tree.
int AnnouncementTableModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : document_.count();
}

int AnnouncementTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant AnnouncementTableModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= document_.count())
    return {};
  // The checks above make the row valid for entry(), which itself does not test the range.
  const AnnouncementEntry &e = document_.entry(index.row());
  const bool show = role == Qt::DisplayRole || role == Qt::EditRole;
  switch (index.column()) {
  case NumberColumn:
    if (show)
      return index.row() + 1;
    break;
  case TextColumn:
    if (show)
      return e.text;
    if (role == Qt::ToolTipRole) {
      if (const auto why = AnnouncementDocument::unwritable(e))
        return *why;
    }
    break;
  case LinkColumn:
    // The flag is shown as a check box and has no display text, so the accessible text puts its
    // state into words.
    if (role == Qt::CheckStateRole)
      return e.linkFlag == 1 ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::AccessibleTextRole)
      return e.linkFlag == 1 ? QStringLiteral("連動する") : QStringLiteral("連動しない");
    break;
  case SoundColumn:
    if (show)
      return int(e.soundFlag);
    break;
  case ReadingColumn:
    // Readings are looked up by text and not by row, so they survive moves and entries with equal
    // text share one. The cell stays empty until the background work delivers.
    if (show)
      return readings_.value(e.text);
    break;
  default: break;
  }
  return {};
}

bool AnnouncementTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || index.row() >= document_.count())
    return false;
  AnnouncementEntry e = document_.entry(index.row());
  switch (index.column()) {
  case TextColumn:
    if (role != Qt::EditRole)
      return false;
    e.text = value.toString();
    break;
  case LinkColumn:
    if (role != Qt::CheckStateRole)
      return false;
    // A flag other than 1 is shown as unchecked, and toggling the box stores exactly 1 or 0.
    e.linkFlag = value.toInt() == Qt::Checked ? 1 : 0;
    break;
  case SoundColumn: {
    bool ok = false;
    const int flag = value.toInt(&ok);
    // The range is checked before narrowing to 16 bits: 40000 is refused, where a plain cast would
    // turn it into -25536.
    if (role != Qt::EditRole || !ok || flag < -32768 || flag > 32767)
      return false;
    e.soundFlag = int16_t(flag);
    break;
  }
  case ReadingColumn:
    if (role != Qt::EditRole)
      return false;
    // A reading is not part of the entry, so it is only passed on and the document stays
    // unmodified. The cell changes later, when setReading brings the new result.
    emit readingEdited(index.row(), value.toString().trimmed());
    return true;
  default: return false;
  }
  if (!document_.replace(index.row(), e))
    return false;
  // The whole row is refreshed, because a new text also changes the tooltip and the reading looked
  // up for it.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
  emit edited();
  return true;
}

// The number column gets no extra flag and stays read-only, as it is derived from the row.
Qt::ItemFlags AnnouncementTableModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  switch (index.column()) {
  case TextColumn:
  case SoundColumn:
  case ReadingColumn: f |= Qt::ItemIsEditable; break;
  case LinkColumn: f |= Qt::ItemIsUserCheckable; break;
  default: break;
  }
  return f;
}

QVariant AnnouncementTableModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
  case NumberColumn: return QStringLiteral("番号");
  case TextColumn: return QStringLiteral("文");
  case LinkColumn: return QStringLiteral("連動");
  case SoundColumn: return QStringLiteral("チャイム");
  case ReadingColumn: return QStringLiteral("読み");
  default: return {};
  }
}

// The document has already changed when this is called, so the reset only tells the views to read
// everything again. It also makes them lose the current row.
void AnnouncementTableModel::reload() {
  beginResetModel();
  endResetModel();
}

// The same text may stand in several rows, so all rows are searched. The reading is kept even if
// no row has the text any more, which helps when an undo brings it back.
void AnnouncementTableModel::setReading(const QString &text, const QString &reading) {
  readings_.insert(text, reading);
  for (int row = 0; row < document_.count(); ++row)
    if (document_.entry(row).text == text)
      emit dataChanged(index(row, ReadingColumn), index(row, ReadingColumn));
}

// ----------------------------------------------------------------- the dialog

AnnouncementEditor::AnnouncementEditor(Services services, QWidget *parent)
    : QDialog(parent), services_(std::move(services)),
      model_(std::make_unique<AnnouncementTableModel>(document_)) {
  // The model refers to the document_ member itself. Opening a file assigns to that member instead
  // of replacing the object, so the model's reference stays valid.
  setWindowTitle(Title);
  setObjectName(QStringLiteral("announcementEditor"));
  resize(860, 480);

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("entries"));
  table_->setAccessibleName(QStringLiteral("アナウンス一覧"));
  table_->setModel(model_.get());
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(AnnouncementTableModel::TextColumn,
                                                   QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(AnnouncementTableModel::ReadingColumn,
                                                   QHeaderView::Stretch);
  for (int c : {int(AnnouncementTableModel::NumberColumn), int(AnnouncementTableModel::LinkColumn),
                int(AnnouncementTableModel::SoundColumn)})
    table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

  const auto button = [this](const char *name, const QString &caption, const QKeySequence &key,
                             const QString &tip) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // Without this, Enter in the dialog could press one of the buttons, as push buttons in a
    // dialog are automatic defaults.
    b->setAutoDefault(false);
    if (!key.isEmpty())
      b->setShortcut(key);
    b->setToolTip(key.isEmpty() ? tip
                                : tip + QStringLiteral(" (") +
                                      key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    return b;
  };
  add_ = button("add", QStringLiteral("追加"), QKeySequence(Qt::CTRL | Qt::Key_N),
                QStringLiteral("選んだアナウンスの後に新しいアナウンスを入れます"));
  delete_ = button("delete", QStringLiteral("削除"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   QStringLiteral("選んだアナウンスを消します"));
  up_ = button("up", QStringLiteral("上へ"), QKeySequence(Qt::CTRL | Qt::Key_Up),
               QStringLiteral("選んだアナウンスを一つ上へ移します"));
  down_ = button("down", QStringLiteral("下へ"), QKeySequence(Qt::CTRL | Qt::Key_Down),
                 QStringLiteral("選んだアナウンスを一つ下へ移します"));
  undo_ = button("undo", QStringLiteral("元に戻す"), QKeySequence::Undo,
                 QStringLiteral("直前の変更を取り消します"));
  redo_ = button("redo", QStringLiteral("やり直し"), QKeySequence::Redo,
                 QStringLiteral("取り消した変更をやり直します"));
  play_ = button("play", QStringLiteral("▶"), QKeySequence(Qt::CTRL | Qt::Key_P),
                 QStringLiteral("選んだアナウンスをチャイムと音声で再生します"));
  // The caption is only a symbol, which a screen reader could not read out usefully.
  play_->setAccessibleName(QStringLiteral("再生"));
  save_ = button("save", QStringLiteral("保存"), QKeySequence::Save,
                 QStringLiteral("アナウンスファイルに書き込みます"));
  auto *close = button("close", QStringLiteral("閉じる"), {}, QStringLiteral("編集を終えます"));

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));

  auto *buttons = new QHBoxLayout;
  for (QPushButton *b : {add_, delete_, up_, down_, undo_, redo_, play_})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(close);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(status_);
  layout->addLayout(buttons);

  connect(add_, &QPushButton::clicked, this, &AnnouncementEditor::addEntry);
  connect(delete_, &QPushButton::clicked, this, &AnnouncementEditor::deleteEntry);
  connect(up_, &QPushButton::clicked, this, [this] { moveEntry(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { moveEntry(1); });
  // Undo and redo change the document behind the model's back, hence the full documentChanged.
  connect(undo_, &QPushButton::clicked, this, [this] {
    document_.undo();
    documentChanged();
  });
  connect(redo_, &QPushButton::clicked, this, [this] {
    document_.redo();
    documentChanged();
  });
  connect(play_, &QPushButton::clicked, this, &AnnouncementEditor::playEntry);
  connect(save_, &QPushButton::clicked, this, &AnnouncementEditor::save);
  connect(close, &QPushButton::clicked, this, &AnnouncementEditor::reject);
  // After a cell edit the model has already announced the changed row, so no reset is needed and
  // the current cell is kept.
  connect(model_.get(), &AnnouncementTableModel::edited, this, [this] {
    updateButtons();
    updateReadings();
  });
  connect(model_.get(), &AnnouncementTableModel::readingEdited, this,
          &AnnouncementEditor::editReading);
  // The selection model is created by setModel, so this connection has to come after it.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    updateButtons();
    prepareSpeech();
  });
  updateButtons();
}

AnnouncementEditor::~AnnouncementEditor() {
  // The table lets go of the model before the model goes.
  table_->setModel(nullptr);
}

// Loads path, or starts an empty document if the file is missing or empty, so that a new file can
// be written by saving. A failure shows a message and leaves the former document in place, but
// path_ already names the new file by then.
bool AnnouncementEditor::openFile(const QString &path) {
  path_ = path;
  QByteArray bytes;
  const QFileInfo info(path);
  if (info.exists()) {
    if (!info.isFile()) {
      tell(services_.messages,
           QStringLiteral("%1 は通常のファイルではないため開けません。").arg(path));
      return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      tell(services_.messages, QStringLiteral("%1 を開けません。").arg(path));
      return false;
    }
    // Reading one byte past the limit shows that a file is too big without loading all of it.
    bytes = file.read(FileLimit + 1);
    if (bytes.size() > FileLimit) {
      tell(services_.messages,
           QStringLiteral("%1 は大きすぎてアナウンスファイルとして開けません (16 MiB まで)。")
               .arg(path));
      return false;
    }
  }
  if (bytes.isEmpty()) {
    document_ = AnnouncementDocument{};
  } else {
    auto doc = AnnouncementDocument::fromBytes(bytes);
    if (!doc) {
      tell(services_.messages, QStringLiteral("%1 はアナウンスファイルとして読めません。\n%2")
                                   .arg(path, doc.error().description));
      return false;
    }
    document_ = std::move(*doc);
  }
  setWindowTitle(Title + QStringLiteral(" - ") + info.fileName());
  documentChanged();
  // Does nothing for an empty document, which has no row to select.
  select(0);
  return true;
}

QString AnnouncementEditor::routeDictionary() const {
  return QFileInfo(path_).dir().filePath(ReadingDictionary::fileName());
}

// The user's dictionary goes in first and the route's is laid over it. A file that does not load
// is skipped, so readings can still be worked out from the other one.
ReadingDictionary AnnouncementEditor::dictionaries() const {
  ReadingDictionary merged;
  for (const QString &file : {services_.userDictionary, routeDictionary()}) {
    if (file.isEmpty())
      continue;
    if (const auto d = ReadingDictionary::load(file))
      merged.overlay(*d);
  }
  return merged;
}

bool AnnouncementEditor::save() {
  const auto bytes = document_.toBytes();
  if (!bytes) {
    // The error counts entries from 1 and the table from 0. Selecting the entry first lets the
    // user see which one the message is about.
    select(bytes.error().entry - 1);
    tell(services_.messages,
         QStringLiteral("保存できません。\n%1\nこのアナウンスを直してから保存してください。")
             .arg(bytes.error().text()));
    return false;
  }
  const SafeFile::Result result = SafeFile::write(path_, *bytes);
  if (!result.ok()) {
    tell(services_.messages,
         QStringLiteral("%1 に書き込めません。\n%2").arg(result.path, result.reason));
    return false;
  }
  // Comes only after a successful write, so that after a failure the document still counts as
  // modified and closing asks again.
  document_.markSaved();
  updateButtons();
  // The text is set before the signal, so a listener that calls showStatus can replace it.
  status_->setText(QStringLiteral("保存しました。次のリセットから使われます。"));
  // The host may put the new entries to use at once and say so.
  emit saved(path_);
  return true;
}

void AnnouncementEditor::showStatus(const QString &text) { status_->setText(text); }

void AnnouncementEditor::documentChanged() {
  // The row must be read before the reload, which clears the current index.
  const int row = currentRow();
  model_->reload();
  // The row is cut to the new length: after deleting the last of five entries, row 4 becomes
  // min(4, 3) = 3. With no current row the value is -1 and select ignores it.
  select(std::min(row, document_.count() - 1));
  updateButtons();
  updateReadings();
  // A model reset clears the current row without a signal, so the work of the currentRowChanged
  // handler is done here as well.
  prepareSpeech();
}

int AnnouncementEditor::currentRow() const {
  const QModelIndex current = table_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void AnnouncementEditor::select(int row) {
  if (row < 0 || row >= document_.count())
    return;
  table_->setCurrentIndex(model_->index(row, AnnouncementTableModel::TextColumn));
}

// The buttons follow the row, the history and the services given, so this must run after each
// change to the document or the current row.
void AnnouncementEditor::updateButtons() {
  const int row = currentRow();
  const bool any = row >= 0 && row < document_.count();
  delete_->setEnabled(any);
  play_->setEnabled(any && bool(services_.play));
  up_->setEnabled(any && row > 0);
  down_->setEnabled(any && row + 1 < document_.count());
  undo_->setEnabled(document_.canUndo());
  redo_->setEnabled(document_.canRedo());
  // A file that does not exist yet can be saved without edits, which is how an empty one is
  // created.
  save_->setEnabled(document_.isModified() || !QFileInfo::exists(path_));
}

void AnnouncementEditor::addEntry() {
  // With no current row this is -1 + 1 = 0, so the first entry of an empty document goes in at the
  // top.
  const int at = currentRow() + 1;
  document_.insert(at, AnnouncementEntry{QString(), 1, 1});
  documentChanged();
  select(at);
  // Opens the cell for typing at once, as the new entry has no text yet.
  table_->edit(model_->index(at, AnnouncementTableModel::TextColumn));
}

void AnnouncementEditor::deleteEntry() {
  const int row = currentRow();
  // With no current row, remove refuses -1 and nothing happens.
  if (document_.remove(row))
    documentChanged();
}

void AnnouncementEditor::moveEntry(int by) {
  const int row = currentRow();
  if (document_.move(row, row + by)) {
    documentChanged();
    // documentChanged puts the selection back on the old row number, where the neighbour now is;
    // this makes it follow the moved entry, so repeated presses carry the same one along.
    select(row + by);
  }
}

void AnnouncementEditor::playEntry() {
  const int row = currentRow();
  if (row >= 0 && row < document_.count() && services_.play)
    services_.play(document_.entry(row));
}

// Turns a corrected reading into a dictionary entry. The words of the text are compared with the
// typed reading to find the part that differs, and that part is stored in the route's dictionary.
// Each failure on the way ends with a message or a status text before anything is written.
void AnnouncementEditor::editReading(int row, const QString &reading) {
  if (row < 0 || row >= document_.count() || !services_.analyse)
    return;
  const QString text = OpenJTalkVoice::speakableText(document_.entry(row).text);
  const auto words = services_.analyse(text);
  if (!words) {
    tell(services_.messages, QStringLiteral("音声合成エンジンがないため、読みを調べられません。"));
    return;
  }
  // Only tests that the reading is kana; the reading is passed on below as it was typed.
  if (!ReadingDictionary::toKatakana(reading)) {
    tell(services_.messages, QStringLiteral("読みはひらがなかカタカナで入力してください。"));
    return;
  }
  const std::optional<ReadingEntry> entry = SpeechAnalysis::readingChange(*words, reading);
  if (!entry) {
    status_->setText(QStringLiteral("読みは変わりません。"));
    return;
  }
  // Only the route's own dictionary is loaded, not the merged one, since otherwise the user's
  // entries would be copied into the route's file.
  auto dictionary = ReadingDictionary::load(routeDictionary());
  // Stopping here keeps a dictionary that could not be read from being overwritten by one holding
  // just the new entry.
  if (!dictionary) {
    tell(services_.messages, QStringLiteral("読みの辞書を読めないため、書き加えられません。\n%1")
                                 .arg(dictionary.error().text()));
    return;
  }
  dictionary->set(*entry);
  const SafeFile::Result result = SafeFile::write(routeDictionary(), dictionary->serialize());
  if (!result.ok()) {
    tell(services_.messages,
         QStringLiteral("%1 に書き込めません。\n%2").arg(result.path, result.reason));
    return;
  }
  status_->setText(QStringLiteral("読みの辞書に「%1」を「%2」と書き加えました。")
                       .arg(entry->written, entry->reading));
  // Loads the dictionaries from disk again, so it has to follow the write to pick up the new
  // entry.
  updateReadings();
}

void AnnouncementEditor::prepareSpeech() {
  if (!services_.prepare)
    return;
  const int row = currentRow();
  // The current entry's text goes first in the list and the others follow in document order, each
  // distinct text once.
  QStringList texts;
  if (row >= 0 && row < document_.count())
    texts << document_.entry(row).text;
  for (const AnnouncementEntry &e : document_.entries())
    if (!texts.contains(e.text))
      texts << e.text;
  services_.prepare(texts);
}

// Starts a background pass over all distinct texts. Each call raises a shared generation number,
// and that alone retires the pass before it: if pass 5 is running when 6 starts, it stops before
// its next text and results still on their way are dropped. The analyse function is thus called
// from a worker thread, possibly while editReading uses it on the GUI thread.
void AnnouncementEditor::updateReadings() {
  if (!services_.analyse)
    return;
  QStringList texts;
  QSet<QString> seen;
  for (const AnnouncementEntry &e : document_.entries())
    if (!seen.contains(e.text)) {
      seen.insert(e.text);
      texts << e.text;
    }
  const int generation = ++*readingsGeneration_;
  auto *watcher = new QFutureWatcher<QPair<QString, QString>>(this);
  // Connected before setFuture, so that no early result is missed.
  connect(watcher, &QFutureWatcherBase::resultReadyAt, this,
          [this, watcher, generation](int index) {
            // A result can already be queued when a newer pass starts; without this test an
            // outdated reading could replace a newer one.
            if (generation != *readingsGeneration_)
              return;
            const QPair<QString, QString> r = watcher->resultAt(index);
            model_->setReading(r.first, r.second);
          });
  connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
  // The worker gets its own share of the counter and copies of all else it needs. It never touches
  // the dialog, so it may still be running when the dialog is gone.
  const std::shared_ptr<std::atomic<int>> current = readingsGeneration_;
  watcher->setFuture(
      QtConcurrent::run([analyse = services_.analyse, dictionary = dictionaries(), texts,
                         generation, current](QPromise<QPair<QString, QString>> &promise) {
        for (const QString &text : texts) {
          // A newer request takes over.
          if (promise.isCanceled() || current->load() != generation)
            return;
          promise.addResult(qMakePair(text, readingOf(analyse, dictionary, text)));
        }
      }));
}

// Returns whether the dialog may close. Answering yes returns the result of save(), so a failed
// save keeps the dialog open with the edits intact; any other answer gives them up.
bool AnnouncementEditor::confirmClose() {
  if (!document_.isModified())
    return true;
  Message m;
  m.title = Title;
  m.text = QStringLiteral("変更が保存されていません。保存しますか？");
  m.buttons = Message::Buttons::YesNo;
  m.icon = Message::Icon::Question;
  m.defaultAnswer = Message::Answer::Yes;
  if (services_.messages.show(m) == Message::Answer::Yes)
    return save();
  return true;
}

// Escape, the close button and closing the window all end in reject, so asking here covers all
// three.
void AnnouncementEditor::reject() {
  if (confirmClose())
    QDialog::reject();
}

} // namespace soratobi
