// The game data made with the data tool's demo music database loaded, for
// the tests that walk the musics.
#ifndef DEVTEST_TESTS_DEMO_MUSIC_DB_H
#define DEVTEST_TESTS_DEMO_MUSIC_DB_H

namespace devtest_test {

// The game helpers' rules installed and every game data object made; false
// when the database does not load. DestroyAllGameData undoes it.
bool CreateGameDataWithDemoMusics();

}  // namespace devtest_test

#endif
