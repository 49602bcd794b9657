#pragma once

#include <QStringList>

#include <cstdint>

namespace soratobi {

// What a ticket plug-in can print, as ZK4_GetPlgInfo hands it to the options
// dialog: fourteen 32-bit fields, zeroed by the caller before the call.
struct PlgInfo {
  int32_t FormatVersion = 0; // field 0: the plug-in file's format version
  int32_t PrevWidth = 0;     // ticket image width, pixels
  int32_t PrevHeight = 0;    // ticket image height, pixels
  int32_t CanDate = 0;       // 1: prints the date
  int32_t CanTime = 0;       // 1: prints the time
  int32_t CanRouteNo = 0;    // 1: prints the route number
  int32_t CanStopName = 0;   // 1: prints the stop name
  int32_t CanBarcode = 0;    // 1: prints a barcode
  int32_t BarcodeCount = 0;  // number of barcodes
  int32_t RouteMax = 0;      // highest route number that can be set
  int32_t BarcodeScheme = 0; // 1: serial numbering; otherwise route number + direction flag
  int32_t StopFrom = 0;      // first stop number recognised
  int32_t StopTo = 0;        // last stop number recognised
  int32_t CorpSwitch = 0;    // > 0: the plug-in offers company names

  // The capability lines of the options page's property list: six lines,
  // or ten when the plug-in prints barcodes.
  QStringList propertyLines() const;
};

} // namespace soratobi
