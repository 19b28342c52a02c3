#pragma once

#include "texts/Message.h"

namespace kwc2hx {

// The "Processing..." window as the writer drives it: opened before the first file, a range of one
// step per file of the project, the part being written named as its files begin ("Wing L.1 (part 3
// of 9)"), a step after each file, closed after the last file (also when writing fails). Its texts are
// sentences that each display says in its own language.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  virtual void Open() {}
  virtual void SetRange(int files) { (void)files; }
  virtual void SetText(const Message& text) { (void)text; }
  virtual void Step() {}
  // Something the user must hear while the writer waits (another run holds the directory); the
  // window shows it under its bar, a terminal on a line of its own.
  virtual void Notice(const Message& text) { SetText(text); }
  // Called every few tens of milliseconds while the writer waits, so that a window still takes the
  // user's Cancel.
  virtual void Waiting() {}
  virtual void Close() {}
};

}  // namespace kwc2hx
