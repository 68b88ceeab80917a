// Recording host: a render parameter block whose every callback writes one
// stable line to a trace, serving bitmaps, shapes and animation data by
// name. Optionally it takes over the command buffer's flush and traces the
// records it is handed instead of replaying them.
#ifndef IXA_RECORDING_HOST_H
#define IXA_RECORDING_HOST_H

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ixa-render.h"
#include "ixa-test-host.h"

struct IxaHostBitmap {
  uint32_t id;
  uint16_t width, height;
};

struct IxaHostShape {
  int32_t id;
  float rect[4];  // xmin, xmax, ymin, ymax
};

class IxaRecordingHost {
 public:
  // Becomes the host the callbacks write to; heap callbacks come from the
  // test host.
  explicit IxaRecordingHost(IxaHost &heap);
  ~IxaRecordingHost();

  // The block with all 34 callbacks; `leave_out` slots stay null.
  const ixa_render_params *block(const std::vector<int> &leave_out = {});
  // Traces each flushed buffer ("flush used=N kind/size@offset ...") and
  // empties it without replaying.
  void take_flush();

  std::vector<std::string> trace;
  std::map<std::string, IxaHostBitmap> bitmaps;
  std::map<std::string, IxaHostShape> shapes;
  std::map<std::string, std::vector<uint8_t>> data;
  int32_t screen[4] = {0, 0, 1280, 720};
  float near_far[2] = {1.0f, 1000.0f};
  int32_t sound_calling = 0;  // what sound_check_calling answers
  // Called with the path of every get_property (after its trace line).
  std::function<void(const std::string &)> property_request;
  // The functions call_function answers (its allow-list): each is handed
  // the call node and answers whether it ran. Other names are refused.
  std::map<std::string, std::function<bool(void *call)>> functions;
  bool trace_paths = false;   // kind 11 primitives carry a path record to trace
  bool trace_triangles = false;  // kind 4 primitives list their vertices
  bool trace_masks = false;      // kind 5 mask outlines list their points
  // Font keys get ids 1, 2, ... in the order first asked; keys beginning
  // with a refused prefix are unknown. Missing codes have no glyph.
  std::map<std::string, int32_t> font_ids;
  std::vector<std::string> refused_font_keys;
  std::set<uint32_t> missing_codes;
  // Codes answered as outline glyphs: no texture, this vector record.
  std::map<uint32_t, const void *> outline_codes;

  static IxaRecordingHost *current;
  void line(const char *format, ...) __attribute__((format(printf, 2, 3)));

 private:
  IxaHost &heap_;
  ixa_render_params block_ = {};
};

#endif
