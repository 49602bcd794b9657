#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace soratobi {

// Every option of the program, grouped as the options dialog's pages, and
// the state of the panel and the board window that the settings file keeps
// with them. A plain value: the simulator owns one, the options dialog edits
// it in place (an edit takes effect at once), the panel, the board and the
// trip controller read it, and the settings file reads and writes it.
//
// Colours are Windows colour values (red in the lowest byte), as the board's
// cells and the settings file hold them. A choice between option buttons is
// an enum whose Unset stands for a group where no button is selected, which a
// settings file can hold and which is kept as it was read.
struct Options {
  // The backlight modes, in the order of the panel's buttons.
  enum Backlight { Off = 0, On1 = 1, On2 = 2 };
  static constexpr int BacklightModes = 3;
  static constexpr int FareCells = 40;
  static constexpr int CustomColorCount = 17;

  // Page 1: where the fare files and the announcement files are.
  struct Folders {
    QString fares;
    QString announcements;
    bool operator==(const Folders &) const = default;
  };

  // Page 2: the ticket-number labels and the panel pictures.
  struct LabelsAndPanels {
    enum class Placement : int8_t { Unset = -1, Automatic, PerMode };
    enum class Picture : int8_t { Unset = -1, BuiltIn, UserFile };
    bool showTicketNumbers = false;
    // The labels' colour under each backlight mode.
    std::array<uint32_t, BacklightModes> ticketNumberColor{};
    int numberingScheme = 0; // 0..11
    bool padOneDigitNumbers = false;
    Placement placement = Placement::Unset;
    // Per backlight mode: the built-in picture or the user's file.
    std::array<Picture, BacklightModes> picture{Picture::Unset, Picture::Unset, Picture::Unset};
    std::array<QString, BacklightModes> pictureFile;
    bool operator==(const LabelsAndPanels &) const = default;
  };

  // Page 3: the fare cells' colours and the information digits.
  struct Digits {
    uint32_t backColor = 0;
    uint32_t unlitColor = 0;
    uint32_t litColor = 0;
    // Information digits: cells and the data column are the 0-based list
    // choices (-1: none chosen).
    bool showStopPosition = false;
    bool stopPositionFromZero = false; // "0から数える"
    int stopPositionCell = 0;
    bool showTicketNumber = false;
    int ticketNumberCell = 0;
    bool showRouteNumber = false;
    int routeNumberCell = 0;
    bool showDataColumn = false;
    int dataColumnCell = 0;
    int dataColumn = 0; // the route file's column choice + 1
    bool operator==(const Digits &) const = default;
  };

  // Page 4: the stop-name display.
  struct StopName {
    uint32_t backColor = 0;
    uint32_t foreColor = 0;
    int fontMode = 0;
    bool bold = false;
    bool operator==(const StopName &) const = default;
  };

  // Page 5: every sound is a full path; empty plays nothing.
  struct Sounds {
    enum class When : int8_t { Unset = -1, Always, BySetting };
    enum class Timing : int8_t { Unset = -1, Wait, DoNotWait };
    QString routeSet; // a key of the route entry
    QString reset;
    // The step sound: always the one file, or chosen by a route file column.
    When stepWhen = When::Unset;
    Timing stepTiming = Timing::Unset;
    QString step;
    int stepColumn = 0; // list choice; the column is choice + 1
    std::array<QString, 3> stepByColumn;
    // The announcement chime: always the one file, or chosen by the
    // announcement's sound flag.
    When chimeWhen = When::Unset;
    Timing chimeTiming = Timing::Unset;
    QString chime;
    std::array<QString, 3> chimeByFlag;
    bool operator==(const Sounds &) const = default;
  };

  // Page 6: the numbered-ticket preview beside the panel.
  struct TicketPreview {
    enum class Date : int8_t { Unset = -1, System, KeptAtRouteSet, Fixed };
    bool use = false;
    QString pluginPath;
    Date date = Date::Unset;
    QString fixedDate; // "yyyy/mm/dd"
    bool operator==(const TicketPreview &) const = default;
  };

  // The control panel's own state, kept with the options.
  struct ControlPanel {
    int entryPanel = 0; // 0 the digit lists, 1 the keypad
    int scrollSpeed = 0;
    int scrollWait = 0;
    bool lateNight = false;
    bool previewOpen = false;
    int leftTwips = 0;
    int topTwips = 0;
    bool operator==(const ControlPanel &) const = default;
  };

  // The board window's place and its fare cells' formats.
  struct CellFormat {
    int shift = 0;
    int zeroMode = 0;
    int fillZero = 0;
    bool operator==(const CellFormat &) const = default;
  };
  struct BoardWindow {
    int leftTwips = 0;
    int topTwips = 0;
    std::array<CellFormat, FareCells> cells{};
    bool operator==(const BoardWindow &) const = default;
  };

  Folders folders;
  LabelsAndPanels labels;
  Digits digits;
  StopName stopName;
  Sounds sounds;
  TicketPreview ticketPreview;
  ControlPanel panel;
  BoardWindow board;
  // The colour picker's custom colours.
  std::array<uint32_t, CustomColorCount> customColors{};

  bool operator==(const Options &) const = default;
};

} // namespace soratobi
