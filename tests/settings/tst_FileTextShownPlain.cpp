// Text that comes from a file is shown as it stands: markup in it is not
// rendered (a date "<b>2008/01/14</b>" reads with its angle brackets).
#include "common/MessageSink.h"
#include "common/QtMessageSink.h"
#include "panel/VersionDialog.h"
#include "settings/OptionsDialog.h"
#include "settings/PluginPage.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace soratobi;

namespace {

// What a label shows, as its accessible text gives it: rich text reads
// without its tags, plain text as it stands.
QString shown(const QLabel *label) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label));
  return a ? a->text(QAccessible::Name) : QString();
}

// Reads the labels of the next modal dialog and closes it.
void readNextDialog(QStringList &labels) {
  auto *poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &labels] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
      return;
    poll->stop();
    poll->deleteLater();
    for (const QLabel *l : dialog->findChildren<QLabel *>())
      if (l->isVisible() && !l->text().isEmpty())
        labels << shown(l);
    dialog->done(QDialog::Rejected);
  });
  poll->start();
}

} // namespace

class tst_FileTextShownPlain : public QObject {
  Q_OBJECT
private slots:
  void markupStaysText_data();
  void markupStaysText();
};

void tst_FileTextShownPlain::markupStaysText_data() {
  QTest::addColumn<int>("where");
  QTest::addColumn<QString>("data");
  QTest::newRow("fixed ticket date from the settings file")
      << 0 << QStringLiteral("<b>2008</b>/01/14");
  QTest::newRow("message naming a file")
      << 1 << QStringLiteral("<i>/home/bus/120.hy3</i> を読めません");
  QTest::newRow("version box with the program file's name")
      << 2 << QStringLiteral("型番：<u>472</u>");
}

void tst_FileTextShownPlain::markupStaysText() {
  QFETCH(int, where);
  QFETCH(QString, data);
  QStringList labels;
  switch (where) {
  case 0: {
    RecordingMessageSink messages;
    Options model;
    model.ticketPreview.fixedDate = data;
    OptionsDialog options(model, messages);
    labels << shown(options.ticketPreviewPage()->fixedDateLabel());
    break;
  }
  case 1: {
    QtMessageSink messages;
    Message m;
    m.title = QStringLiteral("ソラトビRod4");
    m.text = data;
    readNextDialog(labels);
    messages.show(m);
    break;
  }
  default:
    readNextDialog(labels);
    showVersionBox(nullptr, data);
    break;
  }
  QVERIFY2(labels.contains(data), qPrintable(labels.join(u'|')));
}

QTEST_MAIN(tst_FileTextShownPlain)
#include "tst_FileTextShownPlain.moc"
