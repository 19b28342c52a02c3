#include "shell/ProgressWindow.h"

#include <commctrl.h>

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/StopRequest.h"
#include "shell/ActivationScope.h"
#include "shell/ComApartment.h"
#include "shell/LanguageResources.h"
#include "shell/Texts.h"
#include "shell/Win32Module.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

// How often, at most, the window looks at its queue while the writer works: often enough for a click to
// be answered at once, rarely enough to cost nothing beside the files.
constexpr ULONGLONG kLookEveryMs = 30;
// How long the last state stays unless the user takes to it: long enough to read where the project went,
// short enough that nobody has to click it away.
constexpr DWORD kDoneShownMs = 5000;
// The most lines of the last state's text shown at once; more scroll.
constexpr int kDoneMostLines = 12;
// What stands for the middle of a part's name that does not fit.
constexpr wchar_t kCut[] = L"...";

// `text` from the code page the narrow functions read, and back.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
  if (length > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
  return text;
}

// How wide `text` is drawn in the control's font, in pixels.
class TextWidth {
 public:
  explicit TextWidth(HWND control)
      : control_(control),
        dc_(GetDC(control)),
        before_(SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)))) {}
  ~TextWidth() {
    SelectObject(dc_, before_);
    ReleaseDC(control_, dc_);
  }
  TextWidth(const TextWidth&) = delete;
  TextWidth& operator=(const TextWidth&) = delete;

  LONG operator()(const std::wstring& text) const {
    SIZE extent = {};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
  }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ before_;
};

// The line of `text` as `label` can show it whole: a part's line whose name is too long keeps the name's
// beginning and end around "...", as much of them as fits beside its counts. Other lines as they are:
// the label ends them with "..." itself.
std::string FittedLine(HWND label, const Message& text, UserLanguage language) {
  const std::string line = Say(text, language);
  if (label == nullptr || text.Id() != "IDS_PROGRESS_PART"_text || text.Values().empty()) return line;
  RECT room = {};
  GetClientRect(label, &room);
  const TextWidth width(label);
  if (width(Wide(line)) <= room.right) return line;
  const std::wstring name = Wide(Say(text.Values().front(), language));
  std::vector<Message> values = text.Values();
  const auto shortened = [&](std::size_t kept) {
    const std::size_t tail = kept / 2;
    values.front() = Narrow(name.substr(0, kept - tail) + kCut + name.substr(name.size() - tail));
    return Wide(Say(Message("IDS_PROGRESS_PART"_text, values), language));
  };
  // The most characters of the name that fit, found by halving: the width grows with them.
  std::size_t fits = 0, tooMany = name.size();
  while (tooMany - fits > 1) {
    const std::size_t kept = (fits + tooMany) / 2;
    (width(shortened(kept)) <= room.right ? fits : tooMany) = kept;
  }
  return Narrow(shortened(fits));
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

// Nothing in it can throw: it asks for the stop and disables the button, or in the last state closes the
// window and opens the folder.
INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    CentreWindow(window);
    return FALSE;  // the focus would activate the window before its owner is disabled: Open sets it
  }
  auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message != WM_COMMAND || self == nullptr) return FALSE;
  const int id = LOWORD(wParam);
  if (self->done_) {
    // Close, Enter, Escape and Alt+F4 all end the last state; "Open folder" too, once the folder opens.
    if (id == IDOK || id == IDCANCEL) self->closeAsked_ = true;
    if (id == IDC_OPEN_FOLDER) {
      // The shell may hand the folder to an extension, which wants COM on the thread.
      const ComApartment com;
      const auto opened = reinterpret_cast<INT_PTR>(
          ShellExecuteA(window, "open", self->folder_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
      if (opened > 32) self->closeAsked_ = true;
    }
    return TRUE;
  }
  // Cancel, Escape and Alt+F4 all come as IDCANCEL.
  if (id == IDCANCEL) {
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    if (cancel != nullptr && IsWindowEnabled(cancel)) {
      RequestStop();
      EnableWindow(cancel, FALSE);
    }
    return TRUE;
  }
  return FALSE;
}

ProgressWindow::~ProgressWindow() {
  Dismiss();
}

void ProgressWindow::Open() {
  Dismiss();
  const ActivationScope themed;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const HINSTANCE module = ModuleInstance();
  const HWND host = HostWindow();
  const std::vector<unsigned char> popup = PopupTemplate(module, language_);
  if (!popup.empty()) {
    window_ = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(popup.data()), host,
                                         ProgressProc, reinterpret_cast<LPARAM>(this));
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
  const HWND label = GetDlgItem(window_, IDC_PROGRESS_PART);
  SetWindowTextA(label, FittedLine(label, text, language_).c_str());
  UpdateWindow(label);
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
  // The window stays for the run's result; Dismiss takes it away.
  TakeMessages(true);
}

void ProgressWindow::Dismiss() {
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
  done_ = false;
  closeAsked_ = false;
}

void ProgressWindow::LayOutDone() {
  const HWND text = GetDlgItem(window_, IDC_DONE_TEXT);
  const HWND close = GetDlgItem(window_, IDOK);
  const HWND open = GetDlgItem(window_, IDC_OPEN_FOLDER);
  if (text == nullptr || close == nullptr || open == nullptr) return;
  // The text's box as tall as its lines, between its template's height and a screenful of them.
  RECT box = {};
  GetWindowRect(text, &box);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
  TEXTMETRICW metrics = {};
  {
    const HDC dc = GetDC(text);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(text, dc);
  }
  const int lines =
      std::clamp(static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0)), 1, kDoneMostLines);
  const LONG extra = std::max<LONG>(0, lines * metrics.tmHeight - (box.bottom - box.top));
  SetWindowPos(text, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons below it, and the window down to the template's margin under them.
  for (const HWND button : {open, close}) {
    RECT place = {};
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(button, nullptr, place.left, place.top + extra, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT buttons = {};
  GetWindowRect(close, &buttons);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&buttons), 2);
  RECT margin = {0, 0, 7, 7};
  MapDialogRect(window_, &margin);
  RECT client = {}, frame = {};
  GetClientRect(window_, &client);
  GetWindowRect(window_, &frame);
  const LONG grow = buttons.bottom + margin.bottom - client.bottom;
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CentreWindow(window_);
}

bool ProgressWindow::ShowDone(const std::string& text, const std::string& folder,
                              const std::function<void(HWND)>& first) {
  if (window_ == nullptr) return false;
  const ActivationScope themed;
  folder_ = folder;
  done_ = true;
  closeAsked_ = false;
  if (progressBar_ != nullptr) {
    // Full, as the run is: a project without parts has a range of one file, and so does every other.
    PBRANGE range = {};
    SendMessageA(progressBar_, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    SendMessageA(progressBar_, PBM_SETPOS, range.iHigh, 0);
  }
  ShowWindow(GetDlgItem(window_, IDC_PROGRESS_PART), SW_HIDE);
  ShowWindow(GetDlgItem(window_, IDCANCEL), SW_HIDE);
  SendDlgItemMessageA(window_, IDC_DONE_ICON, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_INFORMATION)), 0);
  SetDlgItemTextA(window_, IDC_DONE_TEXT, text.c_str());
  LayOutDone();
  for (const int id : {IDC_DONE_ICON, IDC_DONE_TEXT, IDC_OPEN_FOLDER, IDOK})
    ShowWindow(GetDlgItem(window_, id), SW_SHOW);
  // Enter closes it; the focus on Close, as Cancel had it.
  SendMessageA(window_, DM_SETDEFID, IDOK, 0);
  SetFocus(GetDlgItem(window_, IDOK));
  UpdateWindow(window_);
  if (first) first(window_);

  // A modal loop of its own, as a dialog box has, for a few seconds: the host's windows keep painting,
  // its input stays with us. A click or a key in the window keeps it until the user closes it, so that it
  // does not vanish under someone copying its path.
  const ULONGLONG deadline = GetTickCount64() + kDoneShownMs;
  bool kept = false;
  while (window_ != nullptr && IsWindow(window_) && !closeAsked_) {
    const ULONGLONG now = GetTickCount64();
    if (!kept && now >= deadline) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, kept ? INFINITE : static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    while (!closeAsked_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The host is ending: its loop must see the quit, and we go at once.
        PostQuitMessage(static_cast<int>(message.wParam));
        closeAsked_ = true;
        break;
      }
      const bool ours = message.hwnd == window_ || IsChild(window_, message.hwnd);
      if (ours && (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
                   message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN))
        kept = true;
      if (!IsDialogMessageA(window_, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  Dismiss();
  return true;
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
