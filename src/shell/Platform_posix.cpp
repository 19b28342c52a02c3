/*
 * Carries out the run's dialog, messages and path queries with a text terminal and POSIX calls.
 * Each question goes through ReadLine, whose empty optional at end of input counts as Cancel in
 * the dialog and as No in AskYesNo, so the loops that repeat a question end when input runs out.
 * The dialog loop hands the typed texts to the caller's check and asks again for the field it
 * refuses. Messages and the progress bar share one output stream. The path methods read errno
 * right after a failed call to tell why it failed.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/TerminalPlatform.h"
#include "shell/Texts.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

constexpr char kApplicationPathVariable[] = "KWFORGE_APPLICATIONPATH";

std::string Lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, so bytes above 0x7F go through
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TerminalPlatform::TerminalPlatform(std::FILE* input, std::FILE* output)
    : input_(input),
      output_(output),
      // The bar stays when done, above the messages that end the run; its label is the window's title,
      // in English as the rest of this face.
      progress_(output, {.label = LoadText("IDS_PROCESSING"_text, UserLanguage::kEnglish),
                         .ending = TextProgressBar::Ending::kNewLine,
                         .drawOnOpen = true,
                         .emptyRangeIsFull = false}) {}

TerminalPlatform::~TerminalPlatform() = default;

// Nothing means the input ended before any character; a blank line is an empty string, and a last
// line without a line feed still counts.
std::optional<std::string> TerminalPlatform::ReadLine(const std::string& prompt) {
  std::fputs(prompt.c_str(), output_);
  // The prompt has no line feed, so a line-buffered stream would hold it back while the user is
  // expected to type.
  std::fflush(output_);
  std::string line;
  // An int, so that EOF stays distinct from the byte 0xFF.
  int c;
  while ((c = std::fgetc(input_)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) {
    std::fputc('\n', output_);
    return std::nullopt;
  }
  // Input with CR LF line ends would otherwise leave a carriage return in names and paths.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

namespace {

// A directory typed as a shell would take it: "~" and "~/..." are the user's home; "~name" and the rest as
// typed.
std::string WithHome(const std::string& typed) {
  if (typed != "~" && !typed.starts_with("~/")) return typed;
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back on the user database, which may have no entry either; then
  // the text stays as typed.
  if (home == nullptr || *home == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || *home == '\0') return typed;
  // Only the tilde is dropped: with home "/home/u", "~/out" becomes "/home/u/out".
  return std::string(home) + typed.substr(1);
}

}  // namespace

std::optional<DialogTexts> TerminalPlatform::AskOutputSettings(const std::string& designLine,
                                                               const std::string& furtherProjects,
                                                               const DialogCheck& check) {
  std::fprintf(output_, "Output Information\n%s\nWARNING: If this project exists, it will be overwritten!\n",
               designLine.c_str());
  DialogTexts texts;
  // Same order as DialogField, since a refused field's enum value is used as the index here and in
  // the prompts.
  std::string* const fields[] = {&texts.projectName, &texts.aircraftName, &texts.outputDirectory};
  const char* const prompts[] = {"Hangarix project filename (without \".hxa\" extension): ",
                                 "Aircraft name (i.e. P51 Mustang): ", "Output directory: "};
  // All three at first; after a refusal only the field at fault, the others kept as typed.
  std::size_t first = 0, last = 2;
  for (;;) {
    for (std::size_t i = first; i <= last; ++i) {
      const auto typed = ReadLine(prompts[i]);
      if (!typed) return std::nullopt;
      *fields[i] = fields[i] == &texts.outputDirectory ? WithHome(*typed) : *typed;
    }
    // The check box, unticked unless the user says yes.
    if (!furtherProjects.empty() && first == 0) {
      const auto answer = ReadLine(furtherProjects + "? [y/N] ");
      if (!answer) return std::nullopt;
      const std::string choice = Lowered(*answer);
      texts.furtherProjects = choice == "y" || choice == "yes";
    }
    for (;;) {
      const auto answer = ReadLine("OK or Cancel? [OK] ");
      if (!answer) return std::nullopt;
      const std::string choice = Lowered(*answer);
      // Enter alone accepts; an answer that is neither OK nor Cancel repeats the question.
      if (choice.empty() || choice == "ok" || choice == "o") break;
      if (choice == "cancel" || choice == "c") return std::nullopt;
    }
    const std::optional<DialogProblem> problem = check(texts);
    if (!problem) return texts;
    if (!problem->message.empty()) ShowMessage(problem->message, MessageKind::kError);
    // A refused directory gives first = last = 2, so the next round asks for that field alone and
    // then for OK again.
    first = last = static_cast<std::size_t>(problem->field);
  }
}

void TerminalPlatform::ShowMessage(const std::string& text, MessageKind) {
  std::fprintf(output_, "%s\n", text.c_str());
  std::fflush(output_);
}

void TerminalPlatform::ShowDone(const DoneReport& report) {
  for (const std::string& line : report.lines) ShowMessage(line, MessageKind::kInformation);
  if (!report.warnings.empty()) ShowMessage(report.warnings, MessageKind::kWarning);
}

bool TerminalPlatform::AskYesNo(const std::string& question) {
  for (;;) {
    const auto answer = ReadLine(question + " [y/n] ");
    if (!answer) return false;
    const std::string choice = Lowered(*answer);
    if (choice == "y" || choice == "yes") return true;
    if (choice == "n" || choice == "no") return false;
  }
}

bool TerminalPlatform::DirectoryExists(const std::string& path) {
  // The same test as entering it, without moving the host's current directory.
  struct stat status;
  // stat follows links, so a link to a directory counts; X_OK on a directory is the right to enter
  // it.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool TerminalPlatform::FileExists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a dangling link counts as present, and so does a path that
  // fails with, say, EACCES.
  return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string TerminalPlatform::AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::vector<char> current(256);
  // ERANGE means the buffer is too short: it doubles from 256 to 512 and so on, while another
  // error gives the path back unchanged.
  while (::getcwd(current.data(), current.size()) == nullptr) {
    if (errno != ERANGE) return path;
    current.resize(current.size() * 2);
  }
  const std::string folder = current.data();
  // In the root the folder is already "/", so no second slash is added.
  return folder + (folder.ends_with('/') ? "" : "/") + path;
}

std::optional<std::string> TerminalPlatform::MakeDirectories(const std::string& path) {
  // The missing levels from the deepest up to the first that is there, then made from the top down.
  std::vector<std::string> missing;
  std::string level = path;
  for (;;) {
    while (level.size() > 1 && level.back() == '/') level.pop_back();
    struct stat status;
    if (level.empty() || level == "/" || ::stat(level.c_str(), &status) == 0) break;
    // For "/a/b/c" where only "/a" exists, this collects "/a/b/c", then "/a/b"; the reverse walk
    // below makes the parent first.
    missing.push_back(level);
    const std::size_t slash = level.find_last_of('/');
    // A relative name without a slash has the current directory as its parent, so the climb ends.
    if (slash == std::string::npos) break;
    // The slash is kept so that "/a" shortens to "/" and not to an empty string; the loop above
    // strips it from deeper levels.
    level.resize(slash + 1);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) != 0) {
      // Saved at once, because later calls may overwrite errno.
      const int error = errno;
      for (auto made = missing.rbegin(); made != it; ++made) ::rmdir(made->c_str());
      return std::string(std::strerror(error));
    }
  }
  if (missing.empty()) {
    // Something is there that is no directory one can enter.
    if (!DirectoryExists(path)) return std::string(std::strerror(EEXIST));
  }
  return std::nullopt;
}

std::string TerminalPlatform::GetApplicationPath() {
  const char* folder = std::getenv(kApplicationPathVariable);
  if (folder == nullptr || *folder == '\0') return {};
  // A value already ending in a slash gets a second one, which POSIX path lookup treats as one.
  return std::string(folder) + '/';
}

FileSystem& TerminalPlatform::Files() {
  // Made on the first call and kept, so later calls return the same object.
  if (!files_) files_ = MakePlatformFileSystem();
  return *files_;
}

ProgressDisplay& TerminalPlatform::Progress() {
  return progress_;
}

std::unique_ptr<Platform> MakePlatform() {
  return std::make_unique<TerminalPlatform>(stdin, stdout);
}

}  // namespace kwc2hx
