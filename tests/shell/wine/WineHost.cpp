// A stand-in for the host application: loads the plug-in, calls ExecutePlugin on its main thread and,
// from a second thread, plays the user from a script, writing what it saw into a transcript.
//
//   kwc2hx_wine_host PLUGIN SCRIPT TRANSCRIPT
//   kwc2hx_wine_host --idle          (lives until it is killed)
//
// Script lines, run in order by the user's thread:
//   nowindow                 the host shows no window of its own (first line only)
//   registry FOLDER|none     sets the host's registry entry for its application folder (C:\kwforge
//                            unless a script says otherwise), or removes it
//   exchange PATH|none       puts PATH in place as the host's exchange file, or removes it
//   hold PATH                keeps PATH open for reading and writing, sharing both, to the end
//   lock PATH                keeps PATH open, sharing nothing, to the end: no one else may open it
//   cwd FOLDER               creates FOLDER and makes it the host's current directory
//   mkdir FOLDER             creates FOLDER, as another program might in the output directory
//   rmdir FOLDER             removes the empty FOLDER
//   call                     the host calls ExecutePlugin (and does not wait for it)
//   dialog                   waits for "Output Information", notes its owner, its fields, its line on
//                            the design and each label whose text does not fit it in the dialog's font
//   type ID TEXT             types TEXT (to the end of the line, may be empty) into edit ID
//   press OK|Cancel|Browse   presses the dialog's button; after OK waits until the dialog is gone or a
//                            message box shows over it
//   browser OK [ITEM]|Cancel waits for the folder browser, notes whether it is the new style (with
//                            "Make New Folder"), and takes ITEM under the desktop (or what it offers
//                            first), or cancels it
//   browser NewFolder        waits for the folder browser, presses "Make New Folder" and ends the
//                            editing of the new folder's name, keeping the name the browser gives
//   keys KEYS                presses KEYS on the keyboard, as the system's input: "Alt+P", "Tab", "x"
//   focus                    notes the id of the dialog's control that has the keyboard focus
//   selection                notes the control that has the focus, its text and the part selected
//   stop [Escape]            waits for "Processing..." to show its first step and clicks its Cancel with
//                            the mouse, or presses Escape
//   done [Close|Open|Escape|Keep]
//                            waits for the last state of "Processing...", notes its text, icon, buttons
//                            and focus, then presses Close, "Open folder" (which starts the system's file
//                            browser: for a look by hand, not for a scenario) or Escape, or clicks into
//                            its text, which keeps it open for the next line, or without any of them
//                            waits until it closes by itself
//   apartment multithreaded  the host's thread enters COM's multithreaded apartment before its next call
//   shot NAME                with KWC2HX_SHOTS set to a folder: after half a second, asks for a picture
//                            of the screen (NAME.request in the folder, holding the host's windows'
//                            bounds) and waits until it is taken (the request gone); nothing without it
//   field                    notes the text of the dialog's directory field
//   box Yes|No|OK            waits for a message box, notes its text, buttons, icon and owner, answers it
//   wait                     waits until the call has returned
//   finish SECONDS           waits up to SECONDS until the call has returned, answering OK to each
//                            message box it shows meanwhile: a run whose outcome is not known beforehand
// Lines that start with '#' are comments. The progress window is seen by a window hook on the host's
// thread, however briefly it lives.
//
// The user's thread never sends a message to a window of the busy host thread except to type into a
// dialog that is waiting for input, or to the progress window, which takes its messages while the writer
// works: another sent message would block until the writer is done.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "shell/resources/resource.h"

namespace {

constexpr DWORD kWaitMs = 15000;
constexpr char kHostClass[] = "Kwc2hxTestHost";
constexpr char kHostKey[] = "SOFTWARE\\MORVANE\\KWFORGE\\PATHS";
constexpr char kHostValue[] = "APPLICATIONPATH";
constexpr char kDefaultApplicationFolder[] = "C:\\kwforge";

CRITICAL_SECTION transcriptLock;
std::FILE* transcript = nullptr;
HWND hostWindow = nullptr;
DWORD hostThread = 0;
HANDLE callRequested = nullptr;
// Set by the script: the host's thread enters the multithreaded apartment before its next call.
bool multithreaded = false;
HANDLE callReturned = nullptr;
int (*executePlugin)() = nullptr;

void Note(const std::string& line) {
  EnterCriticalSection(&transcriptLock);
  std::fprintf(transcript, "%s\n", line.c_str());
  std::fflush(transcript);
  LeaveCriticalSection(&transcriptLock);
}

// A window's text as the system holds it, read without a message to the window's thread.
std::string TextOf(HWND window) {
  // Long enough for the warnings box, whose text runs to a few thousand characters.
  std::vector<wchar_t> wide(16384);
  const int length = InternalGetWindowText(window, wide.data(), static_cast<int>(wide.size()));
  std::vector<char> text(4 * wide.size());
  if (length > 0) {
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.data(), static_cast<int>(text.size()) - 1,
                        nullptr, nullptr);
  }
  return text.data();
}

// An edit control's text, asked of the dialog while it waits for input, so that it answers at once.
std::string EditText(HWND dialog, int id) {
  char text[4096] = {};
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 5000, &ignored)) {
    return "(no answer)";
  }
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

struct Search {
  bool (*matches)(HWND);
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(window) && search->matches(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the host's thread that `matches` accepts.
HWND FindHostWindow(bool (*matches)(HWND)) {
  Search search{matches, nullptr};
  EnumThreadWindows(hostThread, MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The captions of the plug-in's two windows in English, German and French, as the user's language
// picks them.
bool OneOf(const std::string& caption, std::initializer_list<const char*> captions) {
  return std::find(captions.begin(), captions.end(), caption) != captions.end();
}
bool IsSettingsCaption(const std::string& caption) {
  return OneOf(caption, {"Output Information", "Ausgabeinformationen", "Informations de sortie"});
}
bool IsProgressCaption(const std::string& caption) {
  return OneOf(caption, {"Processing...", "Verarbeitung...", "Traitement en cours..."});
}

bool IsSettingsDialog(HWND window) {
  return IsSettingsCaption(TextOf(window));
}
bool IsMessageBox(HWND window) {
  return ClassOf(window) == "#32770" && TextOf(window) == "kwc2hx";
}
bool IsFolderBrowser(HWND window) {
  return ClassOf(window) == "#32770" && !IsSettingsDialog(window) && !IsMessageBox(window);
}

BOOL CALLBACK NoteWindow(HWND window, LPARAM) {
  if (!IsWindowVisible(window) || window == hostWindow) return TRUE;
  std::string line = "  open: " + ClassOf(window) + " " + Quoted(TextOf(window));
  if (HWND text = GetDlgItem(window, 0xFFFF)) line += " " + Quoted(TextOf(text));
  Note(line);
  return TRUE;
}

// Every window of the host's thread, for a transcript that ends in a timeout.
void NoteOpenWindows() {
  EnumThreadWindows(hostThread, NoteWindow, 0);
}

[[noreturn]] void Fail(const std::string& what) {
  Note("timeout: " + what);
  NoteOpenWindows();
  std::fclose(transcript);
  ExitProcess(1);
}

HWND WaitFor(bool (*matches)(HWND), const char* what) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 10) {
    if (HWND window = matches != nullptr ? FindHostWindow(matches) : nullptr) {
      Sleep(20);  // let the window finish its own set-up before it is used
      return window;
    }
    Sleep(10);
  }
  Fail(std::string("waiting for ") + what);
}

void Press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Waits until the window is gone, so that the next step meets the next window, not this one.
void WaitGone(HWND window, const char* what) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 10) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return;
    Sleep(10);
  }
  Fail(std::string("waiting for ") + what + " to close");
}

HWND settingsDialog = nullptr;
int calls = 0;
bool callOutstanding = false;

bool InLastState(HWND window);

// Waits for ExecutePlugin to return. The last state of "Processing...", which a script looks at with
// `done`, is closed meanwhile as a user who has read it would, rather than waited out: a script that
// leaves it alone says `done` with no answer.
void WaitForReturn() {
  if (!callOutstanding) return;
  for (DWORD waited = 0; WaitForSingleObject(callReturned, 20) != WAIT_OBJECT_0; waited += 20) {
    if (waited > kWaitMs) Fail("the call to return");
    if (const HWND progress = FindHostWindow(InLastState)) {
      Press(progress, IDOK);
      WaitGone(progress, "the last state of \"Processing...\"");
    }
  }
  callOutstanding = false;
}

struct Labels {
  HWND dialog;
  HFONT font;
  std::vector<std::string> clipped;
};

// A static label whose text, in the font the dialog draws it with, is wider than the label: the
// system wraps it at a blank or cuts it, and the user reads only its beginning.
BOOL CALLBACK CheckLabel(HWND control, LPARAM data) {
  auto* labels = reinterpret_cast<Labels*>(data);
  if (GetParent(control) != labels->dialog || ClassOf(control) != "Static") return TRUE;
  const std::string text = TextOf(control);
  if (text.empty()) return TRUE;
  // The ampersand of an access key is drawn as the underline of the letter after it.
  std::string drawn;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    drawn += text[i];
  }
  RECT client = {};
  GetClientRect(control, &client);
  SIZE extent = {};
  const HDC dc = GetDC(control);
  const HGDIOBJ before = SelectObject(dc, labels->font);
  GetTextExtentPoint32A(dc, drawn.c_str(), static_cast<int>(drawn.size()), &extent);
  SelectObject(dc, before);
  ReleaseDC(control, dc);
  std::fprintf(stderr, "label %s: %ld of %ld px\n", Quoted(text).c_str(), extent.cx, client.right);
  if (extent.cx > client.right || extent.cy > client.bottom) labels->clipped.push_back(text);
  return TRUE;
}

// Every label of the dialog that its text does not fit, each noted on a line of its own.
void NoteClippedLabels(HWND dialog) {
  DWORD_PTR font = 0;
  // The dialog waits for input, so its thread answers at once.
  SendMessageTimeoutA(dialog, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 5000, &font);
  Labels labels{dialog, reinterpret_cast<HFONT>(font), {}};
  if (labels.font == nullptr) labels.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  EnumChildWindows(dialog, CheckLabel, reinterpret_cast<LPARAM>(&labels));
  for (const std::string& text : labels.clipped) Note("  label clipped: " + Quoted(text));
}

void Dialog() {
  settingsDialog = WaitFor(IsSettingsDialog, "the dialog \"Output Information\"");
  const HWND owner = GetWindow(settingsDialog, GW_OWNER);
  std::string line = "dialog \"" + TextOf(settingsDialog) + "\" owner=";
  line += owner == nullptr ? "none" : owner == hostWindow ? "host" : "other";
  if (hostWindow != nullptr) line += IsWindowEnabled(hostWindow) ? " host-enabled" : " host-disabled";
  RECT own = {}, over = {};
  GetWindowRect(settingsDialog, &own);
  if (hostWindow != nullptr) {
    GetWindowRect(hostWindow, &over);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
  }
  const bool centred = std::abs((own.left + own.right) / 2 - (over.left + over.right) / 2) <= 2 &&
                       std::abs((own.top + own.bottom) / 2 - (over.top + over.bottom) / 2) <= 2;
  line += centred ? " centred" : " off-centre";
  line += " fields=" + Quoted(EditText(settingsDialog, IDC_PROJECT_NAME)) + "," +
          Quoted(EditText(settingsDialog, IDC_AIRCRAFT_NAME)) + "," +
          Quoted(EditText(settingsDialog, IDC_OUTPUT_DIRECTORY));
  line += " design=" + Quoted(TextOf(GetDlgItem(settingsDialog, IDC_DESIGN_LINE)));
  // The check box for parts beyond the 30th, when the dialog shows it.
  const HWND further = GetDlgItem(settingsDialog, IDC_FURTHER_PROJECTS);
  if (further != nullptr && IsWindowVisible(further)) line += " further=" + Quoted(TextOf(further));
  Note(line);
  NoteClippedLabels(settingsDialog);
}

void Type(int id, const std::string& text) {
  if (settingsDialog == nullptr) Fail("a dialog to type into");
  DWORD_PTR ignored = 0;
  // The dialog waits for input, so its thread takes the text at once.
  if (!SendMessageTimeoutA(GetDlgItem(settingsDialog, id), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, kWaitMs, &ignored)) {
    Fail("typing into " + std::to_string(id));
  }
}

// Clicks the dialog's check box ID as a user would, so that it turns itself on.
void Tick(int id) {
  if (settingsDialog == nullptr) Fail("a dialog to tick a box in");
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(GetDlgItem(settingsDialog, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kWaitMs,
                           &ignored) ||
      IsDlgButtonChecked(settingsDialog, id) != BST_CHECKED) {
    Fail("ticking " + std::to_string(id));
  }
}

void PressInDialog(const std::string& button) {
  if (settingsDialog == nullptr) Fail("a dialog to press " + button + " in");
  if (button == "Browse") {
    Note("press Browse, directory field " + Quoted(EditText(settingsDialog, IDC_OUTPUT_DIRECTORY)));
    Press(settingsDialog, IDC_BROWSE);
    return;
  }
  Note("press " + button);
  Press(settingsDialog, button == "OK" ? IDOK : IDCANCEL);
  // OK may keep the dialog open under a box: a refusal, or the question for a missing directory.
  for (DWORD waited = 0; button == "OK" && waited < kWaitMs; waited += 10) {
    if (!IsWindow(settingsDialog) || !IsWindowVisible(settingsDialog)) break;
    if (FindHostWindow(IsMessageBox) != nullptr) return;
    Sleep(10);
  }
  WaitGone(settingsDialog, "the dialog");
  settingsDialog = nullptr;
}

// Selects the item under the browser's top (the desktop) whose text is `name`. The browser waits for
// input, so its thread answers the tree's messages at once; the item's text lands in our buffer, which
// the host's thread can reach as it is in the same process.
bool SelectTopItem(HWND browser, const std::string& name) {
  const HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
  if (tree == nullptr) return false;
  auto send = [tree](UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(tree, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return result;
  };
  const auto top = reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (auto item =
           reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(top)));
       item != nullptr;
       item = reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    char text[260] = {};
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = sizeof text;
    send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    if (name == text) return send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
  }
  return false;
}

// The new-style browser's button that makes a folder under the selected one, or none.
HWND NewFolderButton(HWND browser) {
  for (HWND child = FindWindowExA(browser, nullptr, "Button", nullptr); child != nullptr;
       child = FindWindowExA(browser, child, "Button", nullptr)) {
    std::string text;
    for (char c : TextOf(child)) {
      if (c != '&') text += c;
    }
    if (text == "Make New Folder") return child;
  }
  return nullptr;
}

void Browser(const std::string& answer) {
  const HWND browser = WaitFor(IsFolderBrowser, "the folder browser");
  Note("browser " + Quoted(TextOf(browser)) + (NewFolderButton(browser) != nullptr ? " new-style" : "") +
       " -> " + answer);
  if (answer == "NewFolder") {
    const HWND button = NewFolderButton(browser);
    if (button == nullptr) Fail("\"Make New Folder\" in the browser");
    PostMessageA(browser, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    // The new folder's name is being edited: Enter keeps the name the browser gave it.
    const HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    for (DWORD waited = 0; waited < kWaitMs; waited += 10) {
      DWORD_PTR edit = 0;
      SendMessageTimeoutA(tree, TVM_GETEDITCONTROL, 0, 0, SMTO_ABORTIFHUNG, 5000, &edit);
      if (edit != 0) {
        PostMessageA(reinterpret_cast<HWND>(edit), WM_KEYDOWN, VK_RETURN, 0);
        return;
      }
      Sleep(10);
    }
    Fail("the new folder's name to be edited");
  }
  if (answer.starts_with("OK ") && !SelectTopItem(browser, answer.substr(3))) {
    Fail("\"" + answer.substr(3) + "\" in the browser");
  }
  Press(browser, answer.starts_with("OK") ? IDOK : IDCANCEL);
  WaitGone(browser, "the folder browser");
}

void Field() {
  if (settingsDialog == nullptr) Fail("a dialog to read the directory field of");
  // Lets the dialog finish what the browser's end set off before its field is read.
  Sleep(100);
  Note("directory field " + Quoted(EditText(settingsDialog, IDC_OUTPUT_DIRECTORY)));
}

// The virtual key of a key's name in a script: a letter or digit, or one of a few names.
WORD KeyOf(const std::string& name) {
  if (name == "Tab") return VK_TAB;
  if (name == "Enter") return VK_RETURN;
  if (name == "Escape") return VK_ESCAPE;
  if (name == "Space") return VK_SPACE;
  if (name.size() == 1) return static_cast<WORD>(VkKeyScanA(name[0]) & 0xFF);
  Fail("a key named " + Quoted(name));
}

// Presses KEYS as the system's input, which goes to the window that has the focus.
void PressKeys(const std::string& keys) {
  std::vector<INPUT> inputs;
  const auto key = [&inputs](WORD code, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  const bool alt = keys.starts_with("Alt+");
  const WORD code = KeyOf(alt ? keys.substr(4) : keys);
  if (alt) key(VK_MENU, false);
  key(code, false);
  key(code, true);
  if (alt) key(VK_MENU, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Keys(const std::string& keys) {
  Note("keys " + keys);
  PressKeys(keys);
  // Lets the dialog take the keys before the next line looks at it.
  Sleep(100);
}

void Focus() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(hostThread, &info);
  Note("focus " + (info.hwndFocus != nullptr ? std::to_string(GetDlgCtrlID(info.hwndFocus)) : "none"));
}

// The focused control's text and selection, asked of the dialog while it waits for input.
void Selection() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // A box just answered gives the focus back to the dialog a moment later, and the dialog then moves it
  // on to the field at fault: only a text field holding it is an answer.
  const auto onAField = [&info] {
    if (info.hwndFocus == nullptr || GetParent(info.hwndFocus) != settingsDialog) return false;
    const int id = GetDlgCtrlID(info.hwndFocus);
    return id == IDC_PROJECT_NAME || id == IDC_AIRCRAFT_NAME || id == IDC_OUTPUT_DIRECTORY;
  };
  for (DWORD waited = 0; waited < kWaitMs; waited += 10) {
    GetGUIThreadInfo(hostThread, &info);
    if (onAField()) break;
    Sleep(10);
  }
  if (!onAField()) {
    Note("selection: no field of the dialog has the focus");
    return;
  }
  // Lets the dialog finish moving the focus and selecting before it is asked.
  Sleep(50);
  DWORD start = 0, end = 0;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(info.hwndFocus, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end), SMTO_ABORTIFHUNG, 5000, &ignored);
  const std::string text = EditText(GetParent(info.hwndFocus), GetDlgCtrlID(info.hwndFocus));
  std::string selected = "none";
  if (end > start)
    selected = start == 0 && end == text.size() ? "all" : std::to_string(start) + ".." + std::to_string(end);
  Note("selection " + std::to_string(GetDlgCtrlID(info.hwndFocus)) + " " + Quoted(text) +
       " selected=" + selected);
}

bool IsProgressWindow(HWND window) {
  return IsProgressCaption(TextOf(window));
}

// A click with the mouse in the middle of `control`, as the system's input.
void ClickAt(HWND control) {
  RECT place = {};
  GetWindowRect(control, &place);
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = ((place.left + place.right) / 2 * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  inputs[0].mi.dy = ((place.top + place.bottom) / 2 * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

// Set when the user clicked Cancel in "Processing...": how far the bar came then depends on timing.
bool progressStopped = false;

void Stop(const std::string& how) {
  const HWND progress = WaitFor(IsProgressWindow, "\"Processing...\"");
  const HWND bar = GetDlgItem(progress, IDC_PROGRESS_BAR);
  // The window takes messages while the writer works, so the bar answers within a few hundredths.
  for (DWORD waited = 0;; waited += 10) {
    DWORD_PTR position = 0;
    SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position);
    if (position > 0) break;
    if (waited > kWaitMs) Fail("the first step of \"Processing...\"");
    Sleep(10);
  }
  progressStopped = true;
  // Noted first: the window may be gone before the next line of the transcript.
  if (how == "Escape") {
    Note("stop: Escape in \"Processing...\"");
    PressKeys("Escape");
    return;
  }
  Note("stop: Cancel in \"Processing...\"");
  ClickAt(GetDlgItem(progress, IDCANCEL));
}

// The last state's text, its line breaks as the transcript writes them.
std::string DoneText(HWND progress) {
  // An edit control keeps its text itself: it is asked, from the host's thread too.
  std::vector<char> buffer(16384, '\0');
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(GetDlgItem(progress, IDC_DONE_TEXT), WM_GETTEXT, buffer.size() - 1,
                      reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, 5000, &ignored);
  std::string text = buffer.data();
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  return text;
}

bool InLastState(HWND window) {
  const HWND close = GetDlgItem(window, IDOK);
  return IsProgressCaption(TextOf(window)) && close != nullptr && IsWindowVisible(close);
}

void Done(const std::string& answer) {
  const HWND progress = WaitFor(InLastState, "the last state of \"Processing...\"");
  std::string line = "done " + Quoted(DoneText(progress));
  // The window runs a loop of its own in its last state, so it answers at once.
  DWORD_PTR icon = 0;
  SendMessageTimeoutA(GetDlgItem(progress, IDC_DONE_ICON), STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
  if (icon == 0) {
    line += " no-icon";
  } else {
    line += reinterpret_cast<HICON>(icon) == LoadIconA(nullptr, IDI_INFORMATION) ? " icon=information"
                                                                                 : " icon=other";
  }
  line += " [";
  bool firstButton = true;
  for (const int id : {IDC_OPEN_FOLDER, IDOK, IDCANCEL}) {
    const HWND button = GetDlgItem(progress, id);
    if (button == nullptr || !IsWindowVisible(button)) continue;
    std::string text;
    for (char c : TextOf(button)) {
      if (c != '&') text += c;
    }
    line += (firstButton ? "" : ", ") + text;
    firstButton = false;
  }
  line += "]";
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(hostThread, &info);
  line += info.hwndFocus != nullptr && GetParent(info.hwndFocus) == progress
              ? " focus=" + std::to_string(GetDlgCtrlID(info.hwndFocus))
              : " focus=elsewhere";
  Note(line + " -> " + (answer.empty() ? "left alone" : answer));
  if (answer == "Keep") {
    ClickAt(GetDlgItem(progress, IDC_DONE_TEXT));
    return;
  }
  if (answer == "Close") {
    Press(progress, IDOK);
  } else if (answer == "Open") {
    Press(progress, IDC_OPEN_FOLDER);
  } else if (answer == "Escape") {
    PressKeys("Escape");
  }
  WaitGone(progress, "the last state of \"Processing...\"");
}

BOOL CALLBACK AddBounds(HWND window, LPARAM data) {
  if (!IsWindowVisible(window)) return TRUE;
  RECT own = {};
  GetWindowRect(window, &own);
  auto* bounds = reinterpret_cast<RECT*>(data);
  UnionRect(bounds, bounds, &own);
  return TRUE;
}

void Shot(const std::string& name) {
  char folder[MAX_PATH] = {};
  if (GetEnvironmentVariableA("KWC2HX_SHOTS", folder, sizeof folder) == 0) return;
  // Lets the window that just opened paint itself.
  Sleep(500);
  RECT bounds = {};
  EnumThreadWindows(hostThread, AddBounds, reinterpret_cast<LPARAM>(&bounds));
  const std::string request = std::string(folder) + "\\" + name + ".request";
  std::FILE* file = std::fopen(request.c_str(), "w");
  if (file == nullptr) Fail("writing " + request);
  std::fprintf(file, "%ldx%ld+%ld+%ld\n", bounds.right - bounds.left, bounds.bottom - bounds.top, bounds.left,
               bounds.top);
  std::fclose(file);
  for (DWORD waited = 0; GetFileAttributesA(request.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 50) {
    if (waited > kWaitMs) Fail("the picture " + name);
    Sleep(50);
  }
  Note("shot " + name);
}

void Box(const std::string& answer) {
  const HWND box = WaitFor(IsMessageBox, "a message box");
  std::string buttons;
  for (const auto& [id, name] : {std::pair{IDOK, "OK"}, {IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}) {
    const HWND button = GetDlgItem(box, id);
    if (button != nullptr && IsWindowVisible(button))
      buttons += std::string(buttons.empty() ? "" : " ") + name;
  }
  const HWND owner = GetWindow(box, GW_OWNER);
  std::string line = "box " + Quoted(TextOf(GetDlgItem(box, 0xFFFF))) + " [" + buttons + "]";
  // The icon is a static control of its own, empty when the box has none; the box waits for input.
  DWORD_PTR icon = 0;
  SendMessageTimeoutA(GetDlgItem(box, 0x0440), STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
  // The system's icons are shared: the box shows the very handle that loading one again gives.
  if (icon != 0) {
    const auto shown = reinterpret_cast<HICON>(icon);
    line += shown == LoadIconA(nullptr, IDI_ERROR)         ? " icon=error"
            : shown == LoadIconA(nullptr, IDI_WARNING)     ? " icon=warning"
            : shown == LoadIconA(nullptr, IDI_QUESTION)    ? " icon=question"
            : shown == LoadIconA(nullptr, IDI_INFORMATION) ? " icon=information"
                                                           : " icon";
  }
  // A box taller or wider than the screen hides its title bar or its buttons.
  RECT frame = {};
  GetWindowRect(box, &frame);
  if (frame.left < 0 || frame.top < 0 || frame.right > GetSystemMetrics(SM_CXSCREEN) ||
      frame.bottom > GetSystemMetrics(SM_CYSCREEN)) {
    line += " off-screen";
  }
  if (owner != nullptr && owner == hostWindow) line += " owner=host";
  if (owner != nullptr && owner == settingsDialog) line += " owner=dialog";
  if (owner != nullptr && IsProgressCaption(TextOf(owner))) line += " owner=progress";
  Note(line + " -> " + answer);
  Press(box, answer == "Yes" ? IDYES : answer == "No" ? IDNO : IDOK);
  WaitGone(box, "the message box");
}

// For a run that may end in a message box or in none, and may take minutes (bench/wine-limits).
void Finish(const std::string& seconds) {
  if (!callOutstanding) return;
  const ULONGLONG deadline = GetTickCount64() + 1000ULL * std::strtoul(seconds.c_str(), nullptr, 10);
  while (WaitForSingleObject(callReturned, 50) != WAIT_OBJECT_0) {
    if (FindHostWindow(IsMessageBox) != nullptr) Box("OK");
    if (GetTickCount64() > deadline) Fail("the call to return");
  }
  callOutstanding = false;
}

// The host's application folder as its registry entry names it; empty without one.
std::string applicationFolder;

void Registry(const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kHostKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    Note("cannot open the host's registry key");
    return;
  }
  if (value == "none") {
    RegDeleteValueA(key, kHostValue);
    applicationFolder.clear();
  } else {
    RegSetValueExA(key, kHostValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    applicationFolder = value;
  }
  RegCloseKey(key);
}

// Puts PATH where the host leaves its exchange file: "PlugIns" in the application folder, or in the
// current directory when the registry names none.
void Exchange(const std::string& path) {
  std::string folder = applicationFolder.empty() ? std::string() : applicationFolder + "\\";
  CreateDirectoryA(applicationFolder.c_str(), nullptr);
  folder += "PlugIns";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string target = folder + "\\kwplugin.kwc";
  DeleteFileA(target.c_str());
  if (path != "none" && !CopyFileA(path.c_str(), target.c_str(), FALSE)) {
    Note("cannot put " + path + " in place as " + target + ": error " + std::to_string(GetLastError()));
  }
}

// Opens PATH for reading and writing, as another program that allows others in would, and keeps it
// open to the end: the plug-in must read and write such files all the same.
void Hold(const std::string& path) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Note("cannot hold " + path + ": error " + std::to_string(GetLastError()));
}

// Opens PATH as a program that wants it for itself: every other open fails while it is held.
void Lock(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Note("cannot lock " + path + ": error " + std::to_string(GetLastError()));
}

void MakeFolder(const std::string& folder) {
  if (!CreateDirectoryA(folder.c_str(), nullptr))
    Note("cannot create " + folder + ": error " + std::to_string(GetLastError()));
}

void RemoveFolder(const std::string& folder) {
  if (!RemoveDirectoryA(folder.c_str()))
    Note("cannot remove " + folder + ": error " + std::to_string(GetLastError()));
}

void CurrentDirectory(const std::string& folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  if (!SetCurrentDirectoryA(folder.c_str())) {
    Note("cannot enter " + folder + ": error " + std::to_string(GetLastError()));
  }
}

DWORD WINAPI PlayUser(LPVOID scriptPath) {
  std::ifstream script(static_cast<const char*>(scriptPath));
  std::string line;
  while (std::getline(script, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line == "nowindow") continue;
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "registry") {
      WaitForReturn();
      Registry(rest);
    } else if (verb == "exchange") {
      WaitForReturn();
      Exchange(rest);
    } else if (verb == "hold") {
      Hold(rest);
    } else if (verb == "lock") {
      Lock(rest);
    } else if (verb == "mkdir") {
      WaitForReturn();
      MakeFolder(rest);
    } else if (verb == "rmdir") {
      WaitForReturn();
      RemoveFolder(rest);
    } else if (verb == "cwd") {
      WaitForReturn();
      CurrentDirectory(rest);
    } else if (verb == "call") {
      WaitForReturn();
      Note("call " + std::to_string(++calls));
      callOutstanding = true;
      SetEvent(callRequested);
    } else if (verb == "dialog") {
      Dialog();
    } else if (verb == "type") {
      // The text is everything after the id and one space, so that it may be empty or hold spaces.
      const std::size_t space = rest.find(' ');
      Type(std::atoi(rest.c_str()), space == std::string::npos ? std::string() : rest.substr(space + 1));
    } else if (verb == "tick") {
      Tick(std::atoi(rest.c_str()));
    } else if (verb == "press") {
      PressInDialog(rest);
    } else if (verb == "browser") {
      Browser(rest);
    } else if (verb == "field") {
      Field();
    } else if (verb == "keys") {
      Keys(rest);
    } else if (verb == "focus") {
      Focus();
    } else if (verb == "selection") {
      Selection();
    } else if (verb == "stop") {
      Stop(rest);
    } else if (verb == "done") {
      Done(rest);
    } else if (verb == "apartment") {
      WaitForReturn();
      multithreaded = rest == "multithreaded";
    } else if (verb == "shot") {
      Shot(rest);
    } else if (verb == "box") {
      Box(rest);
    } else if (verb == "wait") {
      WaitForReturn();
    } else if (verb == "finish") {
      Finish(rest);
    } else {
      Note("unknown script line: " + line);
    }
  }
  WaitForReturn();
  Note("end");
  // Leaves the host's message loop.
  PostThreadMessageA(hostThread, WM_QUIT, 0, 0);
  return 0;
}

// The progress window, as the window hook sees it from its creation to its destruction.
HWND progressWindow = nullptr;
// Whether the host's window was disabled when the progress window was activated.
bool hostDisabledUnderProgress = false;

std::string ProgressReport(HWND window) {
  std::string line = "progress " + Quoted(TextOf(window));
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const HWND parent = GetParent(window);
  if (style & WS_CHILD) {
    line += parent == hostWindow ? " child-of-host" : " child-of-other";
    RECT client = {}, own = {};
    GetClientRect(parent, &client);
    GetWindowRect(window, &own);
    POINT centre = {(own.left + own.right) / 2, (own.top + own.bottom) / 2};
    ScreenToClient(parent, &centre);
    const bool centred =
        std::abs(centre.x - client.right / 2) <= 2 && std::abs(centre.y - client.bottom / 2) <= 2;
    line += centred ? " centred" : " off-centre";
  } else {
    const HWND owner = GetWindow(window, GW_OWNER);
    line += owner == nullptr ? " popup" : owner == hostWindow ? " popup owner=host" : " popup owner=other";
    if (hostWindow != nullptr) line += hostDisabledUnderProgress ? " host-disabled" : " host-enabled";
    RECT own = {}, over = {};
    GetWindowRect(window, &own);
    if (owner != nullptr) {
      GetWindowRect(owner, &over);
    } else {
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
    }
    const bool centred = std::abs((own.left + own.right) / 2 - (over.left + over.right) / 2) <= 2 &&
                         std::abs((own.top + own.bottom) / 2 - (over.top + over.bottom) / 2) <= 2;
    line += centred ? " centred" : " off-centre";
  }
  // The hook runs on the host's thread: its active window is the one whose caption is drawn active.
  line += GetActiveWindow() == window ? " active" : " inactive";
  line += IsWindowVisible(window) ? " visible" : " hidden";
  const HWND bar = GetDlgItem(window, IDC_PROGRESS_BAR);
  if (bar == nullptr || ClassOf(bar) != PROGRESS_CLASSA) return line + " no-bar";
  PBRANGE range = {};
  SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const LRESULT position = SendMessageA(bar, PBM_GETPOS, 0, 0);
  line += " range=" + std::to_string(range.iLow) + ".." + std::to_string(range.iHigh);
  // A run the user stopped ends wherever the writer was: before its last step.
  if (progressStopped) {
    line += position < range.iHigh ? " position<end" : " position=end";
  } else {
    line += " position=" + std::to_string(position);
  }
  // The part being written, under the bar.
  if (const HWND part = GetDlgItem(window, IDC_PROGRESS_PART)) {
    line += progressStopped ? " part=..." : " part=" + Quoted(TextOf(part));
  }
  if (const HWND cancel = GetDlgItem(window, IDCANCEL)) {
    line += IsWindowEnabled(cancel) ? " cancel-enabled" : " cancel-disabled";
  } else {
    line += " no-cancel";
  }
  // What a run that wrote its project showed last, in place of the part and Cancel.
  if (InLastState(window)) line += " done=" + Quoted(DoneText(window));
  return line;
}

LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName) &&
        IsProgressCaption(create->lpszName)) {
      progressWindow = reinterpret_cast<HWND>(wParam);
    }
  } else if (code == HCBT_ACTIVATE && progressWindow != nullptr &&
             reinterpret_cast<HWND>(wParam) == progressWindow) {
    hostDisabledUnderProgress = hostWindow != nullptr && !IsWindowEnabled(hostWindow);
  } else if (code == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == progressWindow) {
    Note(ProgressReport(progressWindow));
    progressWindow = nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  // A process that only lives: while one does, Wine keeps its own background processes running
  // between the scenarios' hosts instead of stopping and starting them for each.
  if (argc == 2 && std::string(argv[1]) == "--idle") Sleep(INFINITE);
  if (argc != 4) {
    std::fprintf(stderr, "usage: kwc2hx_wine_host PLUGIN SCRIPT TRANSCRIPT\n");
    return 2;
  }
  InitializeCriticalSection(&transcriptLock);
  transcript = std::fopen(argv[3], "wb");
  if (transcript == nullptr) return 2;
  hostThread = GetCurrentThreadId();
  // Every scenario starts from the host's usual entry; a script may change it.
  Registry(kDefaultApplicationFolder);

  std::ifstream firstLine(argv[2]);
  std::string first;
  std::getline(firstLine, first);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first != "nowindow") {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kHostClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&windowClass);
    hostWindow = CreateWindowA(kHostClass, "Host", WS_OVERLAPPEDWINDOW, 40, 40, 640, 480, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
    ShowWindow(hostWindow, SW_SHOW);
    SetActiveWindow(hostWindow);
    UpdateWindow(hostWindow);
  }

  const HMODULE plugin = LoadLibraryA(argv[1]);
  if (plugin == nullptr) {
    Note("cannot load " + std::string(argv[1]) + ": error " + std::to_string(GetLastError()));
    return 1;
  }
  executePlugin =
      reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(plugin, "ExecutePlugin")));
  if (executePlugin == nullptr) {
    Note("no ExecutePlugin in " + std::string(argv[1]));
    return 1;
  }
  const HHOOK hook = SetWindowsHookExA(WH_CBT, WatchWindows, nullptr, hostThread);

  callRequested = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  callReturned = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const HANDLE user = CreateThread(nullptr, 0, PlayUser, argv[2], 0, nullptr);

  // The host's idle loop: its window stays responsive until the user asks for the plug-in.
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &callRequested, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) {
      if (hostWindow != nullptr && GetActiveWindow() != hostWindow) Note("the host window is not active");
      char before[MAX_PATH] = {}, after[MAX_PATH] = {};
      GetCurrentDirectoryA(MAX_PATH, before);
      if (multithreaded && CoInitializeEx(nullptr, COINIT_MULTITHREADED) == S_OK) Note("host: multithreaded");
      APTTYPE apartmentBefore = APTTYPE_CURRENT, apartmentAfter = APTTYPE_CURRENT;
      APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
      const HRESULT comBefore = CoGetApartmentType(&apartmentBefore, &qualifier);
      HANDLE contextBefore = nullptr, contextAfter = nullptr;
      GetCurrentActCtx(&contextBefore);
      const int result = executePlugin();
      GetCurrentActCtx(&contextAfter);
      const HRESULT comAfter = CoGetApartmentType(&apartmentAfter, &qualifier);
      if (comAfter != comBefore || apartmentAfter != apartmentBefore)
        Note("the host's COM apartment changed");
      if (contextAfter != contextBefore) Note("the host's activation context changed");
      if (contextBefore != nullptr) ReleaseActCtx(contextBefore);
      if (contextAfter != nullptr) ReleaseActCtx(contextAfter);
      if (hostWindow != nullptr && GetActiveWindow() != hostWindow)
        Note("the host window is not active after the call");
      GetCurrentDirectoryA(MAX_PATH, after);
      if (std::string(before) != after)
        Note("the current directory moved from " + Quoted(before) + " to " + Quoted(after));
      Note("returned " + std::to_string(result));
      SetEvent(callReturned);
      continue;
    }
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (quit) break;
  }
  WaitForSingleObject(user, kWaitMs);
  UnhookWindowsHookEx(hook);
  FreeLibrary(plugin);
  Note("unloaded");
  std::fclose(transcript);
  return 0;
}
