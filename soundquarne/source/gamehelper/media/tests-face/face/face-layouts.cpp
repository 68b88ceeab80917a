// Layouts as trees of placeholder clips: a clip with children is a sprite
// of its own whose timeline places them.
#include "face/face-layouts.h"

#include <cstdio>

#include "ixa-writer-place.h"
#include "ixa-writer.h"

namespace face_test {
namespace {

// One node of a layout. The implicit constructors let a tree be written as nested braces, and a
// position counts from the origin of the sprite that holds the clip.
struct Clip {
  Clip(const char *n) : name(n) {}
  Clip(std::string n, std::vector<Clip> c = {}, float at_x = 0, float at_y = 0)
      : name(std::move(n)), children(std::move(c)), x(at_x), y(at_y) {}
  std::string name;
  std::vector<Clip> children;
  float x = 0, y = 0;
};

// Every clip without children places this one sprite, so Movie defines it first and numbers its
// other sprites from 100, clear of it.
constexpr uint16_t kEmptySprite = 21;

std::vector<Clip> YearMark() {
  // c_01 must stay first: Symbols() builds c_dorvel from the children of front().
  return {{"c_01", {{"suji_1000"}, {"suji_0100"}, {"suji_0010"}, {"suji_0001"}, {"dorvel"}}}, {"c_02"}, {"c_03"},
          {"logo"}};
}

std::vector<Clip> Names() {
  std::vector<Clip> clips;
  for (int i = 1; i <= 8; i++) {
    char name[16];
    std::snprintf(name, sizeof name, "name%02d_usr", i);
    clips.push_back({name});
  }
  return clips;
}

Clip Grade() { return {"grade_usr", {{"grade_icon_befor_usr"}, {"grade_icon_usr"}}}; }

std::vector<Clip> Join(std::vector<Clip> a, const std::vector<Clip> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Clip> FrameClips() {
  // The two clips named num are both placed, at depths 6 and 7.
  return Join({{"frame"}, {"title_name"}, {"midashi"}, {"artist"}, {"title"}, {"num"}, {"num"}}, YearMark());
}

std::vector<Clip> ResultClips() {
  std::vector<Clip> clips = {{"level_usr"},     {"diff_1_usr"},    {"diff_2_usr"},        {"jacket_usr"},
                             {"artist_usr"},    {"title_usr"},     {"hantei_usr"},        Grade(),
                             {"card_usr", {}, 120.4f, 340.6f},     {"rank_usr", {}, 60, 80}, {"fukidashi_usr"},
                             {"fuki_huta_mat_usr"}, {"sub_name_usr"}, {"time_usr"},       {"graph_usr"}};
  return Join(Join(clips, Names()), YearMark());
}

std::vector<Clip> TotalResultClips() {
  std::vector<Clip> clips = {{"sub_name_usr"}, {"fuki_huta_mat_usr"}, {"card_usr"}, {"rank_usr"}, {"serifu_s_usr"},
                             {"time_usr"}};
  for (int n = 1; n <= 3; n++) {
    // For n = 1 this is skill_base_1_usr. The three bases reuse the same child names, so only the
    // parent in the path tells them apart.
    Clip base = {"skill_base_" + std::to_string(n) + "_usr",
                 {{"jacket_usr"}, {"title_usr"}, {"level_usr"}, {"hantei_usr"}, Grade(), {"graph_total_usr"},
                  {"graph_total_usr"}, {"diff_1_usr"}, {"diff_2_usr"}}};
    clips.push_back(base);
  }
  return Join(Join(clips, Names()), YearMark());
}

std::vector<Clip> SkillClips() {
  Clip total = {"res_total2_usr", {{"course_name_usr"}, {"serifu_s_usr"}, {"time_usr"}}};
  for (int n = 1; n <= 3; n++) {
    // The leading zero is literal, so it gives two digits only up to n = 9. For n = 2 the names
    // are level_bg_02_usr, level_02_0_usr, level_02_1_usr and title_02_usr, all inside
    // res_total2_usr.
    std::string k = "0" + std::to_string(n);
    for (std::string name : {"level_bg_" + k + "_usr", "level_" + k + "_0_usr", "level_" + k + "_1_usr",
                             "title_" + k + "_usr"})
      total.children.push_back({name});
  }
  std::vector<Clip> clips = {{"sub_name_usr"}, {"fuki_huta_mat_usr"}, {"rank_usr"}, total,
                             {"chara_clip_usr", {{"chara_usr"}}}};
  return Join(Join(clips, Names()), YearMark());
}

// The place tags of the clips, defining the sprites of those with
// children first.
std::vector<ixaw::Tag> PlaceClips(const std::vector<Clip> &clips, std::vector<ixaw::Tag> *definitions,
                                  ixaw::Strings &strings, uint16_t *next_id) {
  std::vector<ixaw::Tag> places;
  // Depths start at 1 in each sprite and rise with the list, so two clips of one level never share
  // a depth, even under the same name.
  uint16_t depth = 1;
  for (const Clip &clip : clips) {
    uint16_t id = kEmptySprite;
    if (!clip.children.empty()) {
      ixaw::Timeline inner;
      ixaw::add_frame(inner, PlaceClips(clip.children, definitions, strings, next_id));
      // Taken after the recursion, so inner sprites get the lower ids and are defined first. In
      // TotalResultClips() the grade_usr of the first base becomes 100 and skill_base_1_usr itself
      // 101.
      id = (*next_id)++;
      definitions->push_back(ixaw::sprite_tag(id, inner, strings, false));
    }
    ixaw::Place place = ixaw::place_at(depth++, id, clip.x, clip.y);
    place.flags |= 0x20;
    place.name = clip.name;
    places.push_back(ixaw::place_tag(place, strings));
  }
  return places;
}

ngppack::Animation Movie(const std::string &name, const std::vector<Clip> &clips) {
  ngppack::Animation animation;
  animation.name = animation.movie.name = name;
  animation.movie.xmax = 712;
  animation.movie.ymax = 1072;
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  std::vector<ixaw::Tag> definitions = {ixaw::sprite_tag(kEmptySprite, empty, animation.strings, false)};
  // One counter for the whole movie, passed down the recursion, keeps sprite ids unique within it;
  // another movie starts at 100 again.
  uint16_t next_id = 100;
  std::vector<ixaw::Tag> places = PlaceClips(clips, &definitions, animation.strings, &next_id);
  // The places of the one frame follow the definitions they use.
  definitions.insert(definitions.end(), places.begin(), places.end());
  ixaw::add_frame(animation.movie.root, definitions);
  return animation;
}

ngppack::Texture Bitmaps(const std::string &name) {
  ngppack::Texture texture;
  texture.name = name + "-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = 256;
  texture.height = 8;
  const std::vector<std::string> &names = BitmapNames();
  for (size_t i = 0; i < names.size(); i++) {
    ngppack::Image image;
    image.name = names[i];
    // Edges are in half pixels, left, right, top, bottom: the first bitmap spans 0 to 2 and is 1
    // pixel wide, the 55th spans 0 to 110 and is 55 wide. All start at 0 and overlap, as only the
    // width has to differ.
    const uint16_t rect[4] = {0, static_cast<uint16_t>(2 * (i + 1)), 0, 4};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = static_cast<uint32_t>(i + 1);
    texture.images.push_back(image);
  }
  return texture;
}

ngppack::Package Package(const std::string &name, std::vector<ngppack::Animation> movies) {
  ngppack::Package p;
  p.name = name;
  // Every package made here carries the whole bitmap list, so a width means the same bitmap in
  // each of them.
  p.textures = ngppack::TextureList{"none", {Bitmaps(name)}};
  p.animations = std::move(movies);
  return p;
}

std::vector<ngppack::Animation> Symbols() {
  std::vector<ngppack::Animation> symbols = {Movie("c_dorvel", YearMark().front().children)};
  // Each mark holds one clip named after it, is_hantei_save for hantei_save, so a path that
  // resolves can tell which symbol is in place.
  for (const char *mark : {"hantei_save", "hantei_crash", "hantei_comp", "hantei_ult", "hantei_per"})
    symbols.push_back(Movie(mark, {{std::string("is_") + mark}}));
  // This symbol and the next hold the icon names of Grade(); only is_single and is_double tell
  // them apart.
  symbols.push_back(Movie("grade_single", {{"grade_icon_befor_usr"}, {"grade_icon_usr"}, {"is_single"}}));
  symbols.push_back(Movie("grade_double", {{"grade_icon_befor_usr"}, {"grade_icon_usr"}, {"is_double"}}));
  return symbols;
}

std::vector<ngppack::Animation> FrameMovies(bool with_third) {
  std::vector<ngppack::Animation> movies = {Movie("collection_frame", FrameClips()),
                                            Movie("collection_frame2", FrameClips())};
  // Left out for face_171, so card 20 finds no layout and its slot fails.
  if (with_third) movies.push_back(Movie("collection_frame3", FrameClips()));
  for (ngppack::Animation &symbol : Symbols()) movies.push_back(symbol);
  return movies;
}

}  // namespace

const std::vector<std::string> &BitmapNames() {
  // The place in the list fixes a bitmap's width, so a name put in the middle makes every later
  // one a pixel wider. Names have to stay unique, since the tests tell bitmaps apart by them.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {
        "frame_sil",      "frame_gold",     "frame_lg01",     "frame_vesk01",   "frame_white2",  "frame_creator",
        "frame_sil_name", "frame_gold_name", "frame_vesk_name", "moni_01_nov_cd", "moni_02_adv_cd", "moni_03_exh_cd",
        "moni_04_vvd_cd", "moni_04_hvn_cd", "moni_04_grv_cd", "moni_04_inf_cd", "moni_04_max_cd", "c_dorvel_am",
        "c_vesk",         "c_internet",     "c_exit",         "c_mixi",         "grade_d",        "grade_c",
        "grade_b",        "grade_a",        "grade_a_puls",   "grade_aa",       "grade_aa_puls",  "grade_aaa",
        "grade_aaa_puls", "grade_s",        "dot2",           "b04_skill",      "chara_illust"};
    // 35 names come before these, so ms_diff_num_s0 is 36 pixels wide and c_suji_0 is 37.
    for (int d = 0; d <= 9; d++) {
      list.push_back("ms_diff_num_s" + std::to_string(d));
      list.push_back("c_suji_" + std::to_string(d));
    }
    return list;
  }();
  return names;
}

std::vector<ngppack::Package> FacePackages() {
  std::vector<ngppack::Animation> results = {Movie("collection_result", ResultClips()),
                                             Movie("collection_total_result", TotalResultClips()),
                                             Movie("collection_skill", SkillClips())};
  for (ngppack::Animation &symbol : Symbols()) results.push_back(symbol);
  // The names must match the paths in kFaceTable without their .ifs ending, or a package id leads
  // to no file.
  return {Package("face_170", FrameMovies(true)),      Package("face_171", FrameMovies(false)),
          Package("face_172", FrameMovies(true)),      Package("face_173", results),
          Package("face_232", {Movie("unused", {})}), Package("skill_rank", {Movie("skill_05", {{"rank"}})})};
}

ngppack::Package CardPicturePackage(const std::string &texture) {
  ngppack::Package p;
  p.name = texture;
  ngppack::Texture bitmap;
  bitmap.name = texture + "-tex";
  bitmap.format = "argb8888";
  bitmap.mag_filter = bitmap.min_filter = "linear";
  bitmap.wrap_s = bitmap.wrap_t = "clamp";
  bitmap.width = bitmap.height = 8;
  ngppack::Image image;
  // Named like the package, since the catalogue's texture field gives one name for both.
  image.name = texture;
  // Half pixels again: 16 covers the whole 8-pixel bitmap.
  const uint16_t rect[4] = {0, 16, 0, 16};
  std::copy(rect, rect + 4, image.uvrect);
  std::copy(rect, rect + 4, image.imgrect);
  image.pixels.seed = 3;
  bitmap.images = {image};
  p.textures = ngppack::TextureList{"none", {bitmap}};
  p.animations = {Movie(texture + "-movie", {})};
  return p;
}

}  // namespace face_test
