/*
 * Runs the built kwc2hx program as a child process and hands back its exit code and what it
 * printed. One function goes through the shell and simply waits; the other forks by itself, so
 * that it can watch the process, bound its memory and kill it at a deadline. Both send the output
 * to files of fixed names in the work directory, read once the child is gone and then removed, so
 * two runs of the same kind must not share a directory at the same time.
 */
#include "cli/ProgramRun.h"
#include "support/FileContents.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwc2hx::test {
namespace {

// Inside single quotes the shell takes every character as it is but the quote itself, which has to
// close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramResult RunKwc2hx(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::filesystem::path& input, const std::vector<std::string>& environment) {
  const std::filesystem::path out = workDir / ".kwc2hx-stdout";
  const std::filesystem::path err = workDir / ".kwc2hx-stderr";
  std::string command = "cd " + ShellQuote(workDir.string()) +
                        " && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u COLUMNS";
  // A list from the caller replaces LC_ALL=C rather than adding to it, as LC_ALL would override a
  // LANG given there. The assignments stand before the program because env takes the first word
  // without an equals sign as the command.
  for (const std::string& variable : environment.empty() ? std::vector<std::string>{"LC_ALL=C"} : environment)
    command.append(" ").append(ShellQuote(variable));
  command.append(" ").append(ShellQuote(KWC2HX_BINARY_DIR "/kwc2hx"));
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

WatchedRun RunKwc2hxWatched(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                            const Watch& watch) {
  rlim_t memoryLimit = watch.memoryLimit;
#if defined(__SANITIZE_ADDRESS__)
  memoryLimit = 0;
#endif
  const std::string program = KWC2HX_BINARY_DIR "/kwc2hx";
  const std::string directory = workDir.string();
  const std::filesystem::path outPath = workDir / "run.stdout";
  const std::filesystem::path errPath = workDir / "run.stderr";
  // The first word must be a path, as execve does not search PATH.
  std::vector<std::string> words = watch.before;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  // These pointers lead into the strings of `words`, which must not change from here on. Both
  // arrays are built before the fork because the child may not allocate.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = {"LC_ALL=C"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("LC_ALL=") && !text.starts_with("LC_MESSAGES=") && !text.starts_with("LANG=") &&
        !text.starts_with("LANGUAGE=") && !text.starts_with("COLUMNS="))
      variables.push_back(text);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << program;
    return {};
  }
  if (pid == 0) {
    // Only what is safe between fork and exec. The output files are opened before setpriv changes the
    // user.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0 || ::dup2(in, 0) < 0 ||
        ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
      ::_exit(127);
    // New files readable by all unless the program itself keeps them private.
    ::umask(022);
    // The limit outlasts exec, so it binds the words run in front of the program too.
    if (memoryLimit != 0) {
      const rlimit limit{memoryLimit, memoryLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  WatchedRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + watch.patience;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    // Looked at only between calls of whileRunning, so a callback that blocks puts the deadline
    // off.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.endedInTime = false;
      break;
    }
    // No pause is added around the callback, so that it can catch short-lived states.
    if (watch.whileRunning) {
      watch.whileRunning(pid, errPath);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // A run that ended just before the kill still counts as late and gives -1.
  run.exitCode = run.endedInTime && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadWholeFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

}  // namespace kwc2hx::test
