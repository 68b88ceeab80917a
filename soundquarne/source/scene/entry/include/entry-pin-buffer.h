// The four-digit PIN entry of a log-in: digits from the cabinet's keypad
// are taken only while the entry is open and not full; Commit keeps the
// entry for the confirmation and opens a fresh one. The digits are never
// shown, only counted. Main thread only.
#ifndef ENTRY_PIN_BUFFER_H
#define ENTRY_PIN_BUFFER_H

#include <cstdint>

constexpr int32_t kPinDigits = 4;

class PinInputBuffer {
 public:
  PinInputBuffer() { Init(); }

  void Init() { Clear(); }
  void Clear();
  void Commit();
  // Takes digits again after Clear.
  void Open() { open_ = true; }
  // The first keypad key pressed this frame (or, in the automatic input
  // mode, a digit now and then) goes to Press.
  void Update();
  // One key: 0..9 a digit, 10 the double-zero key, 12 none (no sound); a
  // key that reaches the entry plays its sound even when it added nothing.
  void Press(int32_t key);

  const char *GetDigits() const { return digits_; }
  int32_t GetLength() const { return length_; }
  int32_t GetCommitCount() const { return commitCount_; }
  bool IsOpen() const { return open_; }
  bool IsFull() const { return length_ >= kPinDigits; }
  // True also for an entry that is not four digits long.
  bool IsAllSameDigit() const;
  bool IsConfirmMatch() const;
  bool IsConfirmStage() const { return confirm_[0] != '\0'; }

 private:
  void Append(char digit);

  bool open_;
  char digits_[kPinDigits + 1];
  char confirm_[kPinDigits + 1];
  int32_t length_;
  int32_t commitCount_;
};

#endif
