// The game's own font files under "/data/graphics/font/", installed into
// this process at start-up for every font set and the system print.
#ifndef UI_FONT_SYSTEM_H
#define UI_FONT_SYSTEM_H

constexpr int kInstalledFontCount = 9;

// Removes what an earlier call installed, then installs the nine files in
// order; false at the first file that cannot be read or holds no face,
// with the files before it kept installed.
bool InstallFontFile();
// Once at application start-up: the files, and the 2D engine's bitmap
// font drawing with them. A second call does nothing until TermFontSystem.
void InitFontSystem();
// Removes the installed fonts and the bitmap font's faces.
void TermFontSystem();

#endif
