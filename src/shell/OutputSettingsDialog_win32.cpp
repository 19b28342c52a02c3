#include "shell/OutputSettingsDialog.h"

#include <objbase.h>
#include <shlobj.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "shell/ActivationScope.h"
#include "shell/ComApartment.h"
#include "shell/LanguageResources.h"
#include "shell/Texts.h"
#include "shell/Win32Module.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

struct DialogContext {
  UserLanguage language;
  const std::string& designLine;
  const std::string& furtherProjects;
  const DialogCheck& check;
  DialogTexts texts;
  std::exception_ptr error;  // raised inside the dialog procedure, rethrown once the dialog is gone
};

HWND openDialog = nullptr;

// The height of the check box's row in the template, in dialog units.
constexpr int kFurtherProjectsRow = 12;

int ControlOf(DialogField field) {
  switch (field) {
    case DialogField::kProjectName:
      return IDC_PROJECT_NAME;
    case DialogField::kAircraftName:
      return IDC_AIRCRAFT_NAME;
    case DialogField::kOutputDirectory:
      break;
  }
  return IDC_OUTPUT_DIRECTORY;
}

std::string ControlText(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

// A box over the dialog with the plug-in's caption in `language`.
void ShowBox(HWND owner, const std::string& text, UserLanguage language, UINT type) {
  const std::string caption = LoadText("IDS_MESSAGE_CAPTION"_text, language);
  MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

void ShowDirectoryFailure(HWND owner, UserLanguage language) {
  ShowBox(owner, LoadText("IDS_FAILED_TO_GET_DIRECTORY"_text, language), language, MB_OK | MB_ICONHAND);
}

// Opens the browser at the folder the field names. It only sends a message: nothing in it can throw.
int CALLBACK StartAtFolder(HWND browser, UINT message, LPARAM, LPARAM folder) noexcept {
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, folder);
  return 0;
}

// The shell's folder browser in `language`, opened at `start` when that is a folder; the chosen folder's
// path, or empty when cancelled or not a folder on disk.
std::string BrowseForFolder(HWND owner, UserLanguage language, const std::string& start) {
  const std::string title = LoadText("IDS_SELECT_OUTPUT_DIRECTORY"_text, language);
  std::string browseResult;
  const ComApartment com;
  // The new style can make a folder and be resized; only folders on disk can be chosen.
  const UINT flags = BIF_RETURNONLYFSDIRS | (com.SingleThreaded() ? BIF_NEWDIALOGSTYLE : 0);
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
    char displayName[MAX_PATH] = {};
    BROWSEINFOA browse = {};
    browse.hwndOwner = owner;
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = flags;
    const DWORD attributes = start.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(start.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      browse.lpfn = StartAtFolder;
      browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    }
    if (LPITEMIDLIST item = SHBrowseForFolderA(&browse)) {
      char path[MAX_PATH] = {};
      if (SHGetPathFromIDListA(item, path) && path[0] != '\0') {
        browseResult = path;
      } else {
        ShowDirectoryFailure(owner, language);
      }
      allocator->Free(item);
    }
    allocator->Release();
  }
  return browseResult;
}

void OnCommand(HWND dialog, DialogContext& context, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDOK && code == BN_CLICKED) {
    DialogTexts typed;
    typed.outputDirectory = ControlText(dialog, IDC_OUTPUT_DIRECTORY);
    typed.aircraftName = ControlText(dialog, IDC_AIRCRAFT_NAME);
    typed.projectName = ControlText(dialog, IDC_PROJECT_NAME);
    typed.furtherProjects = IsDlgButtonChecked(dialog, IDC_FURTHER_PROJECTS) == BST_CHECKED;
    const std::optional<DialogProblem> problem = context.check(typed);
    if (!problem) {
      context.texts = std::move(typed);
      EndDialog(dialog, IDOK);
      return;
    }
    // The dialog stays with everything typed; the user mends the field at fault, typing over it.
    if (!problem->message.empty()) ShowBox(dialog, problem->message, context.language, MB_OK | MB_ICONERROR);
    const HWND field = GetDlgItem(dialog, ControlOf(problem->field));
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageA(field, EM_SETSEL, 0, -1);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (id == IDC_BROWSE && code == BN_CLICKED) {
    // Only a chosen folder replaces the field: after Cancel, or a choice that is no folder on disk, the
    // typed directory stays, so that OK does not write into the drive's root instead.
    const std::string typed = ControlText(dialog, IDC_OUTPUT_DIRECTORY);
    const std::string folder = BrowseForFolder(dialog, context.language, typed);
    if (!folder.empty()) SetDlgItemTextA(dialog, IDC_OUTPUT_DIRECTORY, folder.c_str());
  }
}

// The check box shows only for a design of more than 30 parts; without it, the warning below moves up
// into its place and the dialog is as high as it always was.
void OfferFurtherProjects(HWND dialog, const std::string& text) {
  const HWND box = GetDlgItem(dialog, IDC_FURTHER_PROJECTS);
  if (!text.empty()) {
    SetWindowTextA(box, text.c_str());
    return;
  }
  ShowWindow(box, SW_HIDE);
  RECT row = {0, 0, 0, kFurtherProjectsRow};
  MapDialogRect(dialog, &row);
  const HWND warning = GetDlgItem(dialog, IDC_OVERWRITE_WARNING);
  RECT place;
  GetWindowRect(warning, &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  SetWindowPos(warning, nullptr, place.left, place.top - row.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT frame;
  GetWindowRect(dialog, &frame);
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - row.bottom,
               SWP_NOMOVE | SWP_NOZORDER);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* context = reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
  try {
    switch (message) {
      case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        openDialog = dialog;
        SetDlgItemTextA(dialog, IDC_DESIGN_LINE,
                        reinterpret_cast<const DialogContext*>(lParam)->designLine.c_str());
        OfferFurtherProjects(dialog, reinterpret_cast<const DialogContext*>(lParam)->furtherProjects);
        // The template has no position of its own: it opens over the host's window.
        CentreWindow(dialog);
        return TRUE;
      case WM_COMMAND:
        if (context == nullptr) return FALSE;
        OnCommand(dialog, *context, wParam);
        return TRUE;
      default:
        return FALSE;
    }
  } catch (...) {
    // No exception may cross the system's dialog code: end the dialog and rethrow outside it.
    if (context != nullptr) context->error = std::current_exception();
    EndDialog(dialog, IDABORT);
    return TRUE;
  }
}

}  // namespace

HWND OpenSettingsDialog() {
  return openDialog;
}

std::optional<DialogTexts> ShowOutputSettingsDialog(HWND owner, UserLanguage language,
                                                    const std::string& designLine,
                                                    const std::string& furtherProjects,
                                                    const DialogCheck& check) {
  DialogContext context{language, designLine, furtherProjects, check, {}, {}};
  const ActivationScope themed;
  const INT_PTR result = DialogBoxInLanguage(ModuleInstance(), IDD_OUTPUT_INFORMATION, language, owner,
                                             DialogProc, reinterpret_cast<LPARAM>(&context));
  openDialog = nullptr;
  if (context.error) std::rethrow_exception(context.error);
  if (result == -1) {
    throw std::runtime_error(
        Say(Message("IDS_DIALOG_NOT_OPENED"_text, {std::to_string(GetLastError())}), language));
  }
  if (result != IDOK) return std::nullopt;
  return context.texts;
}

}  // namespace kwc2hx
