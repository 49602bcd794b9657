/*
 * Carries option values between the model and the file's records by running the field table
 * through a FieldBinder, whose direction decides which side is written. save and asStored go
 * through the whole table, while loadFields stops at the first refused field. The custom colours
 * and cell formats are outside the table and are copied by hand.
 */
#include "settings/SettingsFields.h"

namespace soratobi {

namespace SettingsFields {

void save(const Options &options, SettingsRecords &records) {
  Options source = options; // the binder takes the model by reference
  FieldBinder saver(FieldBinder::Direction::Save);
  for (const SettingsField &field : settingsFields)
    field.bind(saver, records, source);
  records.CustomColors = options.customColors;
  for (size_t i = 0; i < records.DegitInfo.size(); ++i) {
    const Options::CellFormat &cell = options.board.cells[i];
    records.DegitInfo[i] = {int16_t(cell.shift), int16_t(cell.zeroMode), int16_t(cell.fillZero)};
  }
}

void loadCells(const SettingsRecords &records, Options &options) {
  options.customColors = records.CustomColors;
  for (size_t i = 0; i < records.DegitInfo.size(); ++i) {
    const DegitInfoEntry &entry = records.DegitInfo[i];
    options.board.cells[i] = {entry.Shift, entry.ZeroMode, entry.FillZero};
  }
}

// The custom colours and cell formats come from options, not from records, since only the table's
// fields are bound here.
Options asStored(const SettingsRecords &records, const Options &options) {
  Options stored = options;
  SettingsRecords source = records; // the binder takes the records by reference
  FieldBinder reader(FieldBinder::Direction::LoadUnchecked);
  for (const SettingsField &field : settingsFields)
    field.bind(reader, source, stored);
  return stored;
}

std::optional<SettingsError> load(const SettingsRecords &records, Options &options,
                                  const std::function<void(SettingsRecord)> &recordDone) {
  loadCells(records, options);
  return loadFields(records, options, recordDone);
}

std::optional<SettingsError> loadFields(const SettingsRecords &records, Options &options,
                                        const std::function<void(SettingsRecord)> &recordDone) {
  SettingsRecords source = records; // the binder takes the records by reference
  FieldBinder loader(FieldBinder::Direction::Load);
  for (size_t i = 0; i < settingsFields.size(); ++i) {
    const SettingsField &field = settingsFields[i];
    field.bind(loader, source, options);
    if (loader.failed())
      return loader.error();
    // A record is finished when the next field belongs to another one or the table ends, so the
    // fields of a record must stand together in the table. A refused field returns before this
    // point, so its record is not reported.
    const bool lastOfRecord =
        i + 1 == settingsFields.size() || settingsFields[i + 1].record != field.record;
    if (lastOfRecord && recordDone)
      recordDone(field.record);
  }
  return std::nullopt;
}

} // namespace SettingsFields

} // namespace soratobi
