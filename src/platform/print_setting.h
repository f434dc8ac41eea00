#pragma once
// Print settings, section "PrinterSetting" of the settings store, read by
// number each time a report or report drawing needs them.
//
//  0 "PaperSize"           "A4"  "A4" or "B5"
//  1 "ImageColor"          "0"   1: report drawing in colour
//  2 "ValuePrintWithPrint" "1"   1: report drawing carries its values
//  3-6 "Margin_Left", "Margin_Right", "Margin_Top", "Margin_Bottom"  "15" mm
//  7 "AspectRatio"         "1"   page height factor; read only
//  8 "PageRowCount"        "73"  rows per page, 60 to 80

#include <QString>

class SettingsStore;

enum PrintSettingNo : int {
  PrintPaperSize = 0,
  PrintImageColor = 1,
  PrintValueWithPrint = 2,
  PrintMarginLeft = 3,
  PrintMarginRight = 4,
  PrintMarginTop = 5,
  PrintMarginBottom = 6,
  PrintAspectRatio = 7,
  PrintPageRowCount = 8,
};

inline constexpr const char* kPrintSettingSection = "PrinterSetting";
inline constexpr int kPageRowCountMin = 60;
inline constexpr int kPageRowCountMax = 80;
inline constexpr int kPageRowCountDefault = 73;

// The stored text of setting `number`, or its default when missing. A row
// count that is not a whole number from 60 to 80 reads as "73", since every
// page would otherwise be laid out with no rows. Any other number shows
// "Err:開発エラー" and gives an empty text.
QString ReadPrintSetting(const SettingsStore& store, int number);

// Stores value under setting `number`; 0 to 6 and 8 are accepted. Any other
// number, 7 included, shows "Err:開発エラー" and stores nothing.
void SavePrintSetting(SettingsStore& store, int number, const QString& value);
