// The result codes of the media library beyond those of the graphics
// layer: its operations answer HRESULTs like the device does.
#ifndef MEDIA_RESULT_H
#define MEDIA_RESULT_H

#include "d3d9lite/d3d9.h"

#ifndef E_UNEXPECTED
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE ((HRESULT)0x80004002)
#endif
// A wait that ran out of time.
#define MEDIA_E_TIMEOUT ((HRESULT)0x80070102)

#endif
