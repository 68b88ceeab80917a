// The sound control the preview fade talks to.
#ifndef GAMEHELPER_MEDIA_PREVIEW_SOUND_H
#define GAMEHELPER_MEDIA_PREVIEW_SOUND_H

#include "gamehelper-preview.h"

const PreviewSoundOps &GetPreviewSoundOps();

#endif
