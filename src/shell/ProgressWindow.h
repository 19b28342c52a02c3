#pragma once

#include <windows.h>

#include <string>

#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// "Processing..." (IDD_PROCESSING) with its one progress bar, shown while the writer works. It lives in
// the host's active window as the template's centred child; without one it is a small pop-up.
// The writer dispatches no messages, so every change is painted at once.
class ProgressWindow : public ProgressDisplay {
 public:
  ProgressWindow() = default;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  ~ProgressWindow() override;

  void Open() override;
  void SetRange(int files) override;
  void SetText(const std::string& text) override;
  void Step() override;
  void Close() override;

 private:
  HWND window_ = nullptr;
  HWND progressBar_ = nullptr;
};

}  // namespace kwc2hx
