/*
 * These structs hold the settings in their stored form, and settingsFields ties each field of
 * records 1 to 8 to a member of Options. A row names the record and the field, and its bind
 * function hands a FieldBinder the field's address, the option and the rule for that kind of
 * value. Several stored flags can share one option, as the option buttons of a group do. The
 * custom colours, Count and DegitInfo have no rows, so a walk over the table does not reach them.
 * A new field in records 1 to 8 needs a struct member, a row at its place in file order and a
 * larger array size.
 */
#pragma once

#include "options/Options.h"
#include "settings/FieldBinder.h"

#include <QString>

#include <array>
#include <cstdint>

namespace soratobi {

// The records of the settings file, in the order the file holds them, and
// settingsFields: the one table that says what each stored field is in the
// options model. The comments name the options dialog's controls of the
// stored format, as the error messages of refused values still do.
//
// Stored flags: a check box is 0 or 1, an option button -1 (selected) or 0,
// a list choice its 0-based index (-1 for none). Colours are Windows colour
// values, red in the lowest byte.

// Record 1: the data folders.
struct DataDirInfo {
  // Bound to folders.fares with the plain text rule. Unlike check and list, that rule is given no
  // control name.
  QString FareDir; // Text2(0)
  // Bound to folders.announcements, so the stored name and the option's name differ.
  QString TapeDir; // Text2(1)
};

// Record 2: ticket-number labels and panel images.
struct PanelInfo {
  // Bound with check, so it is stored as 0 or 1, unlike the option buttons further down, which use
  // -1 for selected.
  int16_t UseSeiriNum = 0;      // Check1
  // Element 0 of labels.ticketNumberColor. With red in the lowest byte, pure red is 0x0000FF (255)
  // and pure blue is 0xFF0000 (16711680), the reverse of the usual RRGGBB notation.
  int32_t SeiriNumColorOff = 0; // Command5(0)
  // Element 1 of the same colour array. The number in the field name equals the index here, which
  // is not so for StepSound1 or TapeSound1.
  int32_t SeiriNumColorOn1 = 0; // Command5(1)
  int32_t SeiriNumColorOn2 = 0; // Command5(2)
  // The 0-based position in the list, so the first scheme is stored as 0. The row passes
  // NumberingSchemes and the control name along with the field.
  int16_t NumberingScheme = 0;  // Combo2
  int16_t SeiriNumZeroPad = 0;  // Check2
  // PanelAuto and PanelEach are two buttons of one group and share the option labels.placement.
  // Automatic placement is stored as PanelAuto -1 and PanelEach 0.
  int16_t PanelAuto = 0;        // Option3(0)
  // Stands for Placement::PerMode. It must stay the opposite of PanelAuto, since both describe the
  // same option.
  int16_t PanelEach = 0;        // Option3(1)
  // The six picture flags form three pairs, one for each element of labels.picture. A user file
  // for the first picture is stored as PanelOffBuiltIn 0 and PanelOffUser -1.
  int16_t PanelOffBuiltIn = 0;  // Option3(7)
  int16_t PanelOffUser = 0;     // Option3(6)
  // This pair belongs to picture[1]. As in the pair above, the built-in choice has the higher
  // control index.
  int16_t PanelOn1BuiltIn = 0;  // Option3(3)
  int16_t PanelOn1User = 0;     // Option3(2)
  // This pair belongs to picture[2], and here the built-in choice has the lower control index, 4
  // against 5. Do not derive the control numbers from the pattern of the other two pairs.
  int16_t PanelOn2BuiltIn = 0;  // Option3(4)
  int16_t PanelOn2User = 0;     // Option3(5)
  // Shares its index with picture[0] but has a row of its own, so the path is bound whether or not
  // the user file is the selected picture.
  QString PanelOffFile;         // txtSelectPanel(0)
  QString PanelOn1File;         // txtSelectPanel(1)
  QString PanelOn2File;         // txtSelectPanel(2)
};

// Record 3: digit colours and the information digits.
struct DegitColorInfo {
  // ChimeiInfo has a BackColor too. A field name is unique only within its record, so a lookup
  // needs both the record and the name.
  int32_t BackColor = 0;       // Command8(0)
  // Bound to digits.unlitColor, the colour of the unlit digit parts, while DegitForeColor is bound
  // to digits.litColor.
  int32_t BaseForeColor = 0;   // Command8(1)
  int32_t DegitForeColor = 0;  // Command8(2)
  // Each Show flag is stored apart from its cell, so the cell choice has a value of its own even
  // while the flag is 0.
  int16_t ShowStopPos = 0;     // Check3(0)
  // A 0-based list index. The four cell fields of this record share the constant CellChoices, so a
  // change to it affects all of them.
  int16_t StopPosCell = 0;     // Combo4(0)
  // Stored directly after the stop position's cell although its control is the last of the Check3
  // group. The file order does not follow the control indexes.
  int16_t StopPosFromZero = 0; // Check3(4)
  int16_t ShowTicketNo = 0;    // Check3(1)
  int16_t TicketNoCell = 0;    // Combo4(1)
  int16_t ShowRouteNo = 0;     // Check3(2)
  int16_t RouteNoCell = 0;     // Combo4(2)
  int16_t ShowDataColumn = 0;  // Check3(3)
  // Chooses which column is shown, not where, and so takes ColumnChoices instead of CellChoices.
  // Its control index 4 comes before the 3 of DataColumnCell in file order.
  int16_t DataColumn = 0;      // Combo4(4)
  int16_t DataColumnCell = 0;  // Combo4(3)
};

// Record 4: the stop-name display.
struct ChimeiInfo {
  // Bound to stopName.backColor, independent of the field of the same name in record 3.
  int32_t BackColor = 0; // Command9(0)
  int32_t ForeColor = 0; // Command9(1)
  // A 0-based list index, bound together with Options::StopName::FontModes.
  int16_t FontMode = 0;  // Combo3
  // A check box, so bold is stored as 1 and not as the -1 of a selected option button.
  int16_t FontBold = 0;  // Check4
};

// Record 5: sounds (full paths; empty means no sound).
struct SoundInfo {
  // Bound with the plain text rule, like the other sound paths in this record.
  QString RouteSetSound;         // txtSelectSound(0)
  QString ResetSound;            // txtSelectSound(1)
  // Shares the option sounds.stepWhen with StepSoundByColumn. Always is stored as -1 here and 0
  // there, and BySetting the other way round.
  int16_t StepSoundAlways = 0;   // Option2(0)
  int16_t StepSoundByColumn = 0; // Option2(1)
  // Sync stands for Timing::Wait and Async for Timing::DoNotWait. Both fields describe the one
  // option sounds.stepTiming.
  int16_t StepSoundSync = 0;     // Option6(0)
  int16_t StepSoundAsync = 0;    // Option6(1)
  // The step sounds use controls 7 to 10 and the tape sounds 3 to 6, yet the step sounds come
  // first in the file.
  QString StepSound;             // txtSelectSound(7)
  // A 0-based list index bound with Options::Sounds::ColumnChoices, a different constant from the
  // Digits::ColumnChoices used by DataColumn.
  int16_t StepSoundColumn = 0;   // Combo1
  // The numbered sounds count from 1 and the option array from 0, so StepSound1 is stepByColumn[0]
  // and StepSound3 is stepByColumn[2].
  QString StepSound1;            // txtSelectSound(8)
  QString StepSound2;            // txtSelectSound(9)
  QString StepSound3;            // txtSelectSound(10)
  // The options model calls the tape sounds chimes: this pair shares sounds.chimeWhen, in the same
  // way as the step pair shares stepWhen.
  int16_t TapeSoundAlways = 0;   // Option2(2)
  // Stands for When::BySetting, the same enumerator that StepSoundByColumn uses for its own
  // option.
  int16_t TapeSoundByFlag = 0;   // Option2(3)
  // Shares sounds.chimeTiming with TapeSoundAsync. Waiting is stored as -1 here and 0 there.
  int16_t TapeSoundSync = 0;     // Option7(0)
  int16_t TapeSoundAsync = 0;    // Option7(1)
  QString TapeSound;             // txtSelectSound(3)
  // As with the step sounds, the number is one above the index: TapeSound1 is chimeByFlag[0].
  QString TapeSound1;            // txtSelectSound(4)
  QString TapeSound2;            // txtSelectSound(5)
  QString TapeSound3;            // txtSelectSound(6)
};

// Record 6: the ticket preview page.
struct SeiriPrevInfo {
  // The control name passed to check here is a full name instead of a numbered one such as Check1.
  int16_t UseSeiriPrev = 0;     // chkUseSeiriPrev
  QString SeiriPlgPath;         // txtSeiriPlgDir
  // The three date flags are one group and share ticketPreview.date. A date kept when the route is
  // set is stored as 0, -1, 0.
  int16_t DateModeSystem = 0;   // Option4(0)
  int16_t DateModeRouteSet = 0; // Option4(1)
  int16_t DateModeFixed = 0;    // Option4(2)
  // The one text field bound with textUnlessEmpty instead of text, so an empty stored date follows
  // a different rule from an empty path.
  QString FixedDate;            // Label10, "yyyy/mm/dd"
};

// Records 1 to 6: the options of the dialog's six pages.
struct OptionInfo {
  // The members stand in file order, records 1 to 6, matching the first six enumerators of
  // SettingsRecord.
  DataDirInfo dataDir;
  PanelInfo panel;
  DegitColorInfo degitColor;
  ChimeiInfo chimei;
  SoundInfo sound;
  SeiriPrevInfo seiriPrev;
};

// Record 7: the control panel's state and position.
struct CtrlDataInfo {
  // Bound with number although it holds 0 or 1, so the check box rule does not apply to it and no
  // control name is passed.
  int16_t EntryMode = 0;   // EntryPanelMode (0 or 1)
  // A 32-bit field, while EntryMode above has 16 bits. The number rule is used for both widths, so
  // the width comes from the member's type.
  int32_t ScrollSpeed = 0; // HScroll1(0)
  int32_t ScrollWait = 0;  // HScroll1(1)
  // Passes the control name Check2, which SeiriNumZeroPad in record 2 passes as well. The name
  // alone does not tell which of the two fields is meant.
  int16_t LateNight = 0;   // panel Check2 "深夜料金"
  // Shares the control name Check4 with FontBold in record 4.
  int16_t PreviewOpen = 0; // panel Check4 ">>"
  // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel and a stored 1500 is 100
  // pixels.
  int32_t PanelLeft = 0;   // twips
  int32_t PanelTop = 0;    // twips
};

// Record 8: the board window's position, twips.
struct FormInfo {
  // Signed, because a window can stand to the left of or above the screen's origin.
  int32_t Left = 0;
  int32_t Top = 0;
};

// Record 11: one fare cell's format (cell i is entry i - 1).
struct DegitInfoEntry {
  // These entries have no rows in settingsFields, so code that walks the table does not touch
  // them.
  int16_t Shift = 0;
  int16_t ZeroMode = 0;
  int16_t FillZero = 0;
};

// Everything the settings file holds.
struct SettingsRecords {
  // Fixes the length of CustomColors, so the valid indexes are 0 to 16.
  static constexpr int CustomColorCount = 17;
  // Gives both the length of DegitInfo and the starting value of Count, which keeps the two equal
  // in a fresh object.
  static constexpr int DegitCount = 40;

  // Holds records 1 to 6. The bind functions reach them through r.option, but records 7 and 8
  // directly through r.ctrlData and r.form.
  OptionInfo option;
  CtrlDataInfo ctrlData;
  FormInfo form;
  // The colour picker's custom colours; zeros until a file has been read.
  std::array<int32_t, CustomColorCount> CustomColors{};
  // Record 10: written as 40, read and not used.
  int16_t Count = DegitCount;
  // Cells count from 1: cell 1 is DegitInfo[0] and cell 40 is DegitInfo[39]. The array length is
  // fixed, so a different value in Count does not change how many entries exist.
  std::array<DegitInfoEntry, DegitCount> DegitInfo{};
};

// The records that hold options, in file order.
enum class SettingsRecord {
  // The enumerators carry the names of the structs. The enum is scoped, so
  // SettingsRecord::DataDirInfo and the type DataDirInfo do not clash.
  DataDirInfo,
  PanelInfo,
  DegitColorInfo,
  ChimeiInfo,
  SoundInfo,
  SeiriPrevInfo,
  CtrlDataInfo,
  FormInfo,
};

// Gives the record's name as a string literal, which the caller need not free. The switch has no
// default, so a compiler that checks enum switches can warn when a new enumerator has no case
// here.
inline const char *recordName(SettingsRecord record) {
  switch (record) {
  case SettingsRecord::DataDirInfo: return "DataDirInfo";
  case SettingsRecord::PanelInfo: return "PanelInfo";
  case SettingsRecord::DegitColorInfo: return "DegitColorInfo";
  case SettingsRecord::ChimeiInfo: return "ChimeiInfo";
  case SettingsRecord::SoundInfo: return "SoundInfo";
  case SettingsRecord::SeiriPrevInfo: return "SeiriPrevInfo";
  case SettingsRecord::CtrlDataInfo: return "CtrlDataInfo";
  case SettingsRecord::FormInfo: return "FormInfo";
  }
  // Reached only by a value that matches no enumerator, for example one made by a cast.
  return "";
}

// One field of records 1 to 8: its record, its stored name, and bind, which
// names the stored field, the option it holds and the rule it is stored by.
struct SettingsField {
  // Tells apart fields with equal names, such as the BackColor of DegitColorInfo and that of
  // ChimeiInfo.
  SettingsRecord record;
  // Points to a string literal in the table. It is written by hand beside the member it stands
  // for, so renaming a member does not rename the stored field.
  const char *name;
  // A plain function pointer, so a row's lambda can capture nothing and gets the binder, records
  // and options at each call. If the array size exceeds the number of rows, the remaining entries
  // have a null bind, while too many rows do not compile.
  void (*bind)(FieldBinder &b, SettingsRecords &r, Options &o);
};

// Every field of records 1 to 8 in file order. Loading applies them in this
// order and stops at the first refused value.
inline const std::array<SettingsField, 70> settingsFields{{
    // clang-format off
    {SettingsRecord::DataDirInfo, "FareDir", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.dataDir.FareDir, o.folders.fares); }},
    {SettingsRecord::DataDirInfo, "TapeDir", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.dataDir.TapeDir, o.folders.announcements); }},

    {SettingsRecord::PanelInfo, "UseSeiriNum", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.panel.UseSeiriNum, o.labels.showTicketNumbers, "Check1"); }},
    {SettingsRecord::PanelInfo, "SeiriNumColorOff", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.panel.SeiriNumColorOff, o.labels.ticketNumberColor[0]); }},
    {SettingsRecord::PanelInfo, "SeiriNumColorOn1", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.panel.SeiriNumColorOn1, o.labels.ticketNumberColor[1]); }},
    {SettingsRecord::PanelInfo, "SeiriNumColorOn2", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.panel.SeiriNumColorOn2, o.labels.ticketNumberColor[2]); }},
    {SettingsRecord::PanelInfo, "NumberingScheme", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.panel.NumberingScheme, o.labels.numberingScheme, Options::LabelsAndPanels::NumberingSchemes, "Combo2"); }},
    {SettingsRecord::PanelInfo, "SeiriNumZeroPad", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.panel.SeiriNumZeroPad, o.labels.padOneDigitNumbers, "Check2"); }},
    {SettingsRecord::PanelInfo, "PanelAuto", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelAuto, o.labels.placement, Options::LabelsAndPanels::Placement::Automatic); }},
    {SettingsRecord::PanelInfo, "PanelEach", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelEach, o.labels.placement, Options::LabelsAndPanels::Placement::PerMode); }},
    {SettingsRecord::PanelInfo, "PanelOffBuiltIn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOffBuiltIn, o.labels.picture[0], Options::LabelsAndPanels::Picture::BuiltIn); }},
    {SettingsRecord::PanelInfo, "PanelOffUser", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOffUser, o.labels.picture[0], Options::LabelsAndPanels::Picture::UserFile); }},
    {SettingsRecord::PanelInfo, "PanelOn1BuiltIn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOn1BuiltIn, o.labels.picture[1], Options::LabelsAndPanels::Picture::BuiltIn); }},
    {SettingsRecord::PanelInfo, "PanelOn1User", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOn1User, o.labels.picture[1], Options::LabelsAndPanels::Picture::UserFile); }},
    {SettingsRecord::PanelInfo, "PanelOn2BuiltIn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOn2BuiltIn, o.labels.picture[2], Options::LabelsAndPanels::Picture::BuiltIn); }},
    {SettingsRecord::PanelInfo, "PanelOn2User", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.panel.PanelOn2User, o.labels.picture[2], Options::LabelsAndPanels::Picture::UserFile); }},
    {SettingsRecord::PanelInfo, "PanelOffFile", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.panel.PanelOffFile, o.labels.pictureFile[0]); }},
    {SettingsRecord::PanelInfo, "PanelOn1File", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.panel.PanelOn1File, o.labels.pictureFile[1]); }},
    {SettingsRecord::PanelInfo, "PanelOn2File", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.panel.PanelOn2File, o.labels.pictureFile[2]); }},

    {SettingsRecord::DegitColorInfo, "BackColor", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.degitColor.BackColor, o.digits.backColor); }},
    {SettingsRecord::DegitColorInfo, "BaseForeColor", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.degitColor.BaseForeColor, o.digits.unlitColor); }},
    {SettingsRecord::DegitColorInfo, "DegitForeColor", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.degitColor.DegitForeColor, o.digits.litColor); }},
    {SettingsRecord::DegitColorInfo, "ShowStopPos", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.degitColor.ShowStopPos, o.digits.showStopPosition, "Check3(0)"); }},
    {SettingsRecord::DegitColorInfo, "StopPosCell", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.degitColor.StopPosCell, o.digits.stopPositionCell, Options::Digits::CellChoices, "Combo4(0)"); }},
    {SettingsRecord::DegitColorInfo, "StopPosFromZero", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.degitColor.StopPosFromZero, o.digits.stopPositionFromZero, "Check3(4)"); }},
    {SettingsRecord::DegitColorInfo, "ShowTicketNo", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.degitColor.ShowTicketNo, o.digits.showTicketNumber, "Check3(1)"); }},
    {SettingsRecord::DegitColorInfo, "TicketNoCell", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.degitColor.TicketNoCell, o.digits.ticketNumberCell, Options::Digits::CellChoices, "Combo4(1)"); }},
    {SettingsRecord::DegitColorInfo, "ShowRouteNo", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.degitColor.ShowRouteNo, o.digits.showRouteNumber, "Check3(2)"); }},
    {SettingsRecord::DegitColorInfo, "RouteNoCell", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.degitColor.RouteNoCell, o.digits.routeNumberCell, Options::Digits::CellChoices, "Combo4(2)"); }},
    {SettingsRecord::DegitColorInfo, "ShowDataColumn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.degitColor.ShowDataColumn, o.digits.showDataColumn, "Check3(3)"); }},
    {SettingsRecord::DegitColorInfo, "DataColumn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.degitColor.DataColumn, o.digits.dataColumn, Options::Digits::ColumnChoices, "Combo4(4)"); }},
    {SettingsRecord::DegitColorInfo, "DataColumnCell", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.degitColor.DataColumnCell, o.digits.dataColumnCell, Options::Digits::CellChoices, "Combo4(3)"); }},

    {SettingsRecord::ChimeiInfo, "BackColor", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.chimei.BackColor, o.stopName.backColor); }},
    {SettingsRecord::ChimeiInfo, "ForeColor", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.colour(&r.option.chimei.ForeColor, o.stopName.foreColor); }},
    {SettingsRecord::ChimeiInfo, "FontMode", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.chimei.FontMode, o.stopName.fontMode, Options::StopName::FontModes, "Combo3"); }},
    {SettingsRecord::ChimeiInfo, "FontBold", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.chimei.FontBold, o.stopName.bold, "Check4"); }},

    {SettingsRecord::SoundInfo, "RouteSetSound", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.RouteSetSound, o.sounds.routeSet); }},
    {SettingsRecord::SoundInfo, "ResetSound", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.ResetSound, o.sounds.reset); }},
    {SettingsRecord::SoundInfo, "StepSoundAlways", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.StepSoundAlways, o.sounds.stepWhen, Options::Sounds::When::Always); }},
    {SettingsRecord::SoundInfo, "StepSoundByColumn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.StepSoundByColumn, o.sounds.stepWhen, Options::Sounds::When::BySetting); }},
    {SettingsRecord::SoundInfo, "StepSoundSync", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.StepSoundSync, o.sounds.stepTiming, Options::Sounds::Timing::Wait); }},
    {SettingsRecord::SoundInfo, "StepSoundAsync", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.StepSoundAsync, o.sounds.stepTiming, Options::Sounds::Timing::DoNotWait); }},
    {SettingsRecord::SoundInfo, "StepSound", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.StepSound, o.sounds.step); }},
    {SettingsRecord::SoundInfo, "StepSoundColumn", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.list(&r.option.sound.StepSoundColumn, o.sounds.stepColumn, Options::Sounds::ColumnChoices, "Combo1"); }},
    {SettingsRecord::SoundInfo, "StepSound1", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.StepSound1, o.sounds.stepByColumn[0]); }},
    {SettingsRecord::SoundInfo, "StepSound2", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.StepSound2, o.sounds.stepByColumn[1]); }},
    {SettingsRecord::SoundInfo, "StepSound3", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.StepSound3, o.sounds.stepByColumn[2]); }},
    {SettingsRecord::SoundInfo, "TapeSoundAlways", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.TapeSoundAlways, o.sounds.chimeWhen, Options::Sounds::When::Always); }},
    {SettingsRecord::SoundInfo, "TapeSoundByFlag", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.TapeSoundByFlag, o.sounds.chimeWhen, Options::Sounds::When::BySetting); }},
    {SettingsRecord::SoundInfo, "TapeSoundSync", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.TapeSoundSync, o.sounds.chimeTiming, Options::Sounds::Timing::Wait); }},
    {SettingsRecord::SoundInfo, "TapeSoundAsync", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.sound.TapeSoundAsync, o.sounds.chimeTiming, Options::Sounds::Timing::DoNotWait); }},
    {SettingsRecord::SoundInfo, "TapeSound", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.TapeSound, o.sounds.chime); }},
    {SettingsRecord::SoundInfo, "TapeSound1", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.TapeSound1, o.sounds.chimeByFlag[0]); }},
    {SettingsRecord::SoundInfo, "TapeSound2", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.TapeSound2, o.sounds.chimeByFlag[1]); }},
    {SettingsRecord::SoundInfo, "TapeSound3", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.sound.TapeSound3, o.sounds.chimeByFlag[2]); }},

    {SettingsRecord::SeiriPrevInfo, "UseSeiriPrev", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.option.seiriPrev.UseSeiriPrev, o.ticketPreview.use, "chkUseSeiriPrev"); }},
    {SettingsRecord::SeiriPrevInfo, "SeiriPlgPath", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.text(&r.option.seiriPrev.SeiriPlgPath, o.ticketPreview.pluginPath); }},
    {SettingsRecord::SeiriPrevInfo, "DateModeSystem", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.seiriPrev.DateModeSystem, o.ticketPreview.date, Options::TicketPreview::Date::System); }},
    {SettingsRecord::SeiriPrevInfo, "DateModeRouteSet", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.seiriPrev.DateModeRouteSet, o.ticketPreview.date, Options::TicketPreview::Date::KeptAtRouteSet); }},
    {SettingsRecord::SeiriPrevInfo, "DateModeFixed", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.choice(&r.option.seiriPrev.DateModeFixed, o.ticketPreview.date, Options::TicketPreview::Date::Fixed); }},
    {SettingsRecord::SeiriPrevInfo, "FixedDate", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.textUnlessEmpty(&r.option.seiriPrev.FixedDate, o.ticketPreview.fixedDate); }},

    {SettingsRecord::CtrlDataInfo, "EntryMode", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.ctrlData.EntryMode, o.panel.entryPanel); }},
    {SettingsRecord::CtrlDataInfo, "ScrollSpeed", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.ctrlData.ScrollSpeed, o.panel.scrollSpeed); }},
    {SettingsRecord::CtrlDataInfo, "ScrollWait", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.ctrlData.ScrollWait, o.panel.scrollWait); }},
    {SettingsRecord::CtrlDataInfo, "LateNight", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.ctrlData.LateNight, o.panel.lateNight, "Check2"); }},
    {SettingsRecord::CtrlDataInfo, "PreviewOpen", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.check(&r.ctrlData.PreviewOpen, o.panel.previewOpen, "Check4"); }},
    {SettingsRecord::CtrlDataInfo, "PanelLeft", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.ctrlData.PanelLeft, o.panel.leftTwips); }},
    {SettingsRecord::CtrlDataInfo, "PanelTop", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.ctrlData.PanelTop, o.panel.topTwips); }},

    {SettingsRecord::FormInfo, "Left", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.form.Left, o.board.leftTwips); }},
    {SettingsRecord::FormInfo, "Top", [](FieldBinder &b, SettingsRecords &r, Options &o) { b.number(&r.form.Top, o.board.topTwips); }},
    // clang-format on
}};

} // namespace soratobi
