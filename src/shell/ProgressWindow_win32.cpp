#include "shell/ProgressWindow.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "files/StopRequest.h"
#include "shell/ActivationScope.h"
#include "shell/LanguageResources.h"
#include "shell/Texts.h"
#include "shell/Win32Module.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

// How often, at most, the window looks at its queue while the writer works: often enough for a click to
// be answered at once, rarely enough to cost nothing beside the files.
constexpr ULONGLONG kLookEveryMs = 30;

// Nothing in it can throw: it asks for the stop and disables the button.
INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM) noexcept {
  if (message == WM_INITDIALOG) {
    CentreWindow(window);
    return FALSE;  // the focus would activate the window before its owner is disabled: Open sets it
  }
  // Cancel, Escape and Alt+F4 all come as IDCANCEL.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    if (cancel != nullptr && IsWindowEnabled(cancel)) {
      RequestStop();
      EnableWindow(cancel, FALSE);
    }
    return TRUE;
  }
  return FALSE;
}

// The template of "Processing..." with its child style exchanged for a pop-up's: a child window can be
// neither active nor modal, and the system creates none without a parent.
std::vector<unsigned char> PopupTemplate(HINSTANCE module, UserLanguage language) {
  std::vector<unsigned char> copy = DialogTemplateFrom(module, IDD_PROCESSING, language);
  if (copy.size() < sizeof(DLGTEMPLATE)) return {};
  WORD head[2];
  std::memcpy(head, copy.data(), sizeof head);
  // An extended template starts with version 1 and 0xFFFF; its style follows the help id and the extended
  // style.
  const std::size_t styleOffset = head[0] == 1 && head[1] == 0xFFFF ? 12 : 0;
  if (copy.size() < styleOffset + sizeof(DWORD)) return {};
  DWORD style;
  std::memcpy(&style, copy.data() + styleOffset, sizeof style);
  // Shown once its owner is disabled, so that the activation passes from the one to the other.
  style = (style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
  std::memcpy(copy.data() + styleOffset, &style, sizeof style);
  return copy;
}

}  // namespace

ProgressWindow::~ProgressWindow() {
  Close();
}

void ProgressWindow::Open() {
  Close();
  const ActivationScope themed;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const HINSTANCE module = ModuleInstance();
  const HWND host = HostWindow();
  const std::vector<unsigned char> popup = PopupTemplate(module, language_);
  if (!popup.empty()) {
    window_ = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(popup.data()), host,
                                         ProgressProc, 0);
  }
  // A window that cannot be created leaves the writer without a progress display, nothing more.
  if (window_ == nullptr) return;
  progressBar_ = GetDlgItem(window_, IDC_PROGRESS_BAR);
  // The host takes no input while the run writes, as under a modal dialog; a window the host had
  // disabled itself stays so afterwards.
  owner_ = host;
  ownerDisabled_ = host != nullptr && !EnableWindow(host, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetActiveWindow(window_);
  // The focus on Cancel, so that Space and Escape press it.
  SetFocus(GetDlgItem(window_, IDCANCEL));
  UpdateWindow(window_);
  TakeMessages(true);
}

void ProgressWindow::SetRange(int files) {
  if (progressBar_ == nullptr) return;
  // The 16-bit range of the classic message holds up to 65,535 steps; a bigger project takes the
  // 32-bit one.
  if (files <= 0xFFFF) {
    SendMessageA(progressBar_, PBM_SETRANGE, 0, MAKELPARAM(0, files));
  } else {
    SendMessageA(progressBar_, PBM_SETRANGE32, 0, files);
  }
  SendMessageA(progressBar_, PBM_SETSTEP, 1, 0);
  UpdateWindow(progressBar_);
}

void ProgressWindow::SetText(const Message& text) {
  if (window_ == nullptr) return;
  SetDlgItemTextA(window_, IDC_PROGRESS_PART, Say(text, language_).c_str());
  UpdateWindow(GetDlgItem(window_, IDC_PROGRESS_PART));
  TakeMessages(false);
}

void ProgressWindow::Step() {
  if (progressBar_ == nullptr) return;
  SendMessageA(progressBar_, PBM_STEPIT, 0, 0);
  UpdateWindow(progressBar_);
  TakeMessages(false);
}

void ProgressWindow::Waiting() {
  TakeMessages(false);
}

void ProgressWindow::Close() {
  if (window_ != nullptr) {
    const bool wasActive = GetActiveWindow() == window_;
    // The owner is enabled before the window goes, so that the system can hand it the activation.
    if (ownerDisabled_) EnableWindow(owner_, TRUE);
    DestroyWindow(window_);
    if (wasActive && owner_ != nullptr && IsWindow(owner_) && GetActiveWindow() != owner_)
      SetActiveWindow(owner_);
  }
  window_ = nullptr;
  progressBar_ = nullptr;
  owner_ = nullptr;
  ownerDisabled_ = false;
}

void ProgressWindow::TakeMessages(bool now) {
  if (window_ == nullptr) return;
  const ULONGLONG tick = GetTickCount64();
  if (!now && tick - lastLook_ < kLookEveryMs) return;
  lastLook_ = tick;
  const ActivationScope themed;
  MSG message;
  // Only the window's own messages and its controls': the host's stay queued for its own loop.
  while (window_ != nullptr && PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(window_, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

}  // namespace kwc2hx
