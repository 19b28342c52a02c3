#include "shell/ProgressWindow.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "shell/Win32Module.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    CentreWindow(window);
    return FALSE;  // takes no input, so it takes no focus either
  }
  return FALSE;
}

// The template of "Processing..." with its child style exchanged for a pop-up's, for a host without an active
// window: the system creates no child window without a parent.
std::vector<unsigned char> PopupTemplate(HINSTANCE module) {
  const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDD_PROCESSING), RT_DIALOG);
  if (resource == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  const DWORD size = SizeofResource(module, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr || size < sizeof(DLGTEMPLATE)) return {};
  std::vector<unsigned char> copy(static_cast<const unsigned char*>(bytes),
                                  static_cast<const unsigned char*>(bytes) + size);
  WORD head[2];
  std::memcpy(head, copy.data(), sizeof head);
  // An extended template starts with version 1 and 0xFFFF; its style follows the help id and the extended
  // style.
  const std::size_t styleOffset = head[0] == 1 && head[1] == 0xFFFF ? 12 : 0;
  if (copy.size() < styleOffset + sizeof(DWORD)) return {};
  DWORD style;
  std::memcpy(&style, copy.data() + styleOffset, sizeof style);
  style = (style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
  std::memcpy(copy.data() + styleOffset, &style, sizeof style);
  return copy;
}

}  // namespace

ProgressWindow::~ProgressWindow() {
  Close();
}

void ProgressWindow::Open() {
  Close();
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const HINSTANCE module = ModuleInstance();
  const HWND host = HostWindow();
  if (host != nullptr) {
    window_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PROCESSING), host, ProgressProc, 0);
  }
  if (window_ == nullptr) {
    const std::vector<unsigned char> popup = PopupTemplate(module);
    if (!popup.empty()) {
      window_ = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(popup.data()), host,
                                           ProgressProc, 0);
    }
  }
  // A window that cannot be created leaves the writer without a progress display, nothing more.
  if (window_ == nullptr) return;
  progressBar_ = GetDlgItem(window_, IDC_PROGRESS_BAR);
  ShowWindow(window_, SW_SHOWNA);
  UpdateWindow(window_);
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

void ProgressWindow::SetText(const std::string& text) {
  if (window_ == nullptr) return;
  SetDlgItemTextA(window_, IDC_PROGRESS_PART, text.c_str());
  UpdateWindow(GetDlgItem(window_, IDC_PROGRESS_PART));
}

void ProgressWindow::Step() {
  if (progressBar_ == nullptr) return;
  SendMessageA(progressBar_, PBM_STEPIT, 0, 0);
  UpdateWindow(progressBar_);
}

void ProgressWindow::Close() {
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  progressBar_ = nullptr;
}

}  // namespace kwc2hx
