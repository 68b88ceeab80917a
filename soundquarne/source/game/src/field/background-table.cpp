// The play screen's background table: for each of the 82 backgrounds the
// backdrop's texture set, mesh, tilt and scroll factor, and the HUD frame's
// package, layer text, colours and form. Built once, kept for the process.
#include <cstdio>

#include "play-field.h"

namespace {

// Turns a compact constant table into the rows the play screen reads, and keeps the clear colour
// beside it. The first call of LoadPlayBackgroundTables expands each source row once: set numbers
// become texture paths, mesh kinds become vertex counts, byte colours become floats and layer
// kinds become texts. Later calls return the same rows, indexed by background id.
// CheckBackgroundIndex brings an id into range first. The clear colour is separate state, stored
// and passed on to a hook if one is set.
enum LayerKind { kLayerNone, kLayerName, kLayerList };

// One background in short form. The rows are filled by position, so a field that is added or moved
// here must be added or moved in the same place in each row of kRows.
struct RowSource {
  int32_t set;  // 0: no backdrop
  BackdropMesh mesh;
  float rotationX, factor;
  int32_t package;
  LayerKind layer;
  uint8_t colour[3];
  int32_t variant;
  uint8_t style;
};

// The position of a row is its background id, so inserting or removing one shifts the ids after
// it. Rows may share a set and package and differ in the factor alone, as 1 and 5 do. A set does
// not fix the package: set 8 goes with 88 in rows 17 to 19 and with 111 in rows 35 to 37. Too few
// rows would still compile, leaving zeroed rows at the end.
const RowSource kRows[kBackgroundRows] = {
    {0, kMeshNone, 0.0f, 0.0f, 19, kLayerNone, {0,0,0}, 0, 0},  // 0
    {1, kMeshDome, 0.0f, 1.0f, 20, kLayerNone, {0,0,0}, 0, 0},  // 1
    {2, kMeshFlatA, -0.07f, 2.0f, 21, kLayerNone, {0,20,23}, 0, 0},  // 2
    {3, kMeshFlatA, -0.07f, 1.0f, 22, kLayerNone, {0,0,0}, 0, 0},  // 3
    {4, kMeshFlatA, -0.06f, 2.0f, 23, kLayerNone, {191,151,116}, 0, 0},  // 4
    {1, kMeshDome, 0.0f, 2.0f, 20, kLayerNone, {0,0,0}, 0, 0},  // 5
    {2, kMeshFlatA, -0.07f, 3.0f, 21, kLayerNone, {0,20,23}, 0, 0},  // 6
    {3, kMeshFlatA, -0.07f, 2.0f, 22, kLayerNone, {0,0,0}, 0, 0},  // 7
    {4, kMeshFlatA, -0.06f, 3.0f, 23, kLayerNone, {191,151,116}, 0, 0},  // 8
    {5, kMeshDome, 0.0f, 1.0f, 24, kLayerNone, {0,0,0}, 0, 0},  // 9
    {5, kMeshDome, 0.0f, 2.0f, 24, kLayerNone, {0,0,0}, 0, 0},  // 10
    {6, kMeshFlatA, -0.06f, 1.0f, 84, kLayerName, {0,2,19}, 0, 0},  // 11
    {6, kMeshFlatA, -0.06f, 2.0f, 84, kLayerName, {0,2,19}, 0, 0},  // 12
    {6, kMeshFlatA, -0.06f, 3.0f, 84, kLayerName, {0,2,19}, 0, 0},  // 13
    {7, kMeshFlatA, -0.06f, 1.0f, 86, kLayerNone, {0,2,19}, 0, 0},  // 14
    {7, kMeshFlatA, -0.06f, 2.0f, 86, kLayerNone, {0,2,19}, 0, 0},  // 15
    {7, kMeshFlatA, -0.06f, 3.0f, 86, kLayerNone, {0,2,19}, 0, 0},  // 16
    {8, kMeshFlatA, -0.06f, 1.0f, 88, kLayerNone, {0,2,19}, 0, 0},  // 17
    {8, kMeshFlatA, -0.06f, 2.0f, 88, kLayerNone, {0,2,19}, 0, 0},  // 18
    {8, kMeshFlatA, -0.06f, 3.0f, 88, kLayerNone, {0,2,19}, 0, 0},  // 19
    {9, kMeshDome, 0.0f, 1.0f, 92, kLayerNone, {0,0,0}, 0, 0},  // 20
    {9, kMeshDome, 0.0f, 2.0f, 92, kLayerNone, {0,0,0}, 0, 0},  // 21
    {9, kMeshDome, 0.0f, 3.0f, 92, kLayerNone, {0,0,0}, 0, 0},  // 22
    {10, kMeshFlatA, -0.06f, 1.0f, 93, kLayerNone, {0,2,19}, 0, 0},  // 23
    {10, kMeshFlatA, -0.06f, 2.0f, 93, kLayerNone, {0,2,19}, 0, 0},  // 24
    {10, kMeshFlatA, -0.06f, 3.0f, 93, kLayerNone, {0,2,19}, 0, 0},  // 25
    {11, kMeshDome, 0.0f, 1.0f, 95, kLayerNone, {0,0,0}, 0, 0},  // 26
    {11, kMeshDome, 0.0f, 2.0f, 95, kLayerNone, {0,0,0}, 0, 0},  // 27
    {11, kMeshDome, 0.0f, 3.0f, 95, kLayerNone, {0,0,0}, 0, 0},  // 28
    {12, kMeshDome, 0.0f, 1.0f, 105, kLayerNone, {0,0,0}, 0, 0},  // 29
    {12, kMeshDome, 0.0f, 2.0f, 105, kLayerNone, {0,0,0}, 0, 0},  // 30
    {12, kMeshDome, 0.0f, 3.0f, 105, kLayerNone, {0,0,0}, 0, 0},  // 31
    {12, kMeshDome, 0.0f, 1.0f, 110, kLayerName, {0,0,0}, 0, 1},  // 32
    {12, kMeshDome, 0.0f, 2.0f, 110, kLayerName, {0,0,0}, 0, 1},  // 33
    {12, kMeshDome, 0.0f, 3.0f, 110, kLayerName, {0,0,0}, 0, 1},  // 34
    {8, kMeshFlatA, 0.0f, 1.0f, 111, kLayerNone, {0,0,0}, 0, 0},  // 35
    {8, kMeshFlatA, 0.0f, 2.0f, 111, kLayerNone, {0,0,0}, 0, 0},  // 36
    {8, kMeshFlatA, 0.0f, 3.0f, 111, kLayerNone, {0,0,0}, 0, 0},  // 37
    {0, kMeshNone, 0.0f, 0.0f, 122, kLayerNone, {0,0,0}, 0, 0},  // 38
    {0, kMeshNone, 0.0f, 0.0f, 127, kLayerNone, {0,0,0}, 0, 0},  // 39
    {0, kMeshNone, 0.0f, 0.0f, 133, kLayerName, {0,0,0}, 0, 1},  // 40
    {0, kMeshNone, 0.0f, 0.0f, 134, kLayerNone, {0,0,0}, 0, 0},  // 41
    {0, kMeshNone, 0.0f, 0.0f, 135, kLayerNone, {0,0,0}, 0, 1},  // 42
    {0, kMeshNone, 0.0f, 0.0f, 140, kLayerList, {0,0,0}, 0, 1},  // 43
    {0, kMeshNone, 0.0f, 0.0f, 141, kLayerName, {0,0,0}, 0, 1},  // 44
    {0, kMeshNone, 0.0f, 0.0f, 144, kLayerNone, {0,0,0}, 0, 1},  // 45
    {0, kMeshNone, 0.0f, 0.0f, 145, kLayerName, {0,0,0}, 0, 1},  // 46
    {0, kMeshNone, 0.0f, 0.0f, 147, kLayerList, {0,0,0}, 2, 1},  // 47
    {0, kMeshNone, 0.0f, 0.0f, 159, kLayerName, {0,0,0}, 0, 1},  // 48
    {0, kMeshNone, 0.0f, 0.0f, 160, kLayerNone, {0,0,0}, 0, 1},  // 49
    {0, kMeshNone, 0.0f, 0.0f, 162, kLayerName, {0,0,0}, 0, 0},  // 50
    {0, kMeshNone, 0.0f, 0.0f, 163, kLayerName, {0,0,0}, 1, 0},  // 51
    {13, kMeshFlatA, -0.07f, 1.0f, 177, kLayerName, {0,0,0}, 1, 0},  // 52
    {0, kMeshNone, 0.0f, 0.0f, 179, kLayerList, {0,24,59}, 0, 1},  // 53
    {0, kMeshNone, 0.0f, 0.0f, 180, kLayerList, {0,0,0}, 0, 1},  // 54
    {14, kMeshFlatB, -0.06f, 1.0f, 184, kLayerNone, {0,0,0}, 0, 0},  // 55
    {14, kMeshFlatB, -0.06f, 2.0f, 184, kLayerNone, {0,0,0}, 0, 0},  // 56
    {15, kMeshTunnel, 0.0f, 1.0f, 184, kLayerNone, {0,0,0}, 0, 0},  // 57
    {15, kMeshTunnel, 0.0f, 2.0f, 184, kLayerNone, {0,0,0}, 0, 0},  // 58
    {16, kMeshDome, 0.0f, 1.0f, 185, kLayerName, {0,0,0}, 0, 0},  // 59
    {16, kMeshDome, 0.0f, 2.0f, 185, kLayerName, {0,0,0}, 0, 0},  // 60
    {0, kMeshNone, 0.0f, 0.0f, 186, kLayerNone, {0,0,0}, 0, 0},  // 61
    {0, kMeshNone, 0.0f, 0.0f, 187, kLayerNone, {0,0,0}, 0, 0},  // 62
    {17, kMeshFlatB, -0.06f, 1.0f, 188, kLayerNone, {0,0,0}, 0, 0},  // 63
    {0, kMeshNone, 0.0f, 0.0f, 189, kLayerNone, {0,0,0}, 0, 0},  // 64
    {0, kMeshNone, 0.0f, 0.0f, 208, kLayerList, {0,0,0}, 0, 1},  // 65
    {0, kMeshNone, 0.0f, 0.0f, 209, kLayerList, {0,0,0}, 0, 1},  // 66
    {0, kMeshNone, 0.0f, 0.0f, 210, kLayerList, {0,0,0}, 0, 1},  // 67
    {0, kMeshNone, 0.0f, 0.0f, 211, kLayerList, {0,0,0}, 0, 1},  // 68
    {0, kMeshNone, 0.0f, 0.0f, 214, kLayerList, {0,0,0}, 2, 1},  // 69
    {0, kMeshNone, 0.0f, 0.0f, 215, kLayerNone, {0,0,0}, 0, 1},  // 70
    {0, kMeshNone, 0.0f, 0.0f, 216, kLayerList, {0,0,0}, 0, 1},  // 71
    {0, kMeshNone, 0.0f, 0.0f, 217, kLayerList, {0,0,0}, 2, 1},  // 72
    {0, kMeshNone, 0.0f, 0.0f, 220, kLayerList, {0,0,0}, 0, 1},  // 73
    {0, kMeshNone, 0.0f, 0.0f, 221, kLayerList, {0,0,0}, 0, 1},  // 74
    {0, kMeshNone, 0.0f, 0.0f, 225, kLayerNone, {0,0,0}, 0, 1},  // 75
    {0, kMeshNone, 0.0f, 0.0f, 224, kLayerNone, {0,0,0}, 0, 1},  // 76
    {0, kMeshNone, 0.0f, 0.0f, 252, kLayerList, {0,0,0}, 0, 1},  // 77
    {0, kMeshNone, 0.0f, 0.0f, 253, kLayerList, {0,0,0}, 0, 1},  // 78
    {0, kMeshNone, 0.0f, 0.0f, 260, kLayerList, {0,0,0}, 0, 1},  // 79
    {0, kMeshNone, 0.0f, 0.0f, 267, kLayerList, {0,0,0}, 0, 1},  // 80
    {0, kMeshNone, 0.0f, 0.0f, 268, kLayerList, {0,0,0}, 0, 1},  // 81
};

// The one set whose files carry a name in place of a number.
constexpr int32_t kNamedSet = 8;
// The layer texts of the frames with named layers: one layer, or a list
// with the top layer drawn in front.
constexpr const char *kLayerNameText = "frame_bg";
constexpr const char *kLayerListText = "frame_bg,frame_top:2";

// The count must agree with the vertex data of the mesh. A background without a mesh takes the
// default and gets 0.
uint32_t MeshVertexCount(BackdropMesh mesh) {
  switch (mesh) {
    case kMeshDome:
    case kMeshTunnel: return 36;
    case kMeshFlatA:
    case kMeshFlatB: return 20;
    default: return 0;
  }
}

// Returns either a literal or the caller's buffer, so the result must be used while that buffer
// lives. Set 3 gives "set03"; for set 8 the buffer is left unwritten.
const char *SetName(int32_t set, char *buffer, size_t size) {
  if (set == kNamedSet) return "vqt01";
  std::snprintf(buffer, size, "set%02d", (int)set);
  return buffer;
}

struct Table {
  // Clears the rows before the constructor body runs, so a row without a backdrop keeps empty
  // paths.
  BackgroundRow rows[kBackgroundRows] = {};
  Table() {
    for (int32_t i = 0; i < kBackgroundRows; i++) {
      const RowSource &s = kRows[i];
      BackgroundRow &r = rows[i];
      // Set 0 means no picture to load, so no path is made. Set 3 gives
      // data/graphics/game_tex/tex_set03_no.png for the normal picture and the same name ending in
      // _cl for the clear one. The name buffer ends with this block, but both paths have been
      // copied into the row by then.
      if (s.set > 0) {
        char name[16];
        const char *set = SetName(s.set, name, sizeof name);
        std::snprintf(r.normalPath, sizeof r.normalPath, "data/graphics/game_tex/tex_%s_no.png", set);
        std::snprintf(r.clearPath, sizeof r.clearPath, "data/graphics/game_tex/tex_%s_cl.png", set);
      }
      r.mesh = s.mesh;
      r.vertexCount = MeshVertexCount(s.mesh);
      r.rotationX = s.rotationX;
      r.factor = s.factor;
      r.package = s.package;
      // The row holds a pointer to a literal, which lasts for the whole process and must not be
      // freed; null means the frame has no named layers.
      r.layerText = s.layer == kLayerName ? kLayerNameText : s.layer == kLayerList ? kLayerListText : nullptr;
      r.secondPackage = kBackgroundSecondPackage;
      // Each colour slot of the row gets the same colour, scaled from 0..255 to 0..1 and made
      // opaque. {191,151,116} becomes about 0.749, 0.592 and 0.455.
      for (auto &c : r.colours) {
        c[0] = s.colour[0] / 255.0f, c[1] = s.colour[1] / 255.0f, c[2] = s.colour[2] / 255.0f;
        c[3] = 1.0f;
      }
      r.variant = s.variant;
      r.style = s.style;
    }
  }
};

}  // namespace

namespace {

void (*gClearColorHook)(D3DCOLOR) = nullptr;
D3DCOLOR gClearColor = D3DCOLOR_ARGB(255, 0, 0, 0);

}  // namespace

// Null takes the hook away. Setting one does not call it, so it first hears of a colour at the
// next SetPlayClearColor.
void SetPlayClearColorHook(void (*hook)(D3DCOLOR)) { gClearColorHook = hook; }

// Stores the colour before calling the hook, so a hook that reads GetPlayClearColor gets the new
// value. The hook is called even when the colour has not changed.
void SetPlayClearColor(D3DCOLOR color) {
  gClearColor = color;
  if (gClearColorHook) gClearColorHook(color);
}

D3DCOLOR GetPlayClearColor() { return gClearColor; }

const BackgroundRow *LoadPlayBackgroundTables() {
  // Constructed on the first call and shared by the later ones, so the returned pointer stays
  // valid and callers must not free it.
  static const Table table;
  return table.rows;
}

// Ids 0 to 81 pass unchanged; -1 or 82 gives kBackgroundDefault. The result can then index kRows
// or the built table.
int32_t CheckBackgroundIndex(int32_t id) {
  return id >= 0 && id < kBackgroundRows ? id : kBackgroundDefault;
}

// Reads the source rows directly, so the table need not be built first. Numbered names share one
// static buffer: the next call may overwrite the text, and a caller that keeps it must copy it. A
// row without a backdrop gives an empty string.
const char *BackgroundSetName(int32_t row) {
  static char buffer[16];
  int32_t set = kRows[CheckBackgroundIndex(row)].set;
  return set > 0 ? SetName(set, buffer, sizeof buffer) : "";
}
