# The options page that chooses a ticket plug-in lives with the dialog.
target_sources(soratobi_settings_ui PRIVATE PluginPage.cpp PluginPage.h)
# The page reads the plug-ins' descriptions.
target_link_libraries(soratobi_settings_ui PUBLIC soratobi_ticket_ui soratobi_settings_core)
