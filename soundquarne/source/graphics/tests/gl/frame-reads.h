// Reading frames of a GL device that draws only the frames asked for
// (FrameDrawing::Asked): the software rasteriser would spend most of a
// picture test on the frames that only advance its animations.
#ifndef TL2D_TESTS_GL_FRAME_READS_H
#define TL2D_TESTS_GL_FRAME_READS_H

#include <gtest/gtest.h>

#include <string>

#include "d3d9lite/host_device.h"

namespace tl2d_test {

// Whether the last of the frames a loop renders is read.
enum class LastFrame { Unread, Read };

// The frame about to begin is read: the device draws it whole, until the
// Present that ends it. Asked before the frame's first clear or draw.
inline void ReadNextFrame(IDirect3DDevice9 *device) { EXPECT_EQ(d3d9lite::DrawFrame(device), D3D_OK); }

// Asked at the start of frame `frame` of `frames`: the last one, when read.
inline void AskForRead(IDirect3DDevice9 *device, int frame, int frames, LastFrame last) {
  if (last == LastFrame::Read && frame + 1 == frames) ReadNextFrame(device);
}

// For the device's trace: a target read while its drawing was left out
// shows a wrong picture.
inline void ExpectNothingLeftOut(const std::string &line) {
  if (line.rfind("Drawing left out", 0) == 0) ADD_FAILURE() << line;
}

}  // namespace tl2d_test

#endif
