/*
 * Two constant tables, one for the board and one for the panel, hold drawing data in a shared row
 * type, and nothing here runs. A row carries all that is needed to draw its string, so it depends
 * neither on its neighbours nor on its place in the table. Boxes are relative to the row's own
 * window, so a row means little without knowing which table it came from. The values are fixed
 * copies of the windows' layout, not read from them: a caption, font or box changed there must be
 * changed here too.
 */
#pragma once

// The texts the program's two windows show when they first appear, as the
// start-up yardstick (startup_captions) draws them: the string, the face
// and pixel size it is drawn in, and its box in the window. printed rows
// are drawn into the board's picture rather than shown by a widget.
// tests/app/tst_StartupCaptions compares the rows with the windows.

#include <cstddef>

namespace soratobi::StartupCaptions {

// Rows fill this aggregate by position, so the order of the fields is part of the tables' format.
// Exchanging two of the int fields would still compile and quietly misplace the captions. The type
// has to stay usable in constant expressions, which is why it holds plain pointers and numbers and
// no QString.
struct Caption {
  // Points to a string literal, which lives as long as the program, so nobody frees it. It must be
  // decoded as UTF-8: the byte length is not the number of characters (１０ is two characters in six
  // bytes).
  const char *text; // UTF-8
  // Either a named face or the generic "Sans Serif", which font matching resolves to a face on the
  // machine, so those rows can look different from one system to another.
  const char *family;
  // Pixels, not points, so that the screen's resolution does not alter the size and it can be
  // compared directly with w and h.
  int pixelSize;
  bool bold;
  // Left, top, width and height in pixels. The box is where the caption belongs, not the measured
  // extent of its glyphs.
  int x, y, w, h;
  bool printed;
};

// The length follows from the rows: 40 labels, then 24 printed ones. Label positions are listed
// because they are not on an even grid: columns lie 58 to 60 pixels apart, １ starts at x 110 while
// １１ starts at 109, and ２ sits one pixel higher than its row. Vertical text has one character per
// row, so the note at x 7 is 19 rows stepping 10 pixels from y 12 to 192, with upright forms of
// the brackets. Text is no unique key: 運 and 賃 occur at both 15 and 9 pixels.
inline constexpr Caption board[] = {
    // The forty ticket-number labels.
    {"１", "Noto Sans CJK JP", 16, true, 110, 15, 52, 16, false},
    {"２", "Noto Sans CJK JP", 16, true, 168, 14, 52, 16, false},
    {"３", "Noto Sans CJK JP", 16, true, 227, 15, 52, 16, false},
    {"４", "Noto Sans CJK JP", 16, true, 287, 15, 52, 16, false},
    {"５", "Noto Sans CJK JP", 16, true, 346, 15, 52, 16, false},
    {"６", "Noto Sans CJK JP", 16, true, 405, 15, 52, 16, false},
    {"７", "Noto Sans CJK JP", 16, true, 464, 15, 52, 16, false},
    {"８", "Noto Sans CJK JP", 16, true, 523, 15, 52, 16, false},
    {"９", "Noto Sans CJK JP", 16, true, 583, 15, 52, 16, false},
    {"１０", "Noto Sans CJK JP", 16, true, 642, 15, 52, 16, false},
    {"１１", "Noto Sans CJK JP", 16, true, 109, 64, 52, 16, false},
    {"１２", "Noto Sans CJK JP", 16, true, 168, 64, 52, 16, false},
    {"１３", "Noto Sans CJK JP", 16, true, 227, 64, 52, 16, false},
    {"１４", "Noto Sans CJK JP", 16, true, 287, 64, 52, 16, false},
    {"１５", "Noto Sans CJK JP", 16, true, 346, 64, 52, 16, false},
    {"１６", "Noto Sans CJK JP", 16, true, 405, 64, 52, 16, false},
    {"１７", "Noto Sans CJK JP", 16, true, 464, 64, 52, 16, false},
    {"１８", "Noto Sans CJK JP", 16, true, 523, 64, 52, 16, false},
    {"１９", "Noto Sans CJK JP", 16, true, 583, 64, 52, 16, false},
    {"２０", "Noto Sans CJK JP", 16, true, 642, 64, 52, 16, false},
    {"２１", "Noto Sans CJK JP", 16, true, 109, 115, 52, 16, false},
    {"２２", "Noto Sans CJK JP", 16, true, 168, 115, 52, 16, false},
    {"２３", "Noto Sans CJK JP", 16, true, 227, 115, 52, 16, false},
    {"２４", "Noto Sans CJK JP", 16, true, 287, 115, 52, 16, false},
    {"２５", "Noto Sans CJK JP", 16, true, 346, 115, 52, 16, false},
    {"２６", "Noto Sans CJK JP", 16, true, 405, 115, 52, 16, false},
    {"２７", "Noto Sans CJK JP", 16, true, 464, 115, 52, 16, false},
    {"２８", "Noto Sans CJK JP", 16, true, 523, 115, 52, 16, false},
    {"２９", "Noto Sans CJK JP", 16, true, 583, 115, 52, 16, false},
    {"３０", "Noto Sans CJK JP", 16, true, 642, 115, 52, 16, false},
    {"３１", "Noto Sans CJK JP", 16, true, 109, 166, 52, 16, false},
    {"３２", "Noto Sans CJK JP", 16, true, 168, 166, 52, 16, false},
    {"３３", "Noto Sans CJK JP", 16, true, 227, 166, 52, 16, false},
    {"３４", "Noto Sans CJK JP", 16, true, 287, 166, 52, 16, false},
    {"３５", "Noto Sans CJK JP", 16, true, 346, 166, 52, 16, false},
    {"３６", "Noto Sans CJK JP", 16, true, 405, 166, 52, 16, false},
    {"３７", "Noto Sans CJK JP", 16, true, 464, 166, 52, 16, false},
    {"３８", "Noto Sans CJK JP", 16, true, 523, 166, 52, 16, false},
    {"３９", "Noto Sans CJK JP", 16, true, 583, 166, 52, 16, false},
    {"４０", "Noto Sans CJK JP", 16, true, 642, 166, 52, 16, false},
    // Printed on the board.
    {"整理券", "Noto Sans CJK JP", 10, false, 73, 14, 31, 14, true},
    {"運", "Noto Sans CJK JP", 15, true, 70, 35, 36, 18, true},
    {"賃", "Noto Sans CJK JP", 15, true, 70, 53, 36, 18, true},
    {"ま", "Noto Sans CJK JP", 15, true, 70, 172, 36, 18, true},
    {"で", "Noto Sans CJK JP", 15, true, 70, 190, 36, 18, true},
    {"小", "Noto Sans CJK JP", 9, false, 7, 12, 20, 10, true},
    {"児", "Noto Sans CJK JP", 9, false, 7, 22, 20, 10, true},
    {"運", "Noto Sans CJK JP", 9, false, 7, 32, 20, 10, true},
    {"賃", "Noto Sans CJK JP", 9, false, 7, 42, 20, 10, true},
    {"は", "Noto Sans CJK JP", 9, false, 7, 52, 20, 10, true},
    {"大", "Noto Sans CJK JP", 9, false, 7, 62, 20, 10, true},
    {"人", "Noto Sans CJK JP", 9, false, 7, 72, 20, 10, true},
    {"の", "Noto Sans CJK JP", 9, false, 7, 82, 20, 10, true},
    {"半", "Noto Sans CJK JP", 9, false, 7, 92, 20, 10, true},
    {"額", "Noto Sans CJK JP", 9, false, 7, 102, 20, 10, true},
    {"︵", "Noto Sans CJK JP", 9, false, 7, 112, 20, 10, true},
    {"十", "Noto Sans CJK JP", 9, false, 7, 122, 20, 10, true},
    {"円", "Noto Sans CJK JP", 9, false, 7, 132, 20, 10, true},
    {"未", "Noto Sans CJK JP", 9, false, 7, 142, 20, 10, true},
    {"満", "Noto Sans CJK JP", 9, false, 7, 152, 20, 10, true},
    {"切", "Noto Sans CJK JP", 9, false, 7, 162, 20, 10, true},
    {"上", "Noto Sans CJK JP", 9, false, 7, 172, 20, 10, true},
    {"げ", "Noto Sans CJK JP", 9, false, 7, 182, 20, 10, true},
    {"︶", "Noto Sans CJK JP", 9, false, 7, 192, 20, 10, true},
};

inline constexpr Caption panel[] = {
    {"表示消去", "Noto Sans CJK JP", 12, false, 142, 5, 85, 25, false},
    {"データ戻し", "Noto Sans CJK JP", 12, false, 138, 33, 43, 50, false},
    {"データ送り", "Noto Sans CJK JP", 12, false, 182, 33, 46, 50, false},
    {"設定...", "Noto Sans CJK JP", 12, false, 230, 150, 56, 20, false},
    {"ﾊﾞｰｼﾞｮﾝ", "Noto Sans CJK JP", 12, false, 286, 150, 58, 20, false},
    {"音合使用可", "Sans Serif", 12, false, 139, 85, 62, 19, false},
    {"戻し", "Noto Sans CJK JP", 12, false, 143, 102, 38, 30, false},
    {"送り", "Noto Sans CJK JP", 12, false, 183, 102, 38, 30, false},
    {"■", "Sans Serif", 12, false, 143, 136, 38, 26, false},
    {"調整", "Noto Sans CJK JP", 12, false, 183, 136, 38, 26, false},
    {"バックライト", "Sans Serif", 12, false, 231, 5, 73, 19, false},
    {"OFF", "Sans Serif", 12, false, 236, 26, 34, 22, false},
    {"ON1", "Sans Serif", 12, false, 272, 26, 34, 22, false},
    {"ON2", "Sans Serif", 12, false, 307, 26, 34, 22, false},
    {"ｽｸﾛｰﾙ速度", "Noto Sans CJK JP", 12, false, 234, 62, 64, 14, false},
    {"ｽｸﾛｰﾙ間隔", "Noto Sans CJK JP", 12, false, 234, 95, 64, 14, false},
    {"1", "Sans Serif", 12, false, 300, 61, 38, 16, false},
    {"0", "Sans Serif", 12, false, 300, 93, 38, 16, false},
    {"深夜料金", "Noto Sans CJK JP", 12, false, 237, 127, 101, 18, false},
    {">>", "Sans Serif", 12, false, 329, 3, 22, 20, false},
    {"系統設定", "Noto Sans CJK JP", 12, false, 8, 4, 120, 16, false},
    {"系　統", "Noto Sans CJK JP", 12, false, 8, 22, 120, 14, false},
    {"区間", "Noto Sans CJK JP", 12, false, 8, 74, 120, 14, false},
    {"リセット", "Noto Sans CJK JP", 12, false, 8, 128, 121, 34, false},
};

} // namespace soratobi::StartupCaptions
