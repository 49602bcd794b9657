#pragma once

#include <QDate>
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
//
// The start values are those of a first start without a settings file.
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
    static constexpr uint32_t StartNumberColor = 0x0086D1CD; // RGB (205, 209, 134)
    static constexpr int NumberingSchemes = 12;
    bool showTicketNumbers = true;
    // The labels' colour under each backlight mode.
    std::array<uint32_t, BacklightModes> ticketNumberColor{StartNumberColor, StartNumberColor,
                                                           StartNumberColor};
    int numberingScheme = 0; // list choice 0..11, -1 none
    bool padOneDigitNumbers = false;
    Placement placement = Placement::Automatic;
    // Per backlight mode: the built-in picture or the user's file.
    std::array<Picture, BacklightModes> picture{Picture::BuiltIn, Picture::BuiltIn,
                                                Picture::BuiltIn};
    std::array<QString, BacklightModes> pictureFile;
    bool operator==(const LabelsAndPanels &) const = default;
  };

  // Page 3: the fare cells' colours and the information digits.
  struct Digits {
    static constexpr int CellChoices = 40;
    static constexpr int ColumnChoices = 150;
    uint32_t backColor = 0x00808080;
    uint32_t unlitColor = 0x00969696;
    uint32_t litColor = 0x0072D2F8;
    // Information digits: cells and the data column are the 0-based list
    // choices (-1: none chosen); cell choice c is fare cell c + 1.
    bool showStopPosition = false;
    bool stopPositionFromZero = false; // "0から数える"
    int stopPositionCell = 0;
    bool showTicketNumber = false;
    int ticketNumberCell = 0;
    bool showRouteNumber = false;
    int routeNumberCell = 0;
    bool showDataColumn = false;
    int dataColumnCell = 0;
    int dataColumn = 0; // list choice c is the route file's column c + 1
    bool operator==(const Digits &) const = default;
  };

  // Page 4: the stop-name display.
  struct StopName {
    static constexpr int FontModes = 5;
    uint32_t backColor = 0x00808080;
    uint32_t foreColor = 0x0000FFFF;
    int fontMode = -1; // list choice 0..4, -1 none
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
    static constexpr int ColumnChoices = 150;
    When stepWhen = When::Always;
    Timing stepTiming = Timing::DoNotWait;
    QString step;
    int stepColumn = 0; // list choice; the column is choice + 1
    std::array<QString, 3> stepByColumn;
    // The announcement chime: always the one file, or chosen by the
    // announcement's sound flag.
    When chimeWhen = When::Always;
    Timing chimeTiming = Timing::Wait;
    QString chime;
    std::array<QString, 3> chimeByFlag;
    bool operator==(const Sounds &) const = default;
  };

  // Page 6: the numbered-ticket preview beside the panel.
  struct TicketPreview {
    enum class Date : int8_t { Unset = -1, System, KeptAtRouteSet, Fixed };
    bool use = false;
    QString pluginPath;
    Date date = Date::System;
    QString fixedDate; // "yyyy/mm/dd"; the day of the start until a file sets one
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

  // The fare display's model and the LCD board's own options. Kept in the
  // program's own preferences, never in the settings file.
  struct Display {
    enum class Model { Unset = -1, Led = 0, Lcd = 1 };
    static constexpr int MaxLanguageSeconds = 30;
    Model model = Model::Led;
    bool childFares = true;
    QString notice;
    int languageSeconds = 5;
    bool operator==(const Display &) const = default;
  };

  Folders folders;
  LabelsAndPanels labels;
  Digits digits;
  StopName stopName;
  Sounds sounds;
  TicketPreview ticketPreview;
  ControlPanel panel;
  BoardWindow board;
  Display display;
  // The colour picker's custom colours, in the picker's own form.
  std::array<int32_t, CustomColorCount> customColors{};

  bool operator==(const Options &) const = default;

  // The options of a start on day today (the fixed ticket date).
  static Options startingOn(const QDate &today);
  // A date as the ticket preview's fixed date holds it: yyyy/mm/dd.
  static QString fixedDateText(int year, int month, int day);
};

} // namespace soratobi
