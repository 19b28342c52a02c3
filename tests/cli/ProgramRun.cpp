/*
 * Builds a shell command line, runs it and collects the exit code and both output streams through
 * temporary files.
 */
#include "cli/ProgramRun.h"
#include "support/FileContents.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwc2hx::test {
namespace {

// A quote cannot be escaped inside single quotes, so it closes them, adds \' and reopens: it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramResult RunKwc2hx(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::filesystem::path& input) {
  const std::filesystem::path out = workDir / ".kwc2hx-stdout";
  const std::filesystem::path err = workDir / ".kwc2hx-stderr";
  // The shell opens the redirections after cd, so workDir must be absolute, and a relative input
  // is looked up inside it.
  std::string command =
      "cd " + ShellQuote(workDir.string()) + " && " + ShellQuote(KWC2HX_BINARY_DIR "/kwc2hx");
  for (const std::string& arg : args) command.append(" ").append(ShellQuote(arg));
  command.append(" >").append(ShellQuote(out.string())).append(" 2>").append(ShellQuote(err.string()));
  command.append(" <").append(ShellQuote(input.string()));
  const int status = std::system(command.c_str());
  ProgramResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadWholeFile(out);
  result.err = ReadWholeFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

}  // namespace kwc2hx::test
