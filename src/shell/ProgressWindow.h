#pragma once

#include <windows.h>

#include <string>

#include "texts/UserLanguage.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// "Processing..." (IDD_PROCESSING) with its progress bar and its Cancel button, shown while the writer
// works: a pop-up centred over the host's active window, which it owns and keeps disabled while it lives,
// as a modal window would; active itself, so that its caption shows where the user is. Cancel asks the
// run to stop (RequestStop) and is disabled from then on. The writer dispatches no messages, so every
// change is painted at once, and the window takes its own messages (a click on Cancel) whenever the
// writer reports, at most every few hundredths of a second.
class ProgressWindow : public ProgressDisplay {
 public:
  // The window's template in `language`.
  explicit ProgressWindow(UserLanguage language) : language_(language) {}
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  ~ProgressWindow() override;

  void Open() override;
  void SetRange(int files) override;
  void SetText(const Message& text) override;
  void Step() override;
  void Waiting() override;
  void Close() override;

 private:
  // Dispatches what is queued for the window and its controls, and nothing of the host's.
  void TakeMessages(bool now);

  UserLanguage language_;
  HWND window_ = nullptr;
  HWND progressBar_ = nullptr;
  HWND owner_ = nullptr;
  bool ownerDisabled_ = false;  // by Open, so Close enables it again
  ULONGLONG lastLook_ = 0;
};

}  // namespace kwc2hx
