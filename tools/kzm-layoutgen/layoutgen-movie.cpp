/*
 * Turns one movie of a package into animation bytes and the geometries of its shapes. BuildMovie
 * has build_timeline fill a root timeline; that calls place_content for pictures, placeholders and
 * child movies, which goes back to build_timeline for a child. One Builder is shared by the whole
 * recursion: shapes and sprites take their ids from its counter and append their tags to its
 * definitions, so ids stay unique and a character is defined before the sprite that places it. At
 * the end the definitions are put ahead of the root's first frame, and the bytes are written with
 * the string table the tags were made with.
 */
#include "layoutgen-movie.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ixa-writer-code.h"
#include "ixa-writer-place.h"

namespace layoutgen {

namespace {

// Codes of the player's data that the writer leaves to its callers.
enum : uint16_t { kDoActionTag = 122 };
enum : uint8_t { kCallFunction = 30, kPop = 13 };
enum : int32_t { kMethodStop = 1088, kMethodGotoAndPlay = 1090 };
enum : uint32_t {
  kPlaceMove = 0x1, kPlaceCharacter = 0x2, kPlaceMatrix = 0x4, kPlaceColour = 0x8, kPlaceName = 0x20,
  kPlaceScale = 0x100, kPlaceTranslate = 0x400, kPlaceMultiply = 0x800, kPlacePivot = 0x1000000
};
// Primitive flags: positions, texture coordinates, one constant colour,
// coordinates over the bitmap (which the loader moves onto its part of
// the texture page).
enum : uint8_t { kPositions = 0x01, kUvs = 0x02, kConstantColour = 0x08, kBitmapSpace = 0x40 };
enum : uint8_t { kTextured = kPositions | kUvs | kBitmapSpace, kFlat = kPositions | kConstantColour };

// A frame action calling one method of the clip: stop() or
// gotoAndPlay(frame), frames counted from 1.
ixaw::Tag method_tag(int32_t method, std::vector<std::vector<uint8_t>> args) {
  // The call takes its operands from a stack, so the arguments go on last first, then their count,
  // then the method name on top. gotoAndPlay(11) pushes 11, 1 and the name.
  std::vector<std::vector<uint8_t>> items(args.rbegin(), args.rend());
  items.push_back(ixaw::Actions::integer((int32_t)args.size()));
  items.push_back(ixaw::Actions::name(method));
  ixaw::Actions a;
  // The pop drops the value the call leaves behind, so the stack is as it was before the action.
  a.push(items).action(kCallFunction).action(kPop).end();
  ixaw::Tag t;
  t.code = kDoActionTag;
  t.body.raw(a.bytes());
  // Keeps the tag body at an even length: 9 bytes of actions become 10.
  if (t.body.size() % 2) t.body.u8(0);
  return t;
}

struct Builder {
  const Package &package;
  std::string data_name;
  ixaw::Strings strings;
  std::vector<ixaw::Tag> definitions;  // every character, before it is used
  uint16_t next_id = 1;
  MovieData *out;

  // corners are left, right, top and bottom, not points. The id goes into the geometry's name and
  // into out->shapes, which is how the two are matched later, so both must come from the same
  // call.
  uint16_t shape(const std::vector<float> &corners, const std::string &bitmap, int width, int height) {
    uint16_t id = next_id++;
    ngppack::Geometry g;
    g.name = data_name + "_shape" + std::to_string(id);
    g.flags = 4;
    // Corners in the order top left, top right, bottom left, bottom right; the indices below make
    // two triangles that share the edge from 1 to 2. The texture coordinates follow the same
    // order.
    g.vertices = {0, 0, (float)width, 0, 0, (float)height, (float)width, (float)height};
    ngppack::Primitive p;
    p.indices = {0, 1, 2, 2, 1, 3};
    if (!bitmap.empty()) {
      g.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
      g.bitmaps = {bitmap};
      p.flags = kTextured;
      p.colour[0] = p.colour[1] = p.colour[2] = p.colour[3] = 255;
    } else {
      p.flags = kFlat;  // the constant colour 0, 0, 0, 0: nothing shows
    }
    g.primitives = {p};
    for (int i = 0; i < 4; i++) g.rect[i] = corners[i];
    out->geometries.push_back(g);
    out->shapes.push_back(id);
    const float bounds[4] = {corners[0], corners[1], corners[2], corners[3]};
    definitions.push_back(ixaw::shape_tag(id, bounds));
    return id;
  }

  // Call it when the timeline is complete. What the timeline places has then already been added to
  // definitions, so the sprite's own tag lands after it.
  uint16_t sprite(const ixaw::Timeline &timeline) {
    uint16_t id = next_id++;
    definitions.push_back(ixaw::sprite_tag(id, timeline, strings, false));
    return id;
  }
};

// The result points into the package and is null when no image has the name.
const Image *find_image(const Package &p, const std::string &name) {
  for (const Image &i : p.images)
    if (i.name == name) return &i;
  return nullptr;
}

const Movie *find_movie(const Package &p, const std::string &name) {
  for (const Movie &m : p.movies)
    if (m.name == name) return &m;
  return nullptr;
}

ixaw::Place named_place(uint16_t depth, uint16_t id, const std::string &name, float x, float y) {
  ixaw::Place place = ixaw::place_at(depth, id, x, y);
  place.flags |= kPlaceName;
  place.name = name;
  return place;
}

// Placeholder paths as a tree of clip names; a node may hold a rectangle.
struct ClipNode {
  std::map<std::string, ClipNode> children;
  // The map sorts by name, so this keeps the order of first appearance, from which the depths are
  // given out.
  std::vector<std::string> order;
  const Placeholder *rect = nullptr;
};

// Paths with a common start share nodes: "a/b" and "a/c" make one clip a with two clips inside.
// The node keeps a pointer to p, so the movie must outlive the tree.
void add_path(ClipNode *root, const Placeholder &p) {
  ClipNode *node = root;
  size_t at = 0;
  while (at <= p.path.size()) {
    size_t end = p.path.find('/', at);
    if (end == std::string::npos) end = p.path.size();
    std::string name = p.path.substr(at, end - at);
    // Has to look before the next line, whose [] creates the node; otherwise the name would never
    // enter order.
    if (!node->children.count(name)) node->order.push_back(name);
    node = &node->children[name];
    // Steps over the '/'. After the last piece it is one past the path's size, which ends the
    // loop.
    at = end + 1;
  }
  node->rect = &p;
}

// Where a node's clip stands, in its movie's coordinates: a node with a
// rectangle stands at the rectangle's corner, so that a bitmap set on the
// clip shows where the placeholder is; one without stands where its
// parent does.
void node_origin(const ClipNode &node, float parent_x, float parent_y, float *x, float *y) {
  *x = node.rect ? node.rect->x : parent_x;
  *y = node.rect ? node.rect->y : parent_y;
}

// A centred placeholder's clip stands at its box's middle with its origin
// (the pivot, in the clip's own units) there, so that its box is drawn
// where a cornered one's is.
ixaw::Place node_place(uint16_t depth, uint16_t id, const std::string &name, const ClipNode &node, float x, float y) {
  const bool centred = node.rect && node.rect->centred;
  const float half_w = centred ? (float)node.rect->width / 2 : 0, half_h = centred ? (float)node.rect->height / 2 : 0;
  ixaw::Place place = named_place(depth, id, name, x + half_w, y + half_h);
  if (centred) {
    place.flags |= kPlacePivot;
    // The pivot is scaled along with the clip, so it is divided by the scale, then given in
    // twentieths of a pixel. A box 100 wide at scale 2 has its middle at 50, which is 25 in clip
    // units and 500 here.
    place.offset3d[0] = (int32_t)std::lround(half_w / node.rect->scale_x * 20);
    place.offset3d[1] = (int32_t)std::lround(half_h / node.rect->scale_y * 20);
  }
  if (!node.rect || (node.rect->scale_x == 1 && node.rect->scale_y == 1)) return place;
  place.flags |= kPlaceMatrix | kPlaceScale;
  // 1024 stands for a scale of 1, so 1.5 becomes 1536.
  place.scale[0] = (int32_t)(node.rect->scale_x * 1024), place.scale[1] = (int32_t)(node.rect->scale_y * 1024);
  return place;
}

// x and y are this node's origin in the movie's coordinates. Children are placed relative to it:
// with this clip at 100, 50 and a child's rectangle at 130, 60 the child goes to 30, 10. The
// recursion builds a child's sprite first, since its id is needed to place it.
uint16_t clip_sprite(Builder &b, const ClipNode &node, float x, float y) {
  std::vector<ixaw::Tag> tags;
  uint16_t depth = 1;
  if (node.rect) {
    const Placeholder &p = *node.rect;
    // The placement will scale the clip, so the shape is made smaller by as much: a box of 100 at
    // scale 2 holds a shape 50 wide and still covers 100.
    const float width = (float)p.width / p.scale_x, height = (float)p.height / p.scale_y;
    uint16_t id = b.shape({0, width, 0, height}, "", (int)std::lround(width), (int)std::lround(height));
    tags.push_back(ixaw::place_tag(ixaw::place_at(depth++, id, 0, 0), b.strings));
  }
  for (const std::string &name : node.order) {
    const ClipNode &child = node.children.at(name);
    float cx = 0, cy = 0;
    node_origin(child, x, y, &cx, &cy);
    uint16_t id = clip_sprite(b, child, cx, cy);
    tags.push_back(ixaw::place_tag(node_place(depth++, id, name, child, cx - x, cy - y), b.strings));
  }
  ixaw::Timeline t;
  ixaw::add_frame(t, tags);
  return b.sprite(t);
}

int label_length(const Movie &m, const std::string &label) {
  for (const Label &l : m.labels)
    if (l.name == label) return l.length;
  return 0;
}

// Outside the during label the picture is hidden, whatever its tween says. With a tween starting
// at frame 10 for 5 frames and alpha from 0 to 1, frame 12 gives 0.5 and frame 14 gives 1.
float alpha_at(const Movie &m, const Picture &p, int frame) {
  if (!p.during.empty()) {
    int start = m.LabelFrame(p.during);
    if (frame < start || frame >= start + label_length(m, p.during)) return 0;
  }
  if (p.tween.empty()) return p.alpha_to;
  int start = m.LabelFrame(p.tween), length = label_length(m, p.tween);
  if (frame < start) return p.alpha_from;
  // The last frame already has the final value. For a label of one frame this returns before the
  // division below, whose divisor would be 0.
  if (frame >= start + length - 1) return p.alpha_to;
  return p.alpha_from + (p.alpha_to - p.alpha_from) * (float)(frame - start) / (float)(length - 1);
}

// Clamps to 0 to 255 and rounds to the nearest step, so 0.5 gives 128.
int16_t alpha_value(float a) { return (int16_t)(a <= 0 ? 0 : a >= 1 ? 255 : (int)(a * 255 + 0.5f)); }

// The picture's width scale in a frame, in the player's 1024ths.
int32_t scale_x_at(const Movie &m, const Picture &p, int frame) {
  float share = 1;
  if (!p.grow.empty()) {
    int start = m.LabelFrame(p.grow), length = label_length(m, p.grow);
    // Width 0 before the label and full width after it. A label of one frame has no room to grow
    // and gives full width, which also avoids dividing by 0.
    share = length < 2 ? 1 : std::clamp((float)(frame - start) / (float)(length - 1), 0.0f, 1.0f);
  }
  return (int32_t)std::lround(p.scale_x * share * 1024);
}

// Declared ahead because place_content and build_timeline call each other for child movies.
bool build_timeline(Builder &b, const Movie &m, int nesting, ixaw::Timeline *out, std::string *error);

// The frame-0 placements of a movie and the tags its later frames add.
bool place_content(Builder &b, const Movie &m, int nesting, std::vector<std::vector<ixaw::Tag>> *frames,
                   std::string *error) {
  std::vector<ixaw::Tag> &first = (*frames)[0];
  uint16_t depth = 1;
  for (const Picture &p : m.pictures) {
    const Image *image = find_image(b.package, p.image);
    if (!image) return *error = "movie '" + m.name + "': no image '" + p.image + "'", false;
    uint16_t id = b.shape({0, (float)image->width, 0, (float)image->height}, image->name, image->width, image->height);
    ixaw::Place place = ixaw::place_at(depth, id, p.x, p.y);
    place.flags |= kPlaceMatrix | kPlaceScale | kPlaceColour | kPlaceMultiply;
    // From here on place also records the picture's current state. A later frame gets a tag just
    // when its alpha or width differs from that state, so a still picture costs one tag.
    place.scale[0] = scale_x_at(m, p, 0), place.scale[1] = (int32_t)(p.scale_y * 1024);
    place.colour_mul[3] = alpha_value(alpha_at(m, p, 0));
    first.push_back(ixaw::place_tag(place, b.strings));
    for (int f = 1; f < m.Frames(); f++) {
      const int16_t alpha = alpha_value(alpha_at(m, p, f));
      const int32_t scale_x = scale_x_at(m, p, f);
      if (alpha == place.colour_mul[3] && scale_x == place.scale[0]) continue;
      ixaw::Place move;
      move.flags = kPlaceMove | kPlaceColour | kPlaceMultiply;
      move.depth = depth;
      move.colour_mul[3] = place.colour_mul[3] = alpha;
      if (scale_x != place.scale[0]) {
        // A matrix moves whole: the grown width with the place it stands on.
        move.flags |= kPlaceMatrix | kPlaceScale | kPlaceTranslate;
        move.scale[0] = place.scale[0] = scale_x, move.scale[1] = place.scale[1];
        move.translate[0] = place.translate[0], move.translate[1] = place.translate[1];
      }
      (*frames)[f].push_back(ixaw::place_tag(move, b.strings));
    }
    depth++;
  }
  ClipNode clips;
  for (const Placeholder &p : m.placeholders) add_path(&clips, p);
  for (const std::string &name : clips.order) {
    const ClipNode &node = clips.children.at(name);
    float x = 0, y = 0;
    node_origin(node, 0, 0, &x, &y);
    uint16_t id = clip_sprite(b, node, x, y);
    first.push_back(ixaw::place_tag(node_place(depth++, id, name, node, x, y), b.strings));
  }
  for (const Child &c : m.children) {
    const Movie *child = find_movie(b.package, c.movie);
    // nesting is 0 for the root, so children can go nine levels deep. Movies that hold each other
    // in a circle end in this error instead of recursing without end.
    if (!child || nesting > 8) return *error = "movie '" + m.name + "': no child movie '" + c.movie + "'", false;
    ixaw::Timeline t;
    // The child's timeline is built anew for each use, so a movie placed twice yields two sprites
    // with shapes of their own.
    if (!build_timeline(b, *child, nesting + 1, &t, error)) return false;
    first.push_back(ixaw::place_tag(named_place(depth++, b.sprite(t), c.clip, c.x, c.y), b.strings));
  }
  return true;
}

bool build_timeline(Builder &b, const Movie &m, int nesting, ixaw::Timeline *out, std::string *error) {
  std::vector<std::vector<ixaw::Tag>> frames((size_t)m.Frames());
  if (!place_content(b, m, nesting, &frames, error)) return false;
  int at = 0;
  for (const Label &l : m.labels) {
    out->labels.push_back({(uint16_t)at, l.name});
    int last = at + l.length - 1;
    if (l.end == End::Stop) frames[last].push_back(method_tag(kMethodStop, {}));
    // at counts from 0 and gotoAndPlay from 1. After a label of 10 frames, a loop of 20 has its
    // action on frame 29 and jumps to 11.
    if (l.end == End::Loop) frames[last].push_back(method_tag(kMethodGotoAndPlay, {ixaw::Actions::integer(at + 1)}));
    at += l.length;
  }
  // Frames without tags are added too, since they make up the movie's length.
  for (auto &tags : frames) ixaw::add_frame(*out, tags);
  return true;
}

}  // namespace

bool BuildMovie(const Package &package, const Movie &movie, MovieData *out, std::string *error) {
  *out = MovieData();
  Builder b{package, movie.name, {}, {}, 1, out};
  ixaw::Timeline root;
  if (!build_timeline(b, movie, 0, &root, error)) return false;
  ixaw::Movie m;
  m.name = movie.name;
  m.xmax = (uint16_t)movie.width, m.ymax = (uint16_t)movie.height;
  m.frame_rate = kFrameRate;
  root.tags.insert(root.tags.begin(), b.definitions.begin(), b.definitions.end());
  // The definitions lead the first frame: its tag range grows by them.
  if (!root.frames.empty()) {
    // A frame is a first tag and a count. With 7 definitions, frames (0, 3) and (3, 1) become (0,
    // 10) and (10, 1).
    root.frames[0].second += (uint32_t)b.definitions.size();
    for (size_t f = 1; f < root.frames.size(); f++) root.frames[f].first += (uint32_t)b.definitions.size();
  }
  m.root = root;
  out->bytes = ixaw::write(m, b.strings).data;
  return true;
}

}  // namespace layoutgen
