// The screen the pictures are measured against. There is no screen here: its logical pixels per
// inch are a process-wide setting, 96 until changed.
#pragma once

namespace zortf {

inline constexpr int kDefaultPixelsPerInch = 96;

int ScreenPixelsPerInch();
// Raises Exception for a value outside 1 to 9600.
void SetScreenPixelsPerInch(int ppi);

}  // namespace zortf
