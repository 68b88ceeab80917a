// CMenuBG2: the menus' shared background, a looping movie played through
// the movie player. One instance: Open makes and shows it, later calls
// only switch its kind. Every kind plays the same movie, chosen by the
// cabinet's type. Main thread only, but for PrepareMovie.
#ifndef APP_MENU_BG2_H
#define APP_MENU_BG2_H

#include <cstdint>

#include "app-menu-component.h"

constexpr int32_t kMenuBackgroundPriority = 200;
// The cabinet type whose background is the VIP movie.
constexpr int32_t kMenuBackgroundVipCabinet = 4;

class CMenuBG2 : public CMenuComponentBase {
 public:
  // The instance, made and shown at the first call; later calls switch
  // the kind.
  static CMenuBG2 *Open(int32_t kind);
  static CMenuBG2 *GetInstance();
  static void Destroy();
  static void Close() { Destroy(); }
  // Any thread (a scene's loading thread): the movie an Open would start
  // is read and decoded ahead, so the Open only makes its texture.
  static void PrepareMovie();

  void Show(bool visible = true) { SetVisible(visible); }
  // Starts the kind's movie when the player is not playing it, then puts
  // the visibility on the player again.
  void RefreshMovie();

  void Release() override;
  bool Update() override;
  void Draw() override;
  // Shown: the movie loops and plays; hidden: it is rewound.
  void SetVisible(bool visible) override;

  int32_t GetKind() const { return kind_; }

 private:
  CMenuBG2() = default;
  ~CMenuBG2() override;
  void SetKind(int32_t kind);

  int32_t kind_ = 0;
};

// The background movie of a cabinet type.
const char *MenuBackgroundMovie(int32_t cabinetType);

#endif
