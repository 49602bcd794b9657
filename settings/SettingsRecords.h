#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace soratobi {

// The records of the settings file, in the order the file holds them. They
// live for the whole run in the Simulator: the capture operations
// (GetOptionInfo, GetCtrlDataInfo, GetFormInfo) fill them before a save, the
// restore operations read them after a load.
//
// Stored flags: a check box is 0 or 1, an option button -1 (selected) or 0,
// a list choice its 0-based index (-1 for none). Colours are Windows colour
// values, red in the lowest byte.

// Record 1: the data folders.
struct DataDirInfo {
  QString FareDir; // Text2(0)
  QString TapeDir; // Text2(1)
};

// Record 2: ticket-number labels and panel images.
struct PanelInfo {
  int16_t UseSeiriNum = 0;      // Check1
  int32_t SeiriNumColorOff = 0; // Command5(0)
  int32_t SeiriNumColorOn1 = 0; // Command5(1)
  int32_t SeiriNumColorOn2 = 0; // Command5(2)
  int16_t NumberingScheme = 0;  // Combo2
  int16_t SeiriNumZeroPad = 0;  // Check2
  int16_t PanelAuto = 0;        // Option3(0)
  int16_t PanelEach = 0;        // Option3(1)
  int16_t PanelOffBuiltIn = 0;  // Option3(7)
  int16_t PanelOffUser = 0;     // Option3(6)
  int16_t PanelOn1BuiltIn = 0;  // Option3(3)
  int16_t PanelOn1User = 0;     // Option3(2)
  int16_t PanelOn2BuiltIn = 0;  // Option3(4)
  int16_t PanelOn2User = 0;     // Option3(5)
  QString PanelOffFile;         // txtSelectPanel(0)
  QString PanelOn1File;         // txtSelectPanel(1)
  QString PanelOn2File;         // txtSelectPanel(2)
};

// Record 3: digit colours and the information digits.
struct DegitColorInfo {
  int32_t BackColor = 0;       // Command8(0)
  int32_t BaseForeColor = 0;   // Command8(1)
  int32_t DegitForeColor = 0;  // Command8(2)
  int16_t ShowStopPos = 0;     // Check3(0)
  int16_t StopPosCell = 0;     // Combo4(0)
  int16_t StopPosFromZero = 0; // Check3(4)
  int16_t ShowTicketNo = 0;    // Check3(1)
  int16_t TicketNoCell = 0;    // Combo4(1)
  int16_t ShowRouteNo = 0;     // Check3(2)
  int16_t RouteNoCell = 0;     // Combo4(2)
  int16_t ShowDataColumn = 0;  // Check3(3)
  int16_t DataColumn = 0;      // Combo4(4)
  int16_t DataColumnCell = 0;  // Combo4(3)
};

// Record 4: the stop-name display.
struct ChimeiInfo {
  int32_t BackColor = 0; // Command9(0)
  int32_t ForeColor = 0; // Command9(1)
  int16_t FontMode = 0;  // Combo3
  int16_t FontBold = 0;  // Check4
};

// Record 5: sounds (full paths; empty means no sound).
struct SoundInfo {
  QString RouteSetSound;         // txtSelectSound(0)
  QString ResetSound;            // txtSelectSound(1)
  int16_t StepSoundAlways = 0;   // Option2(0)
  int16_t StepSoundByColumn = 0; // Option2(1)
  int16_t StepSoundSync = 0;     // Option6(0)
  int16_t StepSoundAsync = 0;    // Option6(1)
  QString StepSound;             // txtSelectSound(7)
  int16_t StepSoundColumn = 0;   // Combo1
  QString StepSound1;            // txtSelectSound(8)
  QString StepSound2;            // txtSelectSound(9)
  QString StepSound3;            // txtSelectSound(10)
  int16_t TapeSoundAlways = 0;   // Option2(2)
  int16_t TapeSoundByFlag = 0;   // Option2(3)
  int16_t TapeSoundSync = 0;     // Option7(0)
  int16_t TapeSoundAsync = 0;    // Option7(1)
  QString TapeSound;             // txtSelectSound(3)
  QString TapeSound1;            // txtSelectSound(4)
  QString TapeSound2;            // txtSelectSound(5)
  QString TapeSound3;            // txtSelectSound(6)
};

// Record 6: the ticket preview page.
struct SeiriPrevInfo {
  int16_t UseSeiriPrev = 0;     // chkUseSeiriPrev
  QString SeiriPlgPath;         // txtSeiriPlgDir
  int16_t DateModeSystem = 0;   // Option4(0)
  int16_t DateModeRouteSet = 0; // Option4(1)
  int16_t DateModeFixed = 0;    // Option4(2)
  QString FixedDate;            // Label10, "yyyy/mm/dd"
};

// Records 1 to 6: the options dialog's state.
struct OptionInfo {
  DataDirInfo dataDir;
  PanelInfo panel;
  DegitColorInfo degitColor;
  ChimeiInfo chimei;
  SoundInfo sound;
  SeiriPrevInfo seiriPrev;
};

// Record 7: the control panel's state and position.
struct CtrlDataInfo {
  int16_t EntryMode = 0;   // EntryPanelMode (0 or 1)
  int32_t ScrollSpeed = 0; // HScroll1(0)
  int32_t ScrollWait = 0;  // HScroll1(1)
  int16_t LateNight = 0;   // panel Check2 "深夜料金"
  int16_t PreviewOpen = 0; // panel Check4 ">>"
  int32_t PanelLeft = 0;   // twips
  int32_t PanelTop = 0;    // twips
};

// Record 8: the board window's position, twips.
struct FormInfo {
  int32_t Left = 0;
  int32_t Top = 0;
};

// Record 11: one fare cell's format (cell i is entry i - 1).
struct DegitInfoEntry {
  int16_t Shift = 0;
  int16_t ZeroMode = 0;
  int16_t FillZero = 0;
};

// Everything the settings file holds.
struct SettingsRecords {
  static constexpr int CustomColorCount = 17;
  static constexpr int DegitCount = 40;

  OptionInfo option;
  CtrlDataInfo ctrlData;
  FormInfo form;
  // The colour picker's custom colours; zeros until a file has been read.
  std::array<int32_t, CustomColorCount> CustomColors{};
  // Record 10: written as 40, read and not used.
  int16_t Count = DegitCount;
  std::array<DegitInfoEntry, DegitCount> DegitInfo{};
};

} // namespace soratobi
