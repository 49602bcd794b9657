#pragma once

#include "settings/SettingsRecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace soratobi {

// The binary settings file: eleven records back to back, no header, no
// gaps. Integers are little-endian and signed; a string is an unsigned
// 16-bit byte count and that many bytes of code page 932 text.
class SettingsFile {
public:
  // The length of a file whose strings are all empty.
  static constexpr qsizetype EmptyFileSize = 478;
  static constexpr qsizetype MaxStringBytes = 0xFFFF;
  // The length of a file whose strings are all at their longest: no settings
  // file can be longer.
  static qint64 largestFileSize();

  struct ReadResult {
    // False when the bytes ended before the last record: the fields from
    // there on were set to zero and empty text.
    bool complete = true;
    // Bytes after the last record (a file of another build); ignored.
    qsizetype extraBytes = 0;
    // The raw bytes of every string field in file order, so that a tool can
    // rewrite a string exactly even when its text does not round-trip.
    QList<QByteArray> rawStrings;
  };

  // Reads as far as the bytes go into records; every field is overwritten.
  static ReadResult read(const QByteArray &bytes, SettingsRecords &records);

  struct WriteResult {
    QByteArray bytes;
    // Empty on success; otherwise the name of the string field that does not
    // fit the 16-bit byte count (bytes is then empty).
    QString tooLongField;
    bool ok() const { return tooLongField.isEmpty(); }
  };

  // The file's bytes; Count is written as 40 whatever the record holds.
  // rawStrings replaces the code page 932 form of the string with that
  // index (file order) by the given bytes.
  static WriteResult write(const SettingsRecords &records,
                           const QMap<int, QByteArray> &rawStrings = {});

  // The read bytes of each string whose text is still the one those bytes
  // read as, by index (file order), for write(): a text nobody changed keeps
  // the exact bytes it was read with, even bytes that code page 932 does not
  // define or would write another way.
  static QMap<int, QByteArray> unchangedStrings(const SettingsRecords &records,
                                                const QList<QByteArray> &rawStrings);

  // Walks every field in file order. The visitor has:
  //   beginRecord(name), endRecord(): around an object record;
  //   int16(name, int16_t &), int32(name, int32_t &), string(name, QString &);
  //   int32Array(name, int32_t *values, int count): CustomColors;
  //   beginList(name, count), beginItem(index), endItem(), endList(): DegitInfo.
  // Count is an int16 outside any record.
  template <class V> static void visit(SettingsRecords &r, V &v);
};

template <class V> void SettingsFile::visit(SettingsRecords &r, V &v) {
  OptionInfo &o = r.option;
  v.beginRecord("DataDirInfo");
  v.string("FareDir", o.dataDir.FareDir);
  v.string("TapeDir", o.dataDir.TapeDir);
  v.endRecord();

  PanelInfo &p = o.panel;
  v.beginRecord("PanelInfo");
  v.int16("UseSeiriNum", p.UseSeiriNum);
  v.int32("SeiriNumColorOff", p.SeiriNumColorOff);
  v.int32("SeiriNumColorOn1", p.SeiriNumColorOn1);
  v.int32("SeiriNumColorOn2", p.SeiriNumColorOn2);
  v.int16("NumberingScheme", p.NumberingScheme);
  v.int16("SeiriNumZeroPad", p.SeiriNumZeroPad);
  v.int16("PanelAuto", p.PanelAuto);
  v.int16("PanelEach", p.PanelEach);
  v.int16("PanelOffBuiltIn", p.PanelOffBuiltIn);
  v.int16("PanelOffUser", p.PanelOffUser);
  v.int16("PanelOn1BuiltIn", p.PanelOn1BuiltIn);
  v.int16("PanelOn1User", p.PanelOn1User);
  v.int16("PanelOn2BuiltIn", p.PanelOn2BuiltIn);
  v.int16("PanelOn2User", p.PanelOn2User);
  v.string("PanelOffFile", p.PanelOffFile);
  v.string("PanelOn1File", p.PanelOn1File);
  v.string("PanelOn2File", p.PanelOn2File);
  v.endRecord();

  DegitColorInfo &d = o.degitColor;
  v.beginRecord("DegitColorInfo");
  v.int32("BackColor", d.BackColor);
  v.int32("BaseForeColor", d.BaseForeColor);
  v.int32("DegitForeColor", d.DegitForeColor);
  v.int16("ShowStopPos", d.ShowStopPos);
  v.int16("StopPosCell", d.StopPosCell);
  v.int16("StopPosFromZero", d.StopPosFromZero);
  v.int16("ShowTicketNo", d.ShowTicketNo);
  v.int16("TicketNoCell", d.TicketNoCell);
  v.int16("ShowRouteNo", d.ShowRouteNo);
  v.int16("RouteNoCell", d.RouteNoCell);
  v.int16("ShowDataColumn", d.ShowDataColumn);
  v.int16("DataColumn", d.DataColumn);
  v.int16("DataColumnCell", d.DataColumnCell);
  v.endRecord();

  ChimeiInfo &c = o.chimei;
  v.beginRecord("ChimeiInfo");
  v.int32("BackColor", c.BackColor);
  v.int32("ForeColor", c.ForeColor);
  v.int16("FontMode", c.FontMode);
  v.int16("FontBold", c.FontBold);
  v.endRecord();

  SoundInfo &s = o.sound;
  v.beginRecord("SoundInfo");
  v.string("RouteSetSound", s.RouteSetSound);
  v.string("ResetSound", s.ResetSound);
  v.int16("StepSoundAlways", s.StepSoundAlways);
  v.int16("StepSoundByColumn", s.StepSoundByColumn);
  v.int16("StepSoundSync", s.StepSoundSync);
  v.int16("StepSoundAsync", s.StepSoundAsync);
  v.string("StepSound", s.StepSound);
  v.int16("StepSoundColumn", s.StepSoundColumn);
  v.string("StepSound1", s.StepSound1);
  v.string("StepSound2", s.StepSound2);
  v.string("StepSound3", s.StepSound3);
  v.int16("TapeSoundAlways", s.TapeSoundAlways);
  v.int16("TapeSoundByFlag", s.TapeSoundByFlag);
  v.int16("TapeSoundSync", s.TapeSoundSync);
  v.int16("TapeSoundAsync", s.TapeSoundAsync);
  v.string("TapeSound", s.TapeSound);
  v.string("TapeSound1", s.TapeSound1);
  v.string("TapeSound2", s.TapeSound2);
  v.string("TapeSound3", s.TapeSound3);
  v.endRecord();

  SeiriPrevInfo &sp = o.seiriPrev;
  v.beginRecord("SeiriPrevInfo");
  v.int16("UseSeiriPrev", sp.UseSeiriPrev);
  v.string("SeiriPlgPath", sp.SeiriPlgPath);
  v.int16("DateModeSystem", sp.DateModeSystem);
  v.int16("DateModeRouteSet", sp.DateModeRouteSet);
  v.int16("DateModeFixed", sp.DateModeFixed);
  v.string("FixedDate", sp.FixedDate);
  v.endRecord();

  CtrlDataInfo &ct = r.ctrlData;
  v.beginRecord("CtrlDataInfo");
  v.int16("EntryMode", ct.EntryMode);
  v.int32("ScrollSpeed", ct.ScrollSpeed);
  v.int32("ScrollWait", ct.ScrollWait);
  v.int16("LateNight", ct.LateNight);
  v.int16("PreviewOpen", ct.PreviewOpen);
  v.int32("PanelLeft", ct.PanelLeft);
  v.int32("PanelTop", ct.PanelTop);
  v.endRecord();

  v.beginRecord("FormInfo");
  v.int32("Left", r.form.Left);
  v.int32("Top", r.form.Top);
  v.endRecord();

  v.int32Array("CustomColors", r.CustomColors.data(), int(r.CustomColors.size()));
  v.int16("Count", r.Count);

  v.beginList("DegitInfo", int(r.DegitInfo.size()));
  for (int i = 0; i < int(r.DegitInfo.size()); ++i) {
    DegitInfoEntry &e = r.DegitInfo[size_t(i)];
    v.beginItem(i);
    v.int16("Shift", e.Shift);
    v.int16("ZeroMode", e.ZeroMode);
    v.int16("FillZero", e.FillZero);
    v.endItem();
  }
  v.endList();
}

} // namespace soratobi
