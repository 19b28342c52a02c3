// Plays the user of the setup program or its uninstaller, page by page, writing what each page and box
// says into a transcript and marking each text that does not fit its control.
//
//   kwc2hx_setup_pages TRANSCRIPT COMMAND_LINE STEP...
//
// Steps, one argument each:
//   page NAME        waits for the next page of the wizard (pages with a progress bar are passed by),
//                    notes its texts and, with KWC2HX_SHOTS set to a folder, asks for a picture of it
//                    (NAME.request in the folder, holding the window's bounds; none for "-") and waits
//                    until it is taken
//   done NAME        as page, for a page with a progress bar once its work is done (the uninstaller's last)
//   next|back|cancel presses the wizard's button
//   type TEXT        types TEXT into the page's folder field
//   box NAME ANSWER  waits for a message box, notes its text, pictures it over the wizard (unless NAME
//                    is "-") and answers it: Yes, No or OK
//   browse NAME      presses the page's Browse... button, notes the folder browser's text, pictures it
//                    and cancels it
//   end              waits until the setup program has ended and its window is gone; notes its exit code
// The wizard is found as the only visible dialog that holds a dialog of its own (its page): the
// uninstaller runs from a copy of itself, in a process of its own.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 30000;
std::FILE* transcript = nullptr;
HANDLE setupProcess = nullptr;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

void Note(const std::string& line) {
  std::fprintf(transcript, "%s\n", line.c_str());
  std::fflush(transcript);
}

// The setup program goes too, so that the next run does not meet its window.
[[noreturn]] void Fail(const std::string& what) {
  Note("FAILED: " + what);
  if (setupProcess != nullptr) TerminateProcess(setupProcess, 1);
  std::exit(1);
}

// Line ends as "\n" so that the transcript keeps one text per line.
std::string Quoted(const std::wstring& text) {
  std::string out = "\"";
  for (const char c : Utf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[4096] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer),
                      SMTO_ABORTIFHUNG, 5000, &length);
  return std::wstring(buffer, length);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct TopWindows {
  HWND wizard = nullptr;
  HWND box = nullptr;
  HWND browser = nullptr;
};

BOOL CALLBACK SortTopWindow(HWND window, LPARAM data) {
  if (!IsWindowVisible(window) || ClassOf(window) != L"#32770") return TRUE;
  auto* found = reinterpret_cast<TopWindows*>(data);
  if (FindWindowExW(window, nullptr, L"#32770", nullptr) != nullptr) {
    found->wizard = window;
  } else if (FindWindowExW(window, nullptr, L"SysTreeView32", nullptr) != nullptr) {
    found->browser = window;
  } else {
    found->box = window;
  }
  return TRUE;
}

TopWindows Find() {
  TopWindows found;
  EnumWindows(SortTopWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The page shown: the wizard keeps the page it leaves for a moment, hidden.
HWND Page(HWND wizard) {
  for (HWND page = FindWindowExW(wizard, nullptr, L"#32770", nullptr); page != nullptr;
       page = FindWindowExW(wizard, page, L"#32770", nullptr)) {
    if (IsWindowVisible(page)) return page;
  }
  return nullptr;
}

template <typename Ready>
HWND WaitFor(Ready ready, const std::string& what) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
    if (const HWND window = ready(Find())) return window;
    Sleep(50);
  }
  Fail("waiting for " + what);
}

// Whether a label's or a check box's text fits it, measured as the control draws it.
bool Fits(HWND control) {
  const std::wstring text = TextOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const bool isStatic = ClassOf(control) == L"Static";
  RECT client = {};
  GetClientRect(control, &client);
  const HDC dc = GetDC(nullptr);
  // Another process's font cannot be looked into; these are the wizard's: its dialog font, bold for the
  // header's title, bold at 12 points for the title of the first and the last page.
  LOGFONTW font = {};
  const int id = GetDlgCtrlID(control);
  font.lfHeight = -MulDiv(id == 1201 ? 12 : 8, GetDeviceCaps(dc, LOGPIXELSY), 72);
  font.lfWeight = id == 1201 || id == 1037 ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(font.lfFaceName, L"MS Shell Dlg");
  const HFONT own = CreateFontIndirectW(&font);
  const HGDIOBJ old = SelectObject(dc, own);
  UINT format = DT_CALCRECT | DT_EXPANDTABS;
  if (isStatic && (style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  LONG width = client.right;
  const bool wraps = isStatic ? (style & SS_TYPEMASK) == SS_LEFT : (style & BS_MULTILINE) != 0;
  if (wraps) format |= DT_WORDBREAK;
  // A check box's text begins after its box and a gap.
  const LONG typeBits = style & BS_TYPEMASK;
  if (!isStatic && typeBits != BS_GROUPBOX) width -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
  RECT needed = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
  SelectObject(dc, old);
  DeleteObject(own);
  ReleaseDC(nullptr, dc);
  if (!isStatic) return needed.right <= width;
  return needed.right <= width && needed.bottom <= client.bottom;
}

struct Labels {
  std::vector<HWND> controls;
};

BOOL CALLBACK AddLabel(HWND control, LPARAM data) {
  if (!IsWindowVisible(control)) return TRUE;
  const std::wstring name = ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  bool label = false;
  if (name == L"Static") {
    const LONG type = style & SS_TYPEMASK;
    label = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
            type == SS_SIMPLE;
  } else if (name == L"Button") {
    const LONG type = style & BS_TYPEMASK;
    label = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
            type == BS_AUTORADIOBUTTON || type == BS_GROUPBOX;
  }
  if (label && !TextOf(control).empty()) reinterpret_cast<Labels*>(data)->controls.push_back(control);
  return TRUE;
}

// Every label of WINDOW and of the windows in it, with " CUT" where its text does not fit.
void NoteLabels(HWND window) {
  Labels labels;
  EnumChildWindows(window, AddLabel, reinterpret_cast<LPARAM>(&labels));
  for (const HWND control : labels.controls) {
    Note("  label " + std::to_string(GetDlgCtrlID(control)) + " " + Quoted(TextOf(control)) +
         (Fits(control) ? "" : " CUT"));
  }
  const HWND page = Page(window);
  const HWND field = page != nullptr ? GetDlgItem(page, 1019) : nullptr;
  if (field != nullptr && IsWindowVisible(field)) Note("  field " + Quoted(TextOf(field)));
}

void Shot(const std::string& name, const std::vector<HWND>& windows) {
  wchar_t folder[MAX_PATH] = {};
  if (name == "-" || GetEnvironmentVariableW(L"KWC2HX_SHOTS", folder, MAX_PATH) == 0) return;
  // Lets the window that just opened paint itself.
  Sleep(500);
  RECT bounds = {};
  for (const HWND window : windows) {
    RECT own = {};
    GetWindowRect(window, &own);
    UnionRect(&bounds, &bounds, &own);
  }
  const std::wstring request = std::wstring(folder) + L"\\" + Wide(name) + L".request";
  std::FILE* file = _wfopen(request.c_str(), L"w");
  if (file == nullptr) Fail("writing the request for " + name);
  std::fprintf(file, "%ldx%ld+%ld+%ld\n", bounds.right - bounds.left, bounds.bottom - bounds.top, bounds.left,
               bounds.top);
  std::fclose(file);
  for (DWORD waited = 0; GetFileAttributesW(request.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 50) {
    if (waited > kWaitMs) Fail("the picture " + name);
    Sleep(50);
  }
}

void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND lastPage = nullptr;

// A new page, no box over it, the same for a quarter of a second; a page with a progress bar only when
// FINISHED asks for one whose work is done.
void NotePage(const std::string& name, bool finished) {
  HWND wizard = nullptr;
  HWND page = nullptr;
  DWORD steady = 0;
  for (DWORD waited = 0;; waited += 50) {
    if (waited > kWaitMs) Fail("waiting for the page " + name);
    const TopWindows found = Find();
    const HWND now = found.wizard != nullptr ? Page(found.wizard) : nullptr;
    const HWND bar = now != nullptr ? FindWindowExW(now, nullptr, L"msctls_progress32", nullptr) : nullptr;
    const bool progress = bar != nullptr && IsWindowVisible(bar);
    const bool wanted = finished ? progress && IsWindowEnabled(GetDlgItem(found.wizard, IDOK)) : !progress;
    if (now != nullptr && now != lastPage && found.box == nullptr && wanted && now == page) {
      steady += 50;
      if (steady >= 250) {
        wizard = found.wizard;
        break;
      }
    } else {
      steady = 0;
    }
    page = now;
    Sleep(50);
  }
  lastPage = page;
  Note("page " + name + ": " + Quoted(TextOf(wizard)));
  NoteLabels(wizard);
  Shot(name, {wizard});
}

void NoteBox(const std::string& name, const std::string& answer) {
  const HWND box = WaitFor([](const TopWindows& found) { return found.box; }, "a message box");
  Note("box " + Quoted(TextOf(GetDlgItem(box, 0xFFFF))) + " -> " + answer);
  const HWND wizard = Find().wizard;
  if (wizard != nullptr) {
    Shot(name, {wizard, box});
  } else {
    Shot(name, {box});
  }
  Press(box, answer == "Yes" ? IDYES : answer == "No" ? IDNO : IDOK);
  for (DWORD waited = 0; IsWindow(box) && IsWindowVisible(box); waited += 50) {
    if (waited > kWaitMs) Fail("the message box did not close");
    Sleep(50);
  }
}

void NoteBrowser(const std::string& name) {
  const HWND wizard = Find().wizard;
  if (wizard == nullptr) Fail("no wizard to browse from");
  Press(Page(wizard), 1001);
  const HWND browser = WaitFor([](const TopWindows& found) { return found.browser; }, "the folder browser");
  Sleep(250);
  Note("browser " + name + ": " + Quoted(TextOf(browser)));
  NoteLabels(browser);
  Shot(name, {wizard, browser});
  Press(browser, IDCANCEL);
  for (DWORD waited = 0; IsWindow(browser) && IsWindowVisible(browser); waited += 50) {
    if (waited > kWaitMs) Fail("the folder browser did not close");
    Sleep(50);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kwc2hx_setup_pages TRANSCRIPT COMMAND_LINE STEP...\n");
    return 2;
  }
  transcript = _wfopen(argv[1], L"wb");
  if (transcript == nullptr) return 2;
  std::wstring command = argv[2];
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    Fail("starting " + Utf8(command));
  }
  CloseHandle(process.hThread);
  setupProcess = process.hProcess;
  for (int i = 3; i < argc; ++i) {
    const std::string step = Utf8(argv[i]);
    const size_t space = step.find(' ');
    const std::string verb = step.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : step.substr(space + 1);
    if (verb == "page" || verb == "done") {
      NotePage(rest, verb == "done");
    } else if (verb == "next" || verb == "back" || verb == "cancel") {
      const HWND wizard = WaitFor([](const TopWindows& found) { return found.wizard; }, "the wizard");
      Press(wizard, verb == "next" ? IDOK : verb == "back" ? 3 : IDCANCEL);
    } else if (verb == "type") {
      const HWND wizard = WaitFor([](const TopWindows& found) { return found.wizard; }, "the wizard");
      const HWND field = GetDlgItem(Page(wizard), 1019);
      if (field == nullptr) Fail("no folder field on the page");
      const std::wstring text = Wide(rest);
      SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                          5000, nullptr);
      Note("type " + rest);
    } else if (verb == "box") {
      const size_t gap = rest.find(' ');
      NoteBox(rest.substr(0, gap), gap == std::string::npos ? "OK" : rest.substr(gap + 1));
    } else if (verb == "browse") {
      NoteBrowser(rest);
    } else if (verb == "end") {
      if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0)
        Fail("the setup program did not end");
      for (DWORD waited = 0; Find().wizard != nullptr; waited += 50) {
        if (waited > kWaitMs) Fail("the wizard stayed");
        Sleep(50);
      }
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      Note("exit " + std::to_string(code));
    } else {
      Fail("no step " + step);
    }
  }
  CloseHandle(process.hProcess);
  std::fclose(transcript);
  return 0;
}
