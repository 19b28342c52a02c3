#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {

namespace {

void RunRecover(const std::string& given) {
  std::string directory = std::filesystem::absolute(std::filesystem::path(given)).make_preferred().string();
  constexpr char kSeparator = std::filesystem::path::preferred_separator;
  if (!directory.ends_with(kSeparator)) directory += kSeparator;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(directory), error))
    throw CommandError("there is no directory " + directory);

  const StopSignals stopSignals;
  const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  Recovery recovery;
  try {
    // Once begun, the recovery is finished whatever the user asks: each of its steps leaves the
    // directory as good as before it.
    const OutputTransaction transaction(directory, *files, [](const Message& text) {
      std::fprintf(stderr, "kwc2hx: %s\n", EnglishText(text).c_str());
    });
    recovery = transaction.Recovered();
  } catch (const WriteError& e) {
    throw CommandError(e.what());
  } catch (const Interrupted&) {
    throw StoppedError("interrupted; nothing in " + directory + " was changed");
  }
  for (const Message& warning : recovery.warnings)
    std::fprintf(stderr, "kwc2hx: warning: %s\n", EnglishText(warning).c_str());
  switch (recovery.outcome) {
    case Recovery::Outcome::kNothingToDo:
      std::cout << "nothing to recover in " << directory << '\n';
      break;
    case Recovery::Outcome::kUndone:
      std::cout << "removed what an interrupted conversion left in " << directory
                << "; its projects are as they were before it\n";
      break;
    case Recovery::Outcome::kSetAside:
      std::cout << "set aside what could not be carried out in " << directory
                << " (see the warnings above)\n";
      break;
    case Recovery::Outcome::kCarriedForward:
      std::cout << "finished the conversion interrupted in " << directory << ": " << recovery.filesPutInPlace
                << (recovery.filesPutInPlace == 1 ? " file" : " files") << " put in place\n";
      break;
  }
  std::cout.flush();
  if (!std::cout) throw CommandError("cannot write to standard output");
}

}  // namespace

void AddRecoverCommand(CLI::App& app, int& exitCode) {
  auto directory = std::make_shared<std::string>();
  CLI::App* recover = app.add_subcommand(
      "recover", "Finish or undo what an interrupted conversion left in a directory, and nothing else.");
  recover->add_option("DIR", *directory, "the output directory of the interrupted conversion")->required();
  recover->footer("Every conversion does this first by itself. Example: kwc2hx recover out/glider");
  recover->callback([directory, &exitCode] {
    RunRecover(*directory);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
