#include "panel/TicketPreviewArea.h"

#include "common/ButtonAccessible.h"
#include "panel/PanelLooks.h"
#include "panel/TicketPreview.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace soratobi {

using namespace PanelLooks;

TicketPreviewArea::TicketPreviewArea(QWidget &panel, QSize closed, QSize open,
                                     const QString &japaneseFace)
    : QObject(&panel), panel_(panel), closed_(closed), open_(open) {
  opener_ = ButtonAccessible::actAsClick(new QPushButton(&panel), QStringLiteral(">>"));
  opener_->setCheckable(true);
  opener_->setGeometry(329, 3, 22, 20);
  opener_->setToolTip(QStringLiteral("整理券プレビューを開きます"));
  connect(opener_, &QPushButton::toggled, this, [this] { toggled(); });

  caption_ =
      inFace(label(&panel, QStringLiteral("整理券プレビュー"), {358, 9, 200, 14}), japaneseFace);
  setTextColour(caption_, Qt::white);
  preview_ = new TicketPreview(&panel);
  preview_->move(361, 26);
  connect(preview_, &TicketPreview::rightButtonPressed, this,
          [this](const QPoint &at) { menu_->popup(at); });

  companyList_ = new QComboBox(&panel);
  companyList_->setGeometry(362, 144, 200, 22);

  menu_ = new QMenu(&panel);
  copyAction_ = menu_->addAction(QStringLiteral("コピー(&C)"));
  connect(copyAction_, &QAction::triggered, this, &TicketPreviewArea::copy);
  // Beyond the closed panel's right edge: hidden, so neither Tab nor a
  // screen reader lands there.
  for (QWidget *w : parts())
    w->hide();
}

std::array<QWidget *, 3> TicketPreviewArea::parts() const {
  return {caption_, preview_, companyList_};
}

bool TicketPreviewArea::isOpen() const { return opener_->isChecked(); }

void TicketPreviewArea::setOpen(bool open) { opener_->setChecked(open); }

void TicketPreviewArea::toggled() {
  const bool open = isOpen();
  showOpen(open);
  keepOnScreen(open);
}

// A panel at the screen's right edge (where the first start puts it) would
// open its preview off the screen: it moves left as far as the preview needs,
// and back by as much when the preview closes.
void TicketPreviewArea::keepOnScreen(bool open) {
  if (!open) {
    panel_.move(panel_.pos() + QPoint(shift_, 0));
    shift_ = 0;
    return;
  }
  const QScreen *s = panel_.screen();
  if (!s || !panel_.isVisible())
    return;
  const QRect area = s->availableGeometry();
  const QRect frame = panel_.frameGeometry();
  shift_ = std::clamp(frame.right() - area.right(), 0, std::max(frame.left() - area.left(), 0));
  panel_.move(panel_.pos() - QPoint(shift_, 0));
}

// The panel grows and shrinks on its right side; its left edge stays.
void TicketPreviewArea::showOpen(bool open) {
  const QPoint at = panel_.pos();
  panel_.setFixedSize(open ? open_ : closed_);
  panel_.move(at);
  for (QWidget *w : parts())
    w->setVisible(open);
  opener_->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
  opener_->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                           : QStringLiteral("整理券プレビューを開きます"));
}

void TicketPreviewArea::clear() { preview_->clear(); }

void TicketPreviewArea::draw(const Draw &draw, const TicketDrawing &drawing) {
  if (!draw)
    return;
  draw(preview_->image(), drawing);
  preview_->update();
}

void TicketPreviewArea::copy() {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  clipboard->clear();
  clipboard->setImage(preview_->image());
}

int TicketPreviewArea::company() const { return companyList_->currentIndex(); }

} // namespace soratobi
