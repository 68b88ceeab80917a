// The one font set that draws music titles and artists, preloaded once
// with every glyph of the music database in the three sizes the lists use,
// so that scrolling never renders a glyph.
#ifndef GAMEHELPER_MUSIC_FONT_H
#define GAMEHELPER_MUSIC_FONT_H

#include "ui-fontset.h"

namespace MusicFontUtility {
// Nothing once preloaded; else the set anew, its faces, and every music's
// texts parsed through it.
void PreloadAllCharacters();
// The same in shares of a frame: the first call makes the set, each later
// one parses one music's texts at one size, in the order above. True once
// preloaded.
bool PreloadCharactersStep();
}  // namespace MusicFontUtility

// Clears the preloaded mark and releases the set.
void ReleaseMusicFontSet();
// The handle lives for the process (its set holds a device texture, so
// nothing releases it at exit).
FontSetHandle *GetMusicFontSet();

#endif
