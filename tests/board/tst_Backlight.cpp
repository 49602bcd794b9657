/*
 * Checks what switching the backlight between modes 0, 1 and 2 does to the board's picture and
 * ticket-number colour, and what is told when a picture cannot be used. Tests write their picture
 * files, enter them in the options with chooseUserPanel() and call apply(), which turns the
 * options into modes and hands them to Backlight::apply with the board and the message sink.
 * Nothing shows on the board until apply() runs. The picture reader, the file check and the
 * message texts are also tested directly, without a board.
 */
#include "board/Backlight.h"
#include "board/BacklightRules.h"
#include "board/BoardWindow.h"
#include "board/PanelFileCheck.h"
#include "board/PanelImageReader.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "options/Options.h"
#include "panel/ControlPanel.h"
#include "settings/BoardOptions.h"
#include "tests/support/RecordingMessageSink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// The backlight modes on a real board under the options, with picture files
// made here.
class tst_Backlight : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void builtInPictureWhenAutomatic();
  void userPanelPerMode();
  void missingUserPanelKeepsPictureSilently();
  void unusablePictures_data();
  void unusablePictures();
  void largeAndSmallPanels();
  void readerErrors();
  void messageTexts_data();
  void messageTexts();
  void panelButtonsSwitchTheBoard();

private:
  QString write(const QString &name, const QByteArray &bytes);
  QByteArray encoded(const QImage &image, const char *format);
  void chooseUserPanel(int mode, const QString &path);
  void apply(int16_t mode);

  // One folder for the whole run: files stay after the test that wrote them, so names meant to be
  // absent, such as nothing-here.bmp, must not be written by another test.
  QTemporaryDir dir_;
  RecordingMessageSink messages_;
  std::unique_ptr<BoardWindow> board_;
  Options options_;
};

namespace {

constexpr uint32_t On1Colour = 0x000000FF; // red
using Labels = Options::LabelsAndPanels;

QImage filled(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// A 1 x 1 GIF89a, black, written out byte by byte.
QByteArray tinyGif() {
  // The length is passed along because the bytes hold zeros, at which a length counted as for text
  // would stop.
  static const unsigned char bytes[] = {
      'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 0xFF, 0xFF,
      0xFF, 0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};
  return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// A BMP header announcing 30000 x 30000 pixels of 24 bits, with no pixels.
QByteArray hugeBmpHeader() {
  QByteArray d(54, '\0');
  auto put32 = [&d](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      d[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  d[0] = 'B';
  d[1] = 'M';
  // BMP numbers have their low byte first: 30000 is 0x7530 and is stored as 30 75 00 00. File size
  // and start of the pixels are both 54, the length of the header alone.
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, 30000);
  put32(22, 30000);
  d[26] = 1;
  d[28] = 24;
  return d;
}

} // namespace

QString tst_Backlight::write(const QString &name, const QByteArray &bytes) {
  QString path = dir_.filePath(name);
  QFile f(path);
  // QVERIFY returns without a value and cannot be used in this function, so qFatal ends the run
  // rather than let a test go on without its picture.
  if (!f.open(QIODevice::WriteOnly))
    qFatal("cannot write fixture");
  f.write(bytes);
  return path;
}

QByteArray tst_Backlight::encoded(const QImage &image, const char *format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Runs before each test and each data row. The built-in picture of mode 0 is set so that tests of
// a refused picture have one to compare with, and mode 1 gets a colour of its own so that the
// labels show whether it was applied.
void tst_Backlight::init() {
  messages_.messages.clear();
  board_ = std::make_unique<BoardWindow>();
  options_ = Options();
  board_->setPanelImage(board_->builtInPicture(0));
  options_.labels.ticketNumberColor[1] = On1Colour;
}

void tst_Backlight::cleanup() { board_.reset(); }

// The placement holds for all modes, the picture for this one alone. Choices for several modes add
// up until init() makes new options.
void tst_Backlight::chooseUserPanel(int mode, const QString &path) {
  options_.labels.placement = Labels::Placement::PerMode;
  options_.labels.picture[size_t(mode)] = Labels::Picture::UserFile;
  options_.labels.pictureFile[size_t(mode)] = path;
}

void tst_Backlight::apply(int16_t mode) {
  Backlight::apply(mode, *board_, BoardOptions::backlightModes(options_), messages_);
}

void tst_Backlight::builtInPictureWhenAutomatic() {
  chooseUserPanel(1, write("red.bmp", encoded(filled(20, 10, Qt::red), "BMP")));
  // Replaced by a picture unlike the red one of 20 x 10 in the user file, so the comparison tells
  // which of the two was taken.
  board_->builtInPicture(1) = filled(5, 5, Qt::green);
  // automatic: per-mode choices do not count
  options_.labels.placement = Labels::Placement::Automatic;
  apply(1);
  QCOMPARE(board_->panelImage(), board_->builtInPicture(1));
  QCOMPARE(board_->ticketNumberLabel(1)->textColor(), On1Colour);
  QCOMPARE(board_->ticketNumberLabel(40)->textColor(), On1Colour);
  apply(0);
  QCOMPARE(board_->panelImage(), board_->builtInPicture(0));
  QCOMPARE(board_->ticketNumberLabel(40)->textColor(), options_.labels.ticketNumberColor[0]);
  QVERIFY(messages_.messages.isEmpty());
}

void tst_Backlight::userPanelPerMode() {
  chooseUserPanel(2, write("on2.jpg", encoded(filled(30, 20, Qt::blue), "JPEG")));
  chooseUserPanel(1, write("on1.gif", tinyGif()));
  apply(2);
  QCOMPARE(board_->panelImage().size(), QSize(30, 20));
  // JPEG does not keep colours exactly, so the blue is only checked to be near 255.
  QVERIFY(qBlue(board_->panelImage().pixel(15, 10)) > 200);
  apply(1);
  QCOMPARE(board_->panelImage().size(), QSize(1, 1));
  // OFF keeps its built-in picture: its own choice is still "内蔵".
  apply(0);
  QCOMPARE(board_->panelImage(), board_->builtInPicture(0));
  QVERIFY(messages_.messages.isEmpty());
}

// Only the picture stays as it was; the ticket-number colour still changes to that of the new
// mode. A folder is passed over just as silently, although the reader itself gives error 75 for
// one.
void tst_Backlight::missingUserPanelKeepsPictureSilently() {
  const QImage before = board_->panelImage();
  chooseUserPanel(1, dir_.filePath("nothing-here.bmp"));
  apply(1);
  QCOMPARE(board_->panelImage(), before);
  QCOMPARE(board_->ticketNumberLabel(20)->textColor(), On1Colour);
  // A folder is no panel file either.
  chooseUserPanel(1, dir_.path());
  apply(1);
  QCOMPARE(board_->panelImage(), before);
  QVERIFY(messages_.messages.isEmpty());
}

// Every row is written as bad.bmp, so it is the contents that decide. A PNG is refused although it
// is whole. The huge BMP would take 30000 x 30000 x 4 = 3,600,000,000 bytes, and it gives 7
// instead of 481 although its pixels are missing too.
void tst_Backlight::unusablePictures_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("error");
  const QByteArray bmp = encoded(filled(40, 30, Qt::red), "BMP");
  const QByteArray jpg = encoded(filled(40, 30, Qt::red), "JPEG");
  const QByteArray gif = tinyGif();
  QTest::newRow("text file") << QByteArray("this is not a picture\n") << 481;
  QTest::newRow("empty file") << QByteArray() << 481;
  QTest::newRow("PNG") << encoded(filled(4, 4, Qt::red), "PNG") << 481;
  QTest::newRow("truncated BMP") << bmp.left(bmp.size() / 2) << 481;
  QTest::newRow("truncated JPEG") << jpg.left(jpg.size() / 2) << 481;
  QTest::newRow("truncated GIF") << gif.left(gif.size() - 6) << 481;
  QTest::newRow("BMP header only") << bmp.left(40) << 481;
  QTest::newRow("huge BMP") << hugeBmpHeader() << 7;
}

void tst_Backlight::unusablePictures() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, error);
  const QImage before = board_->panelImage();
  chooseUserPanel(1, write("bad.bmp", bytes));
  apply(1);
  QCOMPARE(messages_.messages.size(), 1);
  const Message &m = messages_.messages.first();
  QCOMPARE(m.title, QStringLiteral("エラー"));
  QCOMPARE(m.icon, Message::Icon::Critical);
  QCOMPARE(m.text, BacklightRules::errorMessageText(error));
  // The old picture stays, but the colours below are already those of mode 1: a refused picture
  // does not stop the rest of the switch.
  QCOMPARE(board_->panelImage(), before);
  QCOMPARE(board_->ticketNumberLabel(1)->textColor(), On1Colour);
  QCOMPARE(board_->ticketNumberLabel(40)->textColor(), On1Colour);
}

void tst_Backlight::largeAndSmallPanels() {
  board_->resize(BoardWindow::ClientWidth, BoardWindow::ClientHeight);
  QImage large = filled(800, 300, Qt::blue);
  // The last pixel that shows on a board of 711 x 227. Finding it red in the corner of the grab
  // proves that the picture is drawn from the top left at its own size and cut off at the edges,
  // not shrunk to fit.
  large.setPixel(710, 226, qRgb(255, 0, 0));
  chooseUserPanel(2, write("large.bmp", encoded(large, "BMP")));
  apply(2);
  QImage shot = board_->grab().toImage();
  QCOMPARE(shot.size(), QSize(711, 227));
  QCOMPARE(shot.pixel(710, 226), qRgb(255, 0, 0));
  QCOMPARE(shot.pixel(5, 5), qRgb(0, 0, 255));

  chooseUserPanel(2, write("small.bmp", encoded(filled(600, 200, Qt::blue), "BMP")));
  apply(2);
  shot = board_->grab().toImage();
  // A picture of 600 x 200 leaves x from 600 to 710 and y from 200 to 226 uncovered, and these
  // bands show grey. Row 199 is the picture's last, so it is still blue.
  const QRgb grey = qRgb(0xF0, 0xF0, 0xF0);
  QCOMPARE(shot.pixel(702, 100), grey);            // right band
  QCOMPARE(shot.pixel(300, 220), grey);            // bottom band
  QCOMPARE(shot.pixel(579, 199), qRgb(0, 0, 255)); // between two cells
  QVERIFY(messages_.messages.isEmpty());
}

void tst_Backlight::readerErrors() {
  const PanelImageReader reader;
  // With value_or a read that succeeds gives a default Error, so the comparison fails instead of
  // reading an empty optional.
  QCOMPARE(reader.read(dir_.filePath("no-such-folder/panel.bmp")).error.value_or(Error{}),
           (Error{76, QStringLiteral("パスが見つかりません。")}));
  QCOMPARE(reader.read(dir_.filePath("absent.bmp")).error.value_or(Error{}),
           (Error{53, QStringLiteral("ファイルが見つかりません。")}));
  QCOMPARE(reader.read(dir_.path()).error.value_or(Error{}).code, 75);
  const QString good = write("good.bmp", encoded(filled(8, 8, Qt::red), "BMP"));
  QVERIFY(reader.read(good).ok());
  // The memory limit counts decoded pixels, not the file's size.
  const PanelImageReader tight(8 * 8 * 4 - 1);
  // 8 x 8 pixels of 4 bytes take 256 bytes, one more than the 255 allowed.
  QCOMPARE(tight.read(good).error.value_or(Error{}).code, 7);
  // A GIF whose screen is 8200 wide and 0 high announces no size the checks
  // can weigh; what it decodes to still counts against the limit.
  const QByteArray flatScreen = QByteArray::fromHex(
      "47494638396108200000f10000ff0000aa00555500aa0000ff21f90400000000002c00000000080004060006"
      "0606060606b200003b");
  // The limit is 8388608 bytes; a row of 8200 pixels takes 32800, so at most 255 such rows fit.
  // Either a refusal or an image within the limit will do.
  const PanelImageReader eightMiB(int64_t(8) * 1024 * 1024);
  const PanelImageReader::Result wide = eightMiB.readData(flatScreen);
  QVERIFY(!wide.ok() ||
          int64_t(wide.image.width()) * wide.image.height() * 4 <= int64_t(8) * 1024 * 1024);
  QVERIFY(!BacklightRules::fileExists(dir_.path()));
  QVERIFY(!BacklightRules::fileExists(QString()));
  QVERIFY(BacklightRules::fileExists(good));
  // The file exists, but a name beginning with a dot counts as not there.
  QVERIFY(!BacklightRules::fileExists(write(".hidden.bmp", "x")));
}

void tst_Backlight::messageTexts_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("tail");
  const QString internal = QStringLiteral("　内部的なエラーです。ろばんた工房へ報告してください。"
                                          "エラー場所：frmCtl.Option4_Click()");
  const QString notFound =
      QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
  const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
  QTest::newRow("7") << 7 << internal;
  QTest::newRow("28") << 28 << internal;
  QTest::newRow("51") << 51 << internal;
  QTest::newRow("53") << 53 << notFound;
  QTest::newRow("75") << 75 << notFound;
  QTest::newRow("76") << 76 << notFound;
  QTest::newRow("57") << 57 << device;
  QTest::newRow("68") << 68 << device;
  QTest::newRow("481") << 481
                       << QStringLiteral(
                              "　指定した画像の内容が不正です。この部分では扱えません。");
  // A number outside the groups above gets no explanation: the text for 9 ends with the number
  // itself.
  QTest::newRow("other") << 9 << QString();
}

void tst_Backlight::messageTexts() {
  QFETCH(int, number);
  QFETCH(QString, tail);
  QCOMPARE(BacklightRules::errorMessageText(number),
           QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number) + tail);
}

void tst_Backlight::panelButtonsSwitchTheBoard() {
  ControlPanel panel(messages_);
  // The handler calls apply() at the click, with the options as they are then, so the picture
  // chosen further down still counts.
  panel.setBacklightHandler([this](int mode) { apply(int16_t(mode)); });
  QVERIFY(panel.backlightButton(0)->isChecked());
  QCOMPARE(panel.backlightButton(1)->size(), QSize(34, 22));
  chooseUserPanel(1, write("on1.bmp", encoded(filled(50, 40, Qt::green), "BMP")));
  QTest::mouseClick(panel.backlightButton(1), Qt::LeftButton);
  QVERIFY(panel.backlightButton(1)->isChecked());
  QVERIFY(!panel.backlightButton(0)->isChecked());
  QCOMPARE(board_->panelImage().size(), QSize(50, 40));
  QCOMPARE(board_->ticketNumberLabel(33)->textColor(), On1Colour);
  QTest::mouseClick(panel.backlightButton(0), Qt::LeftButton);
  QCOMPARE(board_->panelImage(), board_->builtInPicture(0));
  // The default colour of mode 0, which init() leaves alone. Red is the low byte, as in On1Colour,
  // so this is red CD, green D1, blue 86.
  QCOMPARE(board_->ticketNumberLabel(33)->textColor(), 0x0086D1CDu);
}

QTEST_MAIN(tst_Backlight)
#include "tst_Backlight.moc"
