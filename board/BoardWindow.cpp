#include "board/BoardWindow.h"

#include "board/BoardAccessible.h"
#include "board/BoardLayout.h"
#include "board/DigitCell.h"
#include "board/Numbering.h"
#include "board/PrebuiltPanel.h"
#include "board/TicketNumberLabel.h"
#include "common/WindowsColor.h"
#include "stopname/StopNameDisplay.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

QVariantMap cellProperties(int digitCount) {
  return {{QStringLiteral("Keta"), digitCount}, {QStringLiteral("DegitSize"), 0}};
}

} // namespace

BoardWindow::BoardWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  stopNameDisplay_ = new StopNameDisplay(this);
  build();
}

BoardWindow::BoardWindow(const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), clock_(&clock) {
  stopNameDisplay_ = new StopNameDisplay(clock, this);
  build();
}

void BoardWindow::build() {
  setWindowTitle(QStringLiteral("Form2"));
  setFixedSize(ClientWidth, ClientHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  builtInPictures_[0] = PrebuiltPanel::picture();
  createLabels();
  createCells();
  stopNameDisplay_->setGeometry(BoardLayout::stopNameRect());
  // The board's stored display: flat, in the board's colours. Reading the
  // stored set keeps the frame at its full height.
  stopNameDisplay_->readProperties(
      {{QStringLiteral("ForeColor"), StopNameForeColor}, {QStringLiteral("Appearance"), 0}});
  // Read by assistive technology as it is seen.
  BoardAccessible::install();
  clockTimer_ = new QTimer(this);
  clockTimer_->setInterval(1000);
  connect(clockTimer_, &QTimer::timeout, this, &BoardWindow::showClock);
}

BoardWindow::~BoardWindow() = default;

void BoardWindow::createCells() {
  // The cells draw from one set of pictures, the board's.
  const std::shared_ptr<DigitCell::Images> images = DigitCell::newImages();
  for (int i = 0; i <= FareCells; ++i) {
    auto *cell = new DigitCell(cellProperties(4), this);
    cell->shareImages(images);
    cell->setGeometry(i == 0 ? BoardLayout::spareCellRect() : BoardLayout::fareCellRect(i));
    cell->setVisible(i != 0);
    connect(cell, &DigitCell::openFormatDialog, this, [this, i] { openCellFormat(i); });
    fareCells_[i] = cell;
  }
  for (int i = 0; i < 2; ++i) {
    auto *cell = new DigitCell(cellProperties(2), this);
    cell->shareImages(images);
    cell->setGeometry(BoardLayout::timeCellRect(i));
    cell->setVisible(false);
    timeCells_[i] = cell;
  }
}

void BoardWindow::createLabels() {
  for (int i = 0; i <= FareCells; ++i) {
    auto *label = new TicketNumberLabel(faces_, this);
    if (i == 0) {
      label->setGeometry(BoardLayout::spareLabelRect());
      label->setFaceName(BoardFaces::pGothic());
      label->setFaceSize(11.25);
      label->setTextColor(0x00FFFFFF);
      label->setText(QStringLiteral("１"));
      label->setVisible(false);
    } else {
      label->setGeometry(BoardLayout::labelRect(i));
      label->setFaceSize(12);
      label->setTextColor(LabelColor);
      label->setText(Numbering::caption(i, false));
    }
    ticketNumberLabels_[i] = label;
  }
}

QRect BoardWindow::stopNamePlace() { return BoardLayout::stopNameRect(); }

namespace {

// A rounded rectangle over size with a corner ellipse of diameter d: a
// pixel is inside when its centre is. Built from rows, as a painted mask
// would be, but without painting one.
QRegion roundedRegion(QSize size, int d) {
  const double r = d / 2.0;
  QRegion region(0, 0, size.width(), size.height());
  QRegion cut;
  for (int y = 0; y < d / 2 + 1; ++y) {
    const double dy = r - (y + 0.5);
    const double dx = std::sqrt(std::max(0.0, r * r - dy * dy));
    const int inset = std::max(0, int(std::ceil(r - 0.5 - dx)));
    if (inset == 0)
      break;
    const int bottom = size.height() - 1 - y;
    cut += QRect(0, y, inset, 1);
    cut += QRect(size.width() - inset, y, inset, 1);
    cut += QRect(0, bottom, inset, 1);
    cut += QRect(size.width() - inset, bottom, inset, 1);
  }
  return region.subtracted(cut);
}

} // namespace

void BoardWindow::applyRoundShape() {
  // A rounded rectangle over the whole client area with a 7 x 7 corner
  // ellipse, with exact (unsmoothed) edges.
  setMask(roundedRegion(size(), 7));
  update();
}

void BoardWindow::releaseShape() {}

void BoardWindow::setPanelImage(const QImage &image) {
  panelImage_ = image;
  update();
}

QPoint BoardWindow::positionInTwips() const {
  return {x() * BoardLayout::TwipsPerPixel, y() * BoardLayout::TwipsPerPixel};
}

void BoardWindow::moveToTwips(int left, int top) {
  move(BoardLayout::toPixels(left), y());
  move(x(), BoardLayout::toPixels(top));
}

void BoardWindow::openCellFormat(int index) {
  DigitCell *cell = fareCell(index);
  if (!cell->userSet())
    return;
  if (controlPanel_)
    controlPanel_->setEnabled(false);
  // Over the cell where it is seen, at x1 or enlarged.
  if (const std::optional<DigitFormat::Format> chosen = cell->showFormatDialog(shownRect(*cell))) {
    for (int i = 1; i <= FareCells; ++i) {
      DigitCell *target = fareCell(i);
      const QVariant value = target->value();
      target->setShift(int16_t(chosen->shift));
      target->setFillZero(int16_t(chosen->fillZero));
      target->setZeroMode(int16_t(chosen->zeroMode));
      target->setValue(value);
    }
  }
  if (controlPanel_)
    controlPanel_->setEnabled(true);
}

void BoardWindow::showClock() {
  const QString now = clock_->now().toString(QStringLiteral("HH:mm:ss"));
  timeCell(0)->setValue(QVariant(int16_t(now.mid(0, 2).toShort())));
  timeCell(1)->setValue(QVariant(int16_t(now.mid(3, 2).toShort())));
}

void BoardWindow::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  // On a screen of higher density the picture's pixels are enlarged, not
  // blurred.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const double ratio = panelImage_.devicePixelRatio();
  const QRect picture(QPoint(0, 0), panelImage_.deviceIndependentSize().toSize());
  const QColor face = QColor(WindowsColor::toQRgb(ButtonFace));
  // Rect by rect of what needs painting (the cells and the stop-name
  // display paint themselves): each piece is a plain copy of the picture
  // rather than one copy clipped around every cell.
  for (const QRect &r : event->region()) {
    const QRect shown = r & picture;
    if (shown.isEmpty() || panelImage_.hasAlphaChannel()) {
      p.fillRect(r, face);
    } else {
      for (const QRect &rest : QRegion(r).subtracted(shown))
        p.fillRect(rest, face);
    }
    if (!shown.isEmpty())
      p.drawImage(QRectF(shown), panelImage_,
                  QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
  }
}

void BoardWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  // The window manager moves the window as if its title bar were dragged;
  // a bare X server without one refuses, and the window follows by hand.
  QWindow *handle = windowHandle();
  if (handle && handle->startSystemMove())
    return;
  manualDrag_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void BoardWindow::mouseMoveEvent(QMouseEvent *event) {
  if (!manualDrag_ || !(event->buttons() & Qt::LeftButton))
    return;
  move(event->globalPosition().toPoint() - dragOffset_);
}

void BoardWindow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    manualDrag_ = false;
}

void BoardWindow::closeEvent(QCloseEvent *event) { event->ignore(); }

bool BoardWindow::forwardKey(const QKeyEvent &event) const {
  return keyHandler_ && keyHandler_(event);
}

void BoardWindow::keyPressEvent(QKeyEvent *event) {
  if (forwardKey(*event))
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

QRect BoardWindow::shownRect(const QRect &boardRect) const {
  if (shownPlace_) {
    if (const std::optional<QRect> place = shownPlace_(boardRect))
      return *place;
  }
  return boardRect.translated(mapToGlobal(QPoint(0, 0)));
}

QRect BoardWindow::shownRect(const QWidget &part) const {
  return shownRect(QRect(part.mapTo(this, QPoint(0, 0)), part.size()));
}

void BoardWindow::addMenuPart(MenuPart fill) { menuParts_.push_back(std::move(fill)); }

std::unique_ptr<QMenu> BoardWindow::buildMenu(QWidget *owner) {
  auto menu = std::make_unique<QMenu>(owner ? owner : this);
  for (const MenuPart &fill : menuParts_) {
    if (!menu->isEmpty())
      menu->addSeparator();
    fill(*menu);
  }
  return menu;
}

bool BoardWindow::showMenu(QPoint globalPos, QWidget *owner) {
  std::unique_ptr<QMenu> menu = buildMenu(owner);
  if (menu->isEmpty())
    return false;
  menu->setAccessibleName(QStringLiteral("運賃表示器のメニュー"));
  openMenu_ = menu.get();
  menu->exec(globalPos);
  openMenu_ = nullptr;
  return true;
}

void BoardWindow::contextMenuEvent(QContextMenuEvent *event) {
  if (showMenu(event->globalPos()))
    event->accept();
  else
    event->ignore();
}

QWidget *BoardWindow::shownWindow() const {
  if (standIn_ && standIn_->isVisible())
    return standIn_;
  return const_cast<BoardWindow *>(this);
}

} // namespace soratobi
