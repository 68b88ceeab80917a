// The font set of the appeal cards' balloons, laid out once per process
// with every message of every card, so that turning a page of the card
// grid renders no glyph.
#ifndef GAMEHELPER_APPEAL_MESSAGE_FONT_H
#define GAMEHELPER_APPEAL_MESSAGE_FONT_H

#include "ui-fontset.h"

// The prefix the balloons draw their messages with, and the layout is made
// in, so that both need the same chips.
constexpr const char *kAppealMessagePrefix = "[ds:0][dsc:373737][sz:16][p:-1][c:0]";

// The set, made and filled with the cards' messages on the first call;
// every call logs how full it is.
FontSetHandle *GetAcmFont();
// Releases the set; the next GetAcmFont lays the messages out again. The
// set holds a device texture, so the shell releases it before the device.
void ReleaseAcmFont();

#endif
