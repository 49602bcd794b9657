#pragma once

#include "trip/TicketDrawing.h"

#include <QObject>
#include <QSize>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace soratobi {

class TicketPreview;

// The numbered-ticket preview beside the control panel: the opener ">>"
// at the panel's top right, and, while it is open, the caption
// "整理券プレビュー", the ticket and the list of companies under it. The
// panel grows to the right to show them (moving left as far as the screen
// needs, and back when it closes); a right click on the ticket offers to
// copy it.
class TicketPreviewArea : public QObject {
  Q_OBJECT
public:
  // On panel, whose fixed size is closed or open; the caption in the
  // Japanese face.
  TicketPreviewArea(QWidget &panel, QSize closed, QSize open, const QString &japaneseFace);

  QPushButton *opener() const { return opener_; }
  TicketPreview *preview() const { return preview_; }
  QComboBox *companyList() const { return companyList_; }
  QLabel *caption() const { return caption_; }
  QMenu *menu() const { return menu_; }
  QAction *copyAction() const { return copyAction_; }

  bool isOpen() const;
  // Opens or closes it as the opener does.
  void setOpen(bool open);

  // The ticket cleared, drawn by draw (the plug-in's drawing call), and
  // copied to the clipboard.
  void clear();
  using Draw = std::function<void(QImage &surface, const TicketDrawing &drawing)>;
  void draw(const Draw &draw, const TicketDrawing &drawing);
  void copy();
  // The company chosen, -1 for none.
  int company() const;

private:
  void toggled();
  void showOpen(bool open);
  void keepOnScreen(bool open);
  // What only the open panel shows, beyond the closed panel's right edge.
  std::array<QWidget *, 3> parts() const;

  QWidget &panel_;
  QSize closed_;
  QSize open_;
  int shift_ = 0; // how far the open preview moved the panel left
  QPushButton *opener_ = nullptr;
  QLabel *caption_ = nullptr;
  TicketPreview *preview_ = nullptr;
  QComboBox *companyList_ = nullptr;
  QMenu *menu_ = nullptr;
  QAction *copyAction_ = nullptr;
};

} // namespace soratobi
