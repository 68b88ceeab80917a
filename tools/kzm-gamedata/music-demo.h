// The demo music database and the answers that go with it: the music file
// of thirty musics (the content's tracks, the musics the game treats
// specially, one of each defect the loader repairs and the generated
// music's source musics), a generated file of
// every music id for benchmarks, the common answer's day overrides, a
// music-record answer and a play-start answer. Each depends on nothing but
// this code.
#ifndef KZM_GAMEDATA_MUSIC_DEMO_H
#define KZM_GAMEDATA_MUSIC_DEMO_H

#include <string>

std::string music_db_demo();
// count musics with ids 0 .. count - 1, all difficulties.
std::string music_db_generated(int count);
// The "<music>" group of the common answer (without the answer's root).
std::string music_overrides_demo();
std::string music_record_answer_demo();
std::string play_start_answer_demo();
// The title of a demo music, nullptr for an id the file lacks; every demo
// music has the same artist.
const char *music_demo_title(int id);
extern const char kMusicDemoArtist[];

#endif
