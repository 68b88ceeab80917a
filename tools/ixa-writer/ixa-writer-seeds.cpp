// Writes a few animation data blocks into a directory as starting inputs of
// the reader's and the player's fuzz targets: one control byte (the swap
// list's entry count), the block, then the swap list for the other byte
// order; and the first 0 to 8 bytes of a block, cut short.
#include <stdio.h>

#include <algorithm>
#include <string>

#include "ixa-data-format.h"
#include "ixa-writer-code.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

static ixaw::Movie movie(ixaw::Strings &strings, bool scramble) {
  ixaw::Movie m;
  m.name = "seed";
  m.scramble = scramble;
  m.has_scale = true;
  m.scale_numerator = 2;
  m.symbols = {{5, "Sprite"}};
  m.exports = {{3, "bitmap"}, {5, "cell%s1"}};
  m.imports = {{"lib", {{9, "coin"}}}};
  m.bytecode_blocks = {{1, 2, 3, 4}};
  ixaw::Timeline inner;
  inner.tags.push_back(ixaw::remove_tag(2));
  inner.frames = {{0, 1}};
  inner.labels = {{0, "in"}};
  m.root.tags.push_back(ixaw::sprite_tag(5, inner, strings, true));
  m.root.tags.push_back(ixaw::bitmap_tag(3, 8, 8, "image.png", strings));
  const int32_t grid[4] = {1, 2, 3, 4};
  m.root.tags.push_back(ixaw::scaling_grid_tag(5, grid));
  m.root.tags.push_back(ixaw::font_tag(7, "Sans", "Sans Bold", {65, 66}, strings, 0, {1}));
  ixaw::Place place;
  place.flags = 0x80020722;
  place.extended = 0x2;
  place.id = 5;
  place.name = "cell";
  m.root.tags.push_back(ixaw::place_tag(place, strings));
  m.root.frames = {{0, 5}, {5, 0}};
  m.root.labels = {{0, "start"}, {1, "end"}};
  m.root.script_labels = {{1, "go"}};
  m.root.scenes = {{0, "Scene 1"}};
  return m;
}

// A movie that plays: shapes, a nested sprite, a clip-depth mask, a
// filter list, a sound with a volume envelope, a button, moves and
// removals over six frames.
static ixaw::Movie playable(ixaw::Strings &strings) {
  ixaw::Movie m;
  m.name = "play";
  m.xmax = 320, m.ymax = 240;
  m.frame_rate = 30;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {ixaw::place_tag(ixaw::place_at(1, 20, 2, 2), strings)});
  ixaw::add_frame(inner, {ixaw::place_tag(ixaw::place_move(1, 4, 4), strings)});
  ixaw::Place mask = ixaw::place_at(1, 20, 0, 0);
  mask.flags |= 0x40;
  mask.clip_depth = 3;
  ixaw::Place clip = ixaw::place_at(2, 10, 50, 50);
  clip.flags |= 0x10000 | 0x8 | 0x2000;
  clip.packed_mul = 0x80FF00FFu;
  clip.filters = ixaw::filter_block({ixaw::blur_filter(0x20000, 0x20000, 1), ixaw::hsv_filter(100, 30, 10, 0)});
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, strings, false),
                           ixaw::place_tag(mask, strings), ixaw::place_tag(clip, strings),
                           ixaw::sound_tag(50, "se", strings),
                           ixaw::start_sound_tag(50, {{0, 32768}, {22000, 0}, {44000, 32768}})});
  ixaw::add_frame(m.root, {ixaw::place_tag(ixaw::place_at(3, 10, 5, 5), strings)});
  // Text: a font, a bordered, wrapping HTML edit text and a static text.
  ixaw::EditText field;
  field.id = 30, field.font_id = 7;
  field.flags = 0x1 | 0x40 | 0x200 | 0x800 | (2u << 28);
  field.text = "Score<br>12 &lt; 34 \xE3\x81\x82";
  ixaw::StaticText label;
  label.id = 31;
  label.glyphs = {{0, 200}, {1, 200}};
  label.records = {{0xB, 0, 2, 7, 240, 0, 200, {255, 255, 255, 255}}};
  ixaw::add_frame(m.root, {ixaw::font_tag(7, "Sans", "", {'A', 'B'}, strings), ixaw::edit_text_tag(field, strings),
                           ixaw::static_text_tag(label), ixaw::place_tag(ixaw::place_at(4, 30, 10, 10), strings),
                           ixaw::place_tag(ixaw::place_at(5, 31, 10, 60), strings),
                           ixaw::place_tag(ixaw::place_move(2, 60, 40), strings)});
  ixaw::add_frame(m.root, {ixaw::remove_tag(3)});
  std::vector<ixaw::ButtonRecord> states = {{1, 1, 20}, {2, 2, 20, 2, 2}, {4, 3, 20, 4, 4}, {8, 4, 20}};
  const uint16_t sound_ids[4] = {0, 50, 51, 0};
  std::vector<ixaw::ButtonSound> sounds = {{0, {}}, {50, {1, 2, 3, 4}}, {51, {}}};
  ixaw::add_frame(m.root, {ixaw::button_tag(40, states, {{0x1}, {0x4 | 0x80}, {0x200, 65}}, sounds),
                           ixaw::button_sound_tag(40, sound_ids),
                           ixaw::place_tag(ixaw::place_at(6, 40, 100, 100), strings)});
  ixaw::add_frame(m.root, {ixaw::remove_tag(2)});
  return m;
}

// Path masks and morphs: a solid square as content, an inverted convex
// mask over a bitmap, a Bezier loop, many-colour paths, and a morph shape
// placed at changing ratios with a line and a gradient fill.
static ixaw::Movie shaped(ixaw::Strings &strings) {
  ixaw::Movie m;
  m.name = "shaped";
  m.xmax = 320, m.ymax = 240;
  const float rect[4] = {0, 10, 0, 10};
  ixaw::Place solid = ixaw::place_solid_paths(1, 20, 0xFF0000FFu, 64, 64, {ixaw::mask_rectangle(2, 2, 40, 30)});
  ixaw::Place bitmap = ixaw::place_bitmap_paths(
      2, 20, 3, 64, 32,
      {ixaw::mask_polygon({20, 0, 40, 10, 40, 30, 20, 40, 0, 30, 0, 10}, ixaw::kMaskConvex | ixaw::kMaskInverted),
       ixaw::mask_polygon({0, 10, 30, 10, 30, 0, 50, 20, 30, 40, 30, 30, 0, 30}, ixaw::kMaskInverted)});
  ixaw::Place loop = ixaw::place_solid_paths(
      3, 20, 0x00FF00FFu, 100, 100,
      {ixaw::mask_bezier_loop({0, 20, 20, 20, 20, 40, 0, 40}, {0, 0, 5, -10, -5, -10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                              ixaw::kMaskWide)});
  ixaw::Place many;
  many.flags = 0x80000000u;
  many.depth = 4;
  many.extended = 0x40;
  many.colour_flags = 7;
  many.colour_path_bits = 3;
  many.colour_paths = {ixaw::mask_rectangle(0, 0, 8, 6), ixaw::mask_polygon({10, 0, 14, 6, 10, 6}, ixaw::kMaskComplex)};
  many.colour_bits = 3;
  many.colours = {0xFF0000FFu, 0xFFFF0000u};
  many.colour_indexes = {1, 0};
  ixaw::MorphShape morph;
  morph.id = 30;
  const int32_t start[4] = {0, 200, 0, 200}, end[4] = {0, 400, 0, 600};
  std::copy(start, start + 4, morph.start_bounds), std::copy(end, end + 4, morph.end_bounds);
  ixaw::MorphStyle fill;
  fill.flags = 0x8 | 0x20;
  fill.fill_type = 16;
  fill.gradient = {{0, 0, 255, 0, 0, 255, 255, 0, 0, 255}, {255, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
  ixaw::MorphStyle line;
  line.flags = 0x1 | 0x4;
  line.width[0] = 20, line.width[1] = 60;
  morph.fills = {fill};
  morph.lines = {line};
  morph.paths = {ixaw::morph_polygon({0, 0, 10, 0, 10, 10, 0, 10}, {0, 0, 20, 0, 20, 30, 0, 30}, 1, 1)};
  ixaw::Place at_start = ixaw::place_new(5, 30);
  at_start.flags |= 0x10;
  ixaw::Place later = at_start;
  later.flags = 0x1 | 0x10;
  later.ratio = 40000;
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::bitmap_tag(3, 64, 32, "image.png", strings),
                           ixaw::morph_tag(morph), ixaw::place_tag(solid, strings), ixaw::place_tag(bitmap, strings),
                           ixaw::place_tag(loop, strings), ixaw::place_tag(many, strings),
                           ixaw::place_tag(at_start, strings)});
  ixaw::add_frame(m.root, {ixaw::place_tag(later, strings)});
  return m;
}

// A movie of the newer dialect whose sprite 5 is linked to the script
// class "game.Hero" (over MovieClip, with a slot, a method and a static
// initialiser); the class's script runs when the layer registers it.
static ixaw::Movie classes(ixaw::Strings &strings) {
  ixaw::Movie m;
  m.name = "classes";
  m.flags = IXA_DATA_NEWER_SCRIPTS;
  m.symbols = {{5, "game.Hero"}};
  ixaw::CodeBlock b;
  b.local_strings = 1;
  b.strings = {0, strings.ref("game"), strings.ref("Hero"), strings.ref("flash.display"), strings.ref("MovieClip"),
               strings.ref("speed"), strings.ref("run")};
  b.namespaces = {0, 0, 1, 3};
  const uint32_t kQName = 1u << 28;
  b.multinames = {0, kQName | 2u << 14 | 2, kQName | 3u << 14 | 4, kQName | 1u << 14 | 5, kQName | 1u << 14 | 6};
  b.integers = {0};
  b.doubles = {0.0};
  b.method_count = 4;
  for (uint16_t method = 0; method < 4; method++) {
    b.method_infos.push_back(ixaw::MethodInfo().bytes());
    ixaw::Body body;
    body.method = method;
    body.flags = 0x08;
    // getlocal0, pushscope, returnvoid; the script initialiser makes the
    // class and stores it in its trait (getlocal0, pushnull, newclass 0,
    // initproperty game.Hero), so lookups by name find it.
    if (method == 3) body.code.op(115).op(40).op(115).op(26).op(58).u30(0).op(70).u30(1).op(47);
    else body.code.op(115).op(40).op(47);
    b.bodies.push_back(body);
  }
  ixaw::ClassDef hero;
  hero.super_name = 2;
  hero.constructor = 0;
  hero.static_init = 1;
  hero.instance_traits = {{0, 3, 0, 0, {}}, {1, 4, 0, 2, {}}};
  b.classes = {hero};
  b.scripts = {{3, {{4, 1, 1, 0, {}}}}};
  m.bytecode_blocks = {b.bytes()};
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {});
  ixaw::add_frame(m.root, {ixaw::sprite_tag(5, inner, strings, false),
                           ixaw::place_tag(ixaw::place_new(1, 5), strings)});
  return m;
}

// Frame actions of the older dialect: a clip's method read as a variable
// and run on the clip through call and apply (built-in names gotoAndStop
// 1091, stop 1088, apply 1256, call 1257).
static ixaw::Movie scripted(ixaw::Strings &strings) {
  enum : uint8_t { kPop = 13, kGetVariable = 14, kCallMethod = 50, kDoAction = 122 };
  ixaw::Movie m;
  m.name = "acts";
  m.xmax = 100, m.ymax = 50;
  ixaw::Actions a;
  a.constants({strings.ref("clip")});
  // method.member(clip, args...), the method read as a variable.
  auto on_clip = [&a](int32_t method, int32_t member, const std::vector<std::vector<uint8_t>> &args) {
    if (!args.empty()) a.push(args);
    a.push({ixaw::Actions::constant(0)}).action(kGetVariable);
    a.push({ixaw::Actions::integer((int32_t)args.size() + 1), ixaw::Actions::name(method)}).action(kGetVariable);
    a.push({ixaw::Actions::name(member)}).action(kCallMethod).action(kPop);
  };
  on_clip(1091, 1257, {ixaw::Actions::integer(3)});
  on_clip(1088, 1256, {});
  a.end();
  ixaw::Tag actions;
  actions.code = kDoAction;
  actions.body.raw(a.bytes());
  if (actions.body.size() % 2) actions.body.u8(0);
  ixaw::Timeline inner;
  for (int f = 0; f < 4; f++) ixaw::add_frame(inner, {});
  ixaw::Place clip = ixaw::place_new(1, 10);
  clip.flags |= 0x20;
  clip.name = "clip";
  ixaw::add_frame(m.root, {ixaw::sprite_tag(10, inner, strings, false), ixaw::place_tag(clip, strings), actions});
  ixaw::add_frame(m.root, {});
  return m;
}

static bool save(const std::string &path, const ixaw::Written &w) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fputc(w.swap.size() < 256 ? (int)w.swap.size() : 0, f);
  fwrite(w.data.data(), 1, w.data.size(), f);
  if (!w.swap.empty() && w.swap.size() < 256) fwrite(w.swap.data(), 2, w.swap.size(), f);
  return fclose(f) == 0;
}

// The first `length` bytes of a block (no swap list): the cut-short blocks
// stream creation must refuse without reading past them.
static bool save_prefix(const std::string &path, const ixaw::Written &w, size_t length) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fputc(0, f);
  fwrite(w.data.data(), 1, std::min(length, w.data.size()), f);
  return fclose(f) == 0;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int n = 0;
  bool saved = true;
  for (bool scramble : {false, true})
    for (ixaw::Order order : {ixaw::Order::Native, ixaw::Order::Other}) {
      ixaw::Strings strings;
      ixaw::Movie m = movie(strings, scramble);
      ixaw::Strings play_strings;
      ixaw::Movie p = playable(play_strings);
      ixaw::Strings shaped_strings;
      ixaw::Movie q = shaped(shaped_strings);
      ixaw::Strings class_strings;
      ixaw::Movie c = classes(class_strings);
      ixaw::Strings action_strings;
      ixaw::Movie s = scripted(action_strings);
      saved = saved && save(dir + "/seed" + std::to_string(n++), ixaw::write(m, strings, order)) &&
              save(dir + "/seed" + std::to_string(n++), ixaw::write(p, play_strings, order)) &&
              save(dir + "/seed" + std::to_string(n++), ixaw::write(q, shaped_strings, order)) &&
              save(dir + "/seed" + std::to_string(n++), ixaw::write(c, class_strings, order)) &&
              save(dir + "/seed" + std::to_string(n++), ixaw::write(s, action_strings, order));
    }
  ixaw::Strings strings;
  ixaw::Written head = ixaw::write(movie(strings, false), strings);
  for (size_t length = 0; length <= 8; length++)
    saved = saved && save_prefix(dir + "/short" + std::to_string(length), head, length);
  if (!saved) {
    fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}
