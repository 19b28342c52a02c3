#pragma once

#include <windows.h>

#include <functional>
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
//
// The writer's Close leaves the window as it is, so that a run that put its project in place can show
// its result there (ShowDone); anything else the run shows first takes it away (Dismiss), and so does
// the end of the run, at the latest: the window never outlives the host's call.
class ProgressWindow : public ProgressDisplay {
 public:
  // The window's template in `language`.
  explicit ProgressWindow(UserLanguage language) : language_(language) {}
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  ~ProgressWindow() override;

  void Open() override;
  void SetRange(int files) override;
  // A part's line ("Wing L.1 (part 3 of 9)") is fitted to the label: a long name gives way in its
  // middle, so that the counts stay whole.
  void SetText(const Message& text) override;
  void Step() override;
  void Waiting() override;
  void Close() override;

  // The window's last state: the bar full, the information icon, `text` (lines separated by CR LF) in
  // place of the part's line, "Open folder" for `folder` and Close in place of Cancel. `first` runs once it
  // shows (a box over it: the warnings); then the window stays five seconds, or until the user closes it
  // once they have clicked or typed in it, and goes. False, with nothing shown, when there is no window.
  bool ShowDone(const std::string& text, const std::string& folder, const std::function<void(HWND)>& first);
  // Takes the window away, giving the host back its input.
  void Dismiss();

 private:
  friend INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  // Dispatches what is queued for the window and its controls, and nothing of the host's.
  void TakeMessages(bool now);
  // The window grown to its last state's height, the text's lines all shown.
  void LayOutDone();

  UserLanguage language_;
  HWND window_ = nullptr;
  HWND progressBar_ = nullptr;
  HWND owner_ = nullptr;
  bool ownerDisabled_ = false;  // by Open, so Dismiss enables it again
  ULONGLONG lastLook_ = 0;
  bool done_ = false;        // in its last state
  bool closeAsked_ = false;  // Close, Escape or "Open folder" in the last state
  std::string folder_;       // what "Open folder" opens
};

}  // namespace kwc2hx
