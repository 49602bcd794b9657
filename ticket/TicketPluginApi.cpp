/*
 * Offers the ticket plug-in calls as plain functions that share no state of their own. Each one
 * loads the plug-in from its path through TicketPlugin::load and returns early when that yields
 * nothing. They pass no error string, so the reason for a failure is not reported here. Drawing
 * itself is left to TicketRenderer.
 */
#include "ticket/TicketPluginApi.h"

#include "ticket/TicketPlugin.h"
#include "ticket/TicketRenderer.h"

#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>

namespace soratobi {

int32_t ZK4_GetPlgInfo(const QString &path, PlgInfo &info) {
  const std::optional<TicketPlugin> plugin = TicketPlugin::load(path);
  if (!plugin)
    return 0;
  // Written only after a successful load, so on a 0 return the caller's info keeps its old
  // contents.
  info = plugin->info;
  return 1;
}

void ZK4_SetPlgComment(const QString &path, QPlainTextEdit *box) {
  const std::optional<TicketPlugin> plugin = TicketPlugin::load(path);
  if (!plugin || !box)
    return;
  box->setPlainText(plugin->notes);
}

void ZK4_SetCorpAddList(const QString &path, QComboBox *list) {
  const std::optional<TicketPlugin> plugin = TicketPlugin::load(path);
  if (!plugin || !list)
    return;
  // The names are offered, not chosen: a list without a choice stays so
  // (a list box takes its first item as soon as it has one).
  const int chosen = list->currentIndex();
  list->addItems(plugin->companies);
  list->setCurrentIndex(chosen);
}

void ZK4_DrawSeiriken(const QString &path, QPainter &dc, const QString &stopName,
                      const QString &dateText, const QString &timeText, int32_t routeNo,
                      int16_t ticketNo, int16_t stopNo, int16_t corpIndex) {
  const std::optional<TicketPlugin> plugin = TicketPlugin::load(path);
  // A painter that has not begun on a device is skipped before anything is drawn.
  if (!plugin || !dc.isActive())
    return;
  TicketValues values;
  values.stopName = stopName;
  values.dateText = dateText;
  values.timeText = timeText;
  values.routeNo = routeNo;
  values.ticketNo = ticketNo;
  values.stopNo = stopNo;
  values.corpIndex = corpIndex;
  TicketRenderer::draw(*plugin, dc, values);
}

} // namespace soratobi
