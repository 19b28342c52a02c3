#pragma once

namespace kwc2hx {

// The "Processing..." window as the writer drives it: opened before the first file, a range of one
// step per part written, a step after each part, closed after the last file (also when writing fails).
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  virtual void Open() {}
  virtual void SetRange(int parts) { (void)parts; }
  virtual void Step() {}
  virtual void Close() {}
};

}  // namespace kwc2hx
