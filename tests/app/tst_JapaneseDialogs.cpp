// Qt's own dialogs read Japanese whatever the system's locale: the test runs
// under LANG=C, as on a machine set up in English.
#include "app/QtJapanese.h"
#include "common/Pickers.h"
#include "common/QtMessageSink.h"
#include "panel/ControlPanel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace soratobi;

namespace {

// A caption as it reads on the screen: "はい(&Y)" reads はい, "&Open" Open.
QString reading(QString caption) {
  // The bracketed mnemonic has to go first: removing the lone '&' before it would turn "はい(&Y)"
  // into "はい(Y)", which this pattern no longer matches.
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  return caption;
}

// What the user sees of a dialog: its title and its buttons' captions.
struct Seen {
  QString title;
  QStringList buttons;
  QString month; // a date picker's month
};

// Looks at the next modal dialog once it is up and then answers it with
// answer (which closes it).
void answerNextDialog(Seen &seen, const std::function<void(QWidget *)> &answer) {
  auto *poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer] {
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible())
      return;
    // Stopping first gives one answer per call, even if answering runs the event loop again. The
    // timer is deleted later because its own slot is still running.
    poll->stop();
    poll->deleteLater();
    seen.title = dialog->windowTitle();
    for (const QPushButton *b : dialog->findChildren<QPushButton *>())
      if (b->isVisible())
        seen.buttons << reading(b->text());
    // This is the object name Qt gives the month button of its calendar widget; in a dialog
    // without a calendar, month stays empty.
    if (const auto *month = dialog->findChild<QToolButton *>("qt_calendar_monthbutton"))
      seen.month = month->text();
    // The answer comes last because it closes the dialog, after which its title and visible
    // buttons could no longer be read.
    answer(dialog);
  });
  poll->start();
}

void cancel(QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); }

} // namespace

class tst_JapaneseDialogs : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void closeQuestionAnswersInJapanese();
  void pickersReadJapanese_data();
  void pickersReadJapanese();
  void filePickerListsInJapanese();
  void messageBoxOverItsWindow();
};

void tst_JapaneseDialogs::initTestCase() {
  // Confirms that main() set the English environment, without which Japanese captions could come
  // from the system's locale and prove nothing about install().
  QCOMPARE(qgetenv("LANG"), QByteArray("C"));
  QVERIFY(QtJapanese::install(*qApp));
}

void tst_JapaneseDialogs::closeQuestionAnswersInJapanese() {
  QtMessageSink messages;
  ControlPanel panel(messages);
  panel.show();
  Seen seen;
  answerNextDialog(seen, [](QWidget *dialog) {
    // The button is found by its standard role, not by its caption, so a wrong translation fails
    // the comparison below instead of leaving the question open.
    auto *box = qobject_cast<QMessageBox *>(dialog);
    box->button(QMessageBox::No)->click();
  });
  // close() returns only after the question has been answered, so seen is filled by the next line.
  panel.close();
  QCOMPARE(seen.title, QStringLiteral("ソラトビの終了確認"));
  QCOMPARE(seen.buttons, (QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")}));
  // いいえ keeps the program running.
  QVERIFY(panel.isVisible());
}

void tst_JapaneseDialogs::pickersReadJapanese_data() {
  // The number selects the case in pickersReadJapanese(): 0 colour, 1 file, 2 folder, and 3 the
  // date picker, which takes the default branch.
  QTest::addColumn<int>("picker");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("buttons");
  QTest::newRow("colour") << 0 << QStringLiteral("色を選択")
                          << QStringList{QStringLiteral("スクリーンの色を取得"),
                                         QStringLiteral("カスタムカラーに追加"),
                                         QStringLiteral("OK"), QStringLiteral("キャンセル")};
  QTest::newRow("file") << 1 << QStringLiteral("サウンドの選択")
                        << QStringList{QStringLiteral("開く"), QStringLiteral("キャンセル")};
  QTest::newRow("folder") << 2 << QStringLiteral("フォルダーを選択してください")
                          << QStringList{QStringLiteral("選択"), QStringLiteral("キャンセル")};
  QTest::newRow("date") << 3 << QString()
                        << QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")};
}

void tst_JapaneseDialogs::pickersReadJapanese() {
  QFETCH(int, picker);
  QFETCH(QString, title);
  QFETCH(QStringList, buttons);
  QtPickers pickers;
  Seen seen;
  answerNextDialog(seen, cancel);
  switch (picker) {
  case 0: {
    Pickers::CustomColorTable custom{};
    QVERIFY(!pickers.chooseColor(nullptr, 0x0000ff, custom));
    break;
  }
  case 1:
    QVERIFY(pickers
                .chooseFile(nullptr, 0, {{QStringLiteral("Waveサウンド(*.wav)"), "*.wav"}},
                            QString(), QStringLiteral("サウンドの選択"))
                .isEmpty());
    break;
  case 2:
    QVERIFY(
        pickers.chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")).isEmpty());
    break;
  default: {
    QVERIFY(!pickers.chooseDate(nullptr, QDate(2008, 1, 14)));
    break;
  }
  }
  QCOMPARE(seen.title, title);
  QCOMPARE(seen.buttons, buttons);
  if (picker == 3)
    QCOMPARE(seen.month, QStringLiteral("1月"));
}

// The file picker's list under an English system locale: the type of a
// folder and of a file, and the date, as a Japanese desktop shows them.
void tst_JapaneseDialogs::filePickerListsInJapanese() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  QFile wav(dir.filePath(QStringLiteral("a.wav")));
  QVERIFY(wav.open(QIODevice::WriteOnly));
  const QDateTime when(QDate(2008, 1, 14), QTime(9, 5));
  QVERIFY(wav.setFileTime(when, QFileDevice::FileModificationTime));
  wav.close();
  QStringList folderRow, fileRow;
  Seen seen;
  answerNextDialog(seen, [&](QWidget *dialog) {
    // The list as the user sees it: what the detail view shows.
    const auto *view = dialog->findChild<QTreeView *>();
    QVERIFY(view);
    const QAbstractItemModel *model = view->model();
    QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);
    for (int row = 0; row < 2; ++row) {
      QStringList cells;
      for (int column = 0; column < 4; ++column)
        cells << model->index(row, column, view->rootIndex()).data().toString();
      (cells.first() == QLatin1String("sub") ? folderRow : fileRow) = cells;
    }
    cancel(dialog);
  });
  QtPickers pickers;
  pickers.chooseFile(nullptr, 0, {{QStringLiteral("Waveサウンド(*.wav)"), "*.wav"}},
                     dir.filePath(QStringLiteral("a.wav")), QStringLiteral("サウンドの選択"));
  QCOMPARE(fileRow, (QStringList{"a.wav", "0 バイト", "WAV オーディオ", "2008/01/14 9:05"}));
  QCOMPARE(folderRow.value(1), QString());
  QCOMPARE(folderRow.value(2), QStringLiteral("フォルダー"));
}

// A message box stands over the window that raised it, not in the middle
// of the screen.
void tst_JapaneseDialogs::messageBoxOverItsWindow() {
  QWidget window;
  window.setGeometry(20, 30, 300, 200);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QtMessageSink messages;
  Seen seen;
  QWidget *owner = nullptr;
  QRect shown;
  answerNextDialog(seen, [&](QWidget *dialog) {
    owner = dialog->parentWidget();
    shown = dialog->frameGeometry();
    qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Ok)->click();
  });
  Message m;
  m.title = QStringLiteral("ソラトビRod4");
  m.text = QStringLiteral("指定した系統のデータがありません...");
  messages.show(m);
  QCOMPARE(owner, &window);
  QVERIFY2((shown.center() - window.frameGeometry().center()).manhattanLength() < 40,
           qPrintable(QStringLiteral("%1,%2").arg(shown.center().x()).arg(shown.center().y())));
}

int main(int argc, char *argv[]) {
  // The variables must be set before QApplication is constructed, because Qt takes up the locale
  // then. QTEST_MAIN would leave no place for this, so the test has its own main(). LC_ALL is set
  // as well because it overrides LANG.
  qputenv("LANG", "C");
  qputenv("LC_ALL", "C");
  qputenv("LANGUAGE", "");
  QApplication app(argc, argv);
  tst_JapaneseDialogs test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_JapaneseDialogs.moc"
