# The ticket plug-ins: the file format and its texts (core), the ticket
# drawing, the companion library's plug-in calls and the options page that
# chooses a plug-in.
soratobi_add_library(soratobi_plugin_core CORE
  SOURCES PlgInfo.cpp PlgInfo.h Nw7Barcode.cpp Nw7Barcode.h TicketItem.h
          TicketPlugin.cpp TicketPlugin.h TicketText.cpp TicketText.h
  LIBS Qt6::Core)

soratobi_add_library(soratobi_plugin_ui UI
  SOURCES TicketRenderer.cpp TicketRenderer.h
          ${PROJECT_SOURCE_DIR}/companion/TicketPluginApi.cpp ${PROJECT_SOURCE_DIR}/companion/TicketPluginApi.h
  LIBS soratobi_plugin_core Qt6::Widgets)

# Page 6 of the options dialog lives with the dialog.
target_sources(soratobi_settings_ui PRIVATE PluginPage.cpp PluginPage.h TicketPreviewLink.cpp TicketPreviewLink.h)
# The page sizes the panel's preview and fills its company list.
target_link_libraries(soratobi_settings_ui PUBLIC soratobi_plugin_ui soratobi_settings_core soratobi_panel_ui)
