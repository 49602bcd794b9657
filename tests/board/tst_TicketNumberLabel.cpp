#include "board/Backlight.h"
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "common/WindowsColor.h"
#include "panel/ControlPanel.h"
#include "panel/PanelOptionsLink.h"
#include "settings/BoardOptions.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"
#include "tests/support/OptionsParts.h"
#include "tests/support/RecordingMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace soratobi;

// The ticket-number labels as they reach the screen: the board is started
// as the program starts it, the options are applied through OK, and the
// window's pixels are read back label by label.
class tst_TicketNumberLabel : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void paintedFromTheStart();
  void paintedAfterOk_data();
  void paintedAfterOk();
  void captionSitsInsideItsLabel_data();
  void captionSitsInsideItsLabel();

private:
  // The board window's pixels as the screen shows them.
  QImage shown();
  // Pixels of exactly colour inside label i.
  static int pixelsOf(const QImage &picture, int i, QColor colour);

  RecordingMessageSink messages_;
  Options model_;
  std::unique_ptr<BoardWindow> board_;
  std::unique_ptr<OptionsDialog> options_;
  std::unique_ptr<ControlPanel> panel_;
  std::unique_ptr<PanelOptionsLink> link_;
};

namespace {

const QColor LabelColour(205, 209, 134);

QColor fromWindows(uint32_t v) { return QColor(WindowsColor::toQRgb(v)); }

} // namespace

void tst_TicketNumberLabel::init() {
  messages_.messages.clear();
  board_ = std::make_unique<BoardWindow>();
  model_ = Options();
  options_ = std::make_unique<OptionsDialog>(model_, messages_);
  panel_ = std::make_unique<ControlPanel>(messages_);
  link_ = std::make_unique<PanelOptionsLink>(*panel_);
  options_->setBoard(board_.get());
  options_->setHost(link_.get());
  panel_->setBacklightHandler([this](int mode) {
    Backlight::apply(int16_t(mode), *board_, BoardOptions::backlightModes(model_), messages_);
  });
  BoardSetup::showUnlitDigits(*board_);
  BoardSetup::applyBoardDefaults(*board_);
  board_->move(0, 0);
  board_->show();
  QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
}

void tst_TicketNumberLabel::cleanup() {
  options_.reset();
  link_.reset();
  panel_.reset();
  board_.reset();
}

QImage tst_TicketNumberLabel::shown() {
  QCoreApplication::processEvents();
  // In the window's device pixels, at the screen's scale.
  return board_->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int tst_TicketNumberLabel::pixelsOf(const QImage &picture, int i, QColor colour) {
  // The label's place as laid out in the board's own pixels, on the
  // picture's pixels.
  const double ratio = picture.devicePixelRatio();
  const QRectF place = BoardWindow().ticketNumberLabel(i)->geometry();
  const QRect r = QRectF(place.topLeft() * ratio, place.size() * ratio).toAlignedRect();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += picture.pixelColor(x, y) == colour;
  return n;
}

void tst_TicketNumberLabel::paintedFromTheStart() {
  const QImage picture = shown();
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    QVERIFY2(pixelsOf(picture, i, LabelColour) > 0, qPrintable(QString::number(i)));
  QVERIFY(messages_.messages.isEmpty());
}

void tst_TicketNumberLabel::paintedAfterOk_data() {
  QTest::addColumn<int>("scheme");
  QTest::addColumn<bool>("padded");
  QTest::addColumn<bool>("labelsOn");
  QTest::addColumn<int>("backlight");
  // The colour of the chosen backlight's ticket numbers; ON1 gets its own.
  QTest::addColumn<uint32_t>("colour");
  QTest::addColumn<bool>("firstPainted");
  QTest::newRow("scheme 0") << 0 << false << true << 0 << BoardWindow::LabelColor << true;
  QTest::newRow("scheme 0 padded") << 0 << true << true << 0 << BoardWindow::LabelColor << true;
  QTest::newRow("scheme 3, な し first")
      << 3 << false << true << 0 << BoardWindow::LabelColor << true;
  QTest::newRow("scheme 10, first empty")
      << 10 << false << true << 0 << BoardWindow::LabelColor << false;
  QTest::newRow("ON1 colour") << 0 << false << true << 1 << uint32_t(0x004040FF) << true;
  QTest::newRow("labels off") << 0 << false << false << 0 << BoardWindow::LabelColor << false;
}

void tst_TicketNumberLabel::paintedAfterOk() {
  QFETCH(int, scheme);
  QFETCH(bool, padded);
  QFETCH(bool, labelsOn);
  QFETCH(int, backlight);
  QFETCH(uint32_t, colour);
  QFETCH(bool, firstPainted);
  OptionsParts::numberingList(*options_)->setCurrentIndex(scheme);
  OptionsParts::padNumbersBox(*options_)->setChecked(padded);
  OptionsParts::showTicketNumbersBox(*options_)->setChecked(labelsOn);
  OptionsParts::ticketNumberColorButton(*options_, 1)->setValue(0x004040FF);
  panel_->backlightButton(backlight)->setChecked(true);
  OptionsParts::okButton(*options_)->click();

  const QImage picture = shown();
  const QColor wanted = fromWindows(colour);
  QCOMPARE(pixelsOf(picture, 1, wanted) > 0, firstPainted);
  for (int i = 2; i <= BoardWindow::FareCells; ++i)
    QVERIFY2((pixelsOf(picture, i, wanted) > 0) == labelsOn, qPrintable(QString::number(i)));
  // The other colours are nowhere in the labels.
  if (colour != BoardWindow::LabelColor)
    for (int i = 1; i <= BoardWindow::FareCells; ++i)
      QCOMPARE(pixelsOf(picture, i, LabelColour), 0);
  QVERIFY(messages_.messages.isEmpty());
}

void tst_TicketNumberLabel::captionSitsInsideItsLabel_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("face");
  QTest::addColumn<double>("size");
  QTest::newRow("digits") << QStringLiteral("４０") << BoardFaces::num5() << 12.0;
  QTest::newRow("kana") << QStringLiteral("な し") << BoardFaces::pGothic() << 11.0;
  QTest::newRow("kanji") << QStringLiteral("券無し") << BoardFaces::pGothic() << 11.0;
}

namespace {

// The caption's inked pixels on a label of height h, on black.
QImage inkOf(const QString &caption, const QString &face, double size, int h) {
  BoardFaces faces;
  TicketNumberLabel label(faces);
  label.resize(52, h);
  label.setFaceName(face);
  label.setFaceSize(size);
  label.setTextColor(0x00FFFFFF);
  label.setText(caption);
  QImage picture(label.size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  return picture;
}

int inkedPixels(const QImage &picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      n += qGray(picture.pixel(x, y)) > 0;
  return n;
}

} // namespace

// The caption is drawn inside its 16-pixel label: a taller label shows
// hardly more of it.
void tst_TicketNumberLabel::captionSitsInsideItsLabel() {
  QFETCH(QString, caption);
  QFETCH(QString, face);
  QFETCH(double, size);
  const QImage onBoard = inkOf(caption, face, size, 16);
  const QImage roomy = inkOf(caption, face, size, 40);
  QVERIFY(inkedPixels(onBoard) > 20);
  // A glyph's faint antialiased rim may reach a row beyond the sixteen.
  QVERIFY2(
      inkedPixels(onBoard) * 100 >= inkedPixels(roomy) * 98,
      qPrintable(QStringLiteral("%1 of %2").arg(inkedPixels(onBoard)).arg(inkedPixels(roomy))));
}

QTEST_MAIN(tst_TicketNumberLabel)
#include "tst_TicketNumberLabel.moc"
