// Shows what kwc2hx.tpi holds in the user's language, under Wine: its texts, its dialogs, each label
// measured against its control, and a message box, for tests/shell/wine/languages.
//
//   kwc2hx_wine_languages.exe TPI texts             the language, then "ID TEXT" per string, in UTF-8
//   kwc2hx_wine_languages.exe TPI compiled          the same from the tables compiled into the programs,
//                                                   which the module's must equal
//   kwc2hx_wine_languages.exe TPI dialog ID REQUEST dialog ID in the language; a line per control
//                                                   whose text does not fit, "fits" when all do;
//                                                   its bounds into REQUEST, for a picture
//   kwc2hx_wine_languages.exe TPI box REQUEST       the question for a missing directory, as above
//   kwc2hx_wine_languages.exe TPI warnings REQUEST  the box of a run's warnings, the longest the writer
//                                                   words, as above
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/LanguageResources.h"
#include "shell/resources/resource.h"
#include "texts/CompiledTexts.h"
#include "texts/FillText.h"
#include "texts/Message.h"
#include "texts/TextId.h"
#include "texts/UserLanguage.h"

namespace {

using kwc2hx::TextId;
using kwc2hx::UserLanguage;
using kwc2hx::operator""_text;

HMODULE module = nullptr;
UserLanguage language = UserLanguage::kEnglish;
std::string request;
bool clipped = false;

std::string Utf8(const std::wstring& text) {
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), needed, nullptr, nullptr);
  utf8.resize(std::strlen(utf8.c_str()));
  return utf8;
}

// A text of the plug-in's code page as the user sees it.
std::wstring Wide(const std::string& text) {
  const int needed = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), needed);
  wide.resize(std::wcslen(wide.c_str()));
  return wide;
}

const char* Name(UserLanguage which) {
  return which == UserLanguage::kGerman ? "German" : which == UserLanguage::kFrench ? "French" : "English";
}

// The bounds of `window` as import's -crop takes them, for the script that takes the picture.
// Set once a picture is asked for; the window stays until the picture is taken.
bool pictureAsked = false;

// The script removes the request once it has the picture.
bool PictureTaken() {
  return pictureAsked && GetFileAttributesA(request.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void AskForPicture(HWND window) {
  pictureAsked = true;
  RECT bounds;
  GetWindowRect(window, &bounds);
  if (FILE* out = std::fopen(request.c_str(), "w")) {
    std::fprintf(out, "%ldx%ld+%ld+%ld\n", bounds.right - bounds.left, bounds.bottom - bounds.top,
                 bounds.left, bounds.top);
    std::fclose(out);
  }
}

// Each label and button measured in the font the dialog draws it with.
BOOL CALLBACK Measure(HWND control, LPARAM) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  const bool button = lstrcmpiW(className, L"Button") == 0;
  if (!button && lstrcmpiW(className, L"Static") != 0) return TRUE;
  // The part's line ends in an ellipsis by design.
  if (GetDlgCtrlID(control) == IDC_PROGRESS_PART) return TRUE;
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
  if (text[0] == L'\0') return TRUE;
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT need = {0, 0, 0, 0};
  DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT have;
  GetClientRect(control, &have);
  // A button's face keeps its frame and a little room on each side; a check box its box beside the text.
  const LONG kind = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  const bool checkBox = button && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
                                   kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE);
  const long room = checkBox ? GetSystemMetrics(SM_CXMENUCHECK) + 4
                    : button ? 2 * (GetSystemMetrics(SM_CXEDGE) + 2)
                             : 0;
  if (need.right + room > have.right) {
    std::printf("clipped: \"%s\" needs %ld pixels, has %ld\n", Utf8(text).c_str(), need.right + room,
                have.right);
    clipped = true;
  }
  return TRUE;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(window, 1, 1000, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(window, 1);
    if (!IsWindowVisible(window)) return TRUE;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    AskForPicture(window);
    return TRUE;
  }
  return FALSE;
}

int ShowDialog(int id) {
  std::vector<unsigned char> bytes = kwc2hx::DialogTemplateFrom(module, id, language);
  if (bytes.size() < sizeof(DLGTEMPLATE)) {
    std::printf("no template %d\n", id);
    return 1;
  }
  // "Processing..." is a child window in its template: shown here as the plug-in shows it, a pop-up.
  DWORD style;
  std::memcpy(&style, bytes.data(), sizeof style);
  style = (style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP | WS_VISIBLE;
  std::memcpy(bytes.data(), &style, sizeof style);
  const HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                 nullptr, DialogProc, 0);
  if (dialog == nullptr) {
    std::printf("dialog %d could not be created\n", id);
    return 1;
  }
  const std::string part = kwc2hx::LoadTextFrom(module, "IDS_PROGRESS_PART"_text, language);
  SetDlgItemTextW(dialog, IDC_PROGRESS_PART,
                  Wide(kwc2hx::FillText(part, {"H\xF6henleitwerk", "3", "30"})).c_str());
  // The longest line on a design the dialog can show, and the check box with three-digit counts.
  std::string line;
  for (const TextId text :
       {"IDS_DESIGN_NOT_EXCHANGE"_text, "IDS_DESIGN_NONE"_text, "IDS_TOO_MANY_PARTS"_text}) {
    const std::string candidate = kwc2hx::FillText(kwc2hx::LoadTextFrom(module, text, language), {"999"});
    if (candidate.size() > line.size()) line = candidate;
  }
  SetDlgItemTextW(dialog, IDC_DESIGN_LINE, Wide(line).c_str());
  SetDlgItemTextW(
      dialog, IDC_FURTHER_PROJECTS,
      Wide(kwc2hx::FillText(kwc2hx::LoadTextFrom(module, "IDS_WRITE_FURTHER_PROJECTS"_text, language),
                            {"999"}))
          .c_str());
  std::wstring caption(256, L'\0');
  caption.resize(static_cast<std::size_t>(GetWindowTextW(dialog, caption.data(), 256)));
  std::printf("%s\n", Utf8(caption).c_str());
  EnumChildWindows(dialog, Measure, 0);
  if (!clipped) std::printf("fits\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + 12000;
  MSG message;
  while (GetTickCount64() < end && !PictureTaken()) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(dialog, &message)) DispatchMessageW(&message);
    }
    Sleep(20);
  }
  DestroyWindow(dialog);
  return clipped ? 2 : 0;
}

// The box is modal: a timer of the thread, which its loop dispatches, finds it, asks for its picture
// and then answers it.
void CALLBACK OnBoxTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  static int ticks = 0;
  const HWND box = FindWindowW(
      L"#32770", Wide(kwc2hx::LoadTextFrom(module, "IDS_MESSAGE_CAPTION"_text, language)).c_str());
  if (box == nullptr) return;
  if (++ticks == 2) {
    AskForPicture(box);
  } else if (PictureTaken() || ticks == 24) {
    KillTimer(nullptr, timer);
    PostMessageW(box, WM_COMMAND, IDNO, 0);
  }
}

// The box is answered with No, or OK where it has no No: the timer posts IDNO, which OK takes as well.
int ShowBox(const std::string& text, UINT style) {
  SetTimer(nullptr, 0, 500, OnBoxTimer);
  const int answer = MessageBoxA(nullptr, text.c_str(),
                                 kwc2hx::LoadTextFrom(module, "IDS_MESSAGE_CAPTION"_text, language).c_str(),
                                 style | MB_TASKMODAL);
  std::printf("%s\n", Utf8(Wide(text)).c_str());
  return answer == IDNO || answer == IDOK ? 0 : 1;
}

std::string Question() {
  std::string question = kwc2hx::LoadTextFrom(module, "IDS_DOES_NOT_EXIST_CREATE"_text, language);
  question.replace(question.find("%1"), 2,
                   "C:\\out\\Fl\xFC"
                   "gel\\");
  return question;
}

// The warnings of a design of 31 parts with coordinates that are not numbers and a polygon that names
// a vertex its part lacks, said as the run says them.
std::string Warnings() {
  const auto said = [](const kwc2hx::Message& message) {
    return message.Text([](TextId id) { return kwc2hx::LoadTextFrom(module, id, language); });
  };
  using kwc2hx::Message;
  const Message wing("IDS_PART_LABEL"_text, {"3", "H\xF6henleitwerk"});
  std::string text = kwc2hx::LoadTextFrom(module, "IDS_WRITTEN_WITH_WARNINGS"_text, language);
  text += "\n- " + said(Message("IDS_PART_LEFT_OUT"_text, {"31", "30", "1"}));
  text += "\n- " +
          said(Message("IDS_ARE_NOT_NUMBERS"_text,
                       {wing, Message("IDS_AND_ITS_POSITION"_text, {Message("IDS_VERTICES"_text, {"12"})})}));
  text +=
      "\n- " + said(Message("IDS_VERTICES_LEFT_OUT"_text, {wing, Message("IDS_POLYGON_LABEL"_text, {"7"}),
                                                           "120", "3", Message("IDS_POINTS"_text, {"96"})}));
  return text;
}

// Every text's name, in the order of the English table.
std::vector<TextId> EnglishNames() {
  std::vector<TextId> names;
  for (const kwc2hx::TableText& entry : kwc2hx::CompiledTable()) {
    if (entry.language == UserLanguage::kEnglish) names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    std::printf("cannot load %s\n", argv[1]);
    return 1;
  }
  language = kwc2hx::CurrentUserLanguage();
  const std::string mode = argv[2];
  if (mode == "texts") {
    std::printf("%s\n", Name(language));
    // The module's string resources, each under the name of the English table's text of that number.
    for (const TextId id : EnglishNames()) {
      const std::string text = kwc2hx::LoadTextFrom(module, id, language);
      if (!text.empty()) std::printf("%s %s\n", std::string(id.Name()).c_str(), Utf8(Wide(text)).c_str());
    }
    return 0;
  }
  if (mode == "compiled") {
    std::printf("%s\n", Name(language));
    for (const TextId id : EnglishNames()) {
      const std::string text = kwc2hx::CompiledText(id, language);
      if (!text.empty()) std::printf("%s %s\n", std::string(id.Name()).c_str(), text.c_str());
    }
    return 0;
  }
  if (mode == "dialog" && argc == 5) {
    request = argv[4];
    return ShowDialog(std::atoi(argv[3]));
  }
  if (mode == "box" && argc == 4) {
    request = argv[3];
    return ShowBox(Question(), MB_YESNO | MB_ICONQUESTION);
  }
  if (mode == "warnings" && argc == 4) {
    request = argv[3];
    return ShowBox(Warnings(), MB_OK | MB_ICONWARNING);
  }
  return 2;
}
