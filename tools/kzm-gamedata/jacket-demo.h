// The demo jackets of the demo musics, as PNG files in the layout of the
// game's "/data/music": "<id>_<ascii>/jk_<id>_<n><suffix>.png", n the
// difficulty + 1, suffix "_b" (676 x 676), "_s" (108 x 108) or none
// (300 x 300). Most musics have every number of every size; music 12
// ("first_light") has only the big jacket number 1, and music 26
// ("starfall") has a zero-byte normal jacket number 1 besides its others.
// Each shows the music's title and artist over its ground. The dummy
// jackets belong to the graphics content, not here. PNG without a time
// chunk, so the bytes depend on nothing but this file and the font.
#ifndef KZM_GAMEDATA_JACKET_DEMO_H
#define KZM_GAMEDATA_JACKET_DEMO_H

#include <string>
#include <vector>

// What a jacket shows: the title of a music id (nullptr: none) and the
// artist.
struct JacketText {
  const char *(*title_of)(int id);
  const char *artist;
};

// One line of text on a demo picture: the em in pixels and the row of
// its middle; a line too wide for the picture is drawn smaller.
struct PictureLine {
  std::string text;
  int em, middle;
};
// A demo picture as the jackets are drawn, width x height, on a ground in
// a colour of `id` and `number`, each line white over a dark band: false
// with *error set when it cannot be written.
bool write_demo_picture(const std::string &path, int width, int height, int id, int number,
                        const std::vector<PictureLine> &lines, std::string *error);

// 0 on success, else -1 with *error set.
int gamedata_demo_write_jackets(const std::string &music_dir, const JacketText &text, std::string *error);
// Only the jackets of the content's own tracks, every number and size.
int gamedata_demo_write_content_jackets(const std::string &music_dir, const JacketText &text,
                                        std::string *error);

#endif
