// The game data class family: one long-lived object per class, created and
// destroyed once by the game data manager, reset between players. Every
// class releases what it owns in its destructor; deleting through a base
// pointer frees the object with its own class's size.
//
// The operations here bring an object to its empty start state; reading
// files and answer documents into it comes with each class's own
// operations.
#ifndef GAMEDATA_BASE_H
#define GAMEDATA_BASE_H

class CBaseGameData {
 public:
  virtual ~CBaseGameData() = default;
  virtual void Initialize() = 0;
  virtual void Finalize() = 0;
  // Slots without an effect in every class; a few classes give some of them
  // bodies of their own, which are empty as well.
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  virtual void Reserved8() {}
  virtual void Reserved9() {}
  virtual void Reserved10() {}
  virtual void Reset() = 0;
  virtual bool IsValid() = 0;

 protected:
  CBaseGameData() = default;
  CBaseGameData(const CBaseGameData &) = delete;
  CBaseGameData &operator=(const CBaseGameData &) = delete;
};

#endif
