/*
 * Registers the subcommand that recovers an output directory left behind by an interrupted write.
 * RunRecover makes the path absolute, checks that it is a directory, opens an OutputTransaction on
 * it and reports the Recovery that the transaction returns. Notes and warnings go to standard
 * error; the outcome is the command's result and goes to standard output.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/UserText.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

void RunRecover(const std::string& given) {
  // Messages then name the full path whatever the working directory: "out" given in "/work"
  // becomes "/work/out".
  std::string directory = std::filesystem::absolute(std::filesystem::path(given)).make_preferred().string();
  constexpr char kSeparator = std::filesystem::path::preferred_separator;
  // Adds the separator when it is missing, so "out" and "out/" lead to the same text without a
  // doubled one.
  if (!directory.ends_with(kSeparator)) directory += kSeparator;
  std::error_code error;
  // The overload with an error code returns false instead of throwing, so a path that cannot be
  // examined gets the same message as a missing one.
  if (!std::filesystem::is_directory(std::filesystem::path(directory), error))
    throw CommandError(Message("IDS_NO_DIRECTORY"_text, {directory}));

  // Declared before the transaction, so it is there when the transaction starts and outlasts it.
  const StopSignals stopSignals;
  const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  // Outside the try block, so that it can be reported after the transaction has been destroyed.
  Recovery recovery;
  try {
    // Once begun, the recovery is finished whatever the user asks: each of its steps leaves the
    // directory as good as before it.
    const OutputTransaction transaction(directory, *files, [](const Message& text) {
      // Notes are printed as they arrive, while the warnings wait in the result until the work is
      // over.
      std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_NOTE"_text, {text})).c_str());
    });
    recovery = transaction.Recovered();
  } catch (const WriteError& e) {
    throw CommandError(e.Said());
  } catch (const Interrupted&) {
    throw StoppedError(Message("IDS_INTERRUPTED_NOTHING_CHANGED"_text, {directory}));
  }
  for (const Message& warning : recovery.warnings)
    std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_WARNING"_text, {warning})).c_str());
  // Each outcome has one sentence of its own; a new one needs a case here, or the command would
  // end without saying what happened.
  switch (recovery.outcome) {
    case Recovery::Outcome::kNothingToDo:
      std::cout << Said(Message("IDS_NOTHING_TO_RECOVER"_text, {directory})) << '\n';
      break;
    case Recovery::Outcome::kUndone:
      std::cout << Said(Message("IDS_RECOVER_UNDONE"_text, {directory})) << '\n';
      break;
    case Recovery::Outcome::kSetAside:
      std::cout << Said(Message("IDS_RECOVER_SET_ASIDE"_text, {directory})) << '\n';
      break;
    case Recovery::Outcome::kCarriedForward:
      // The number of files picks the singular or plural text and is also handed over as its
      // second argument.
      std::cout << Said(Message::Counted(recovery.filesPutInPlace, "IDS_RECOVER_FINISHED_ONE"_text,
                                         "IDS_RECOVER_FINISHED"_text,
                                         {directory, std::to_string(recovery.filesPutInPlace)}))
                << '\n';
      break;
  }
  // Flushing brings out a failed write, such as one to a full disk, while it can still be reported
  // as an error.
  std::cout.flush();
  if (!std::cout) throw CommandError(Message("IDS_STANDARD_OUTPUT_NOT_WRITTEN"_text));
}

}  // namespace

void AddRecoverCommand(CLI::App& app, int& exitCode) {
  auto directory = std::make_shared<std::string>();
  CLI::App* recover = app.add_subcommand("recover", Said(Message("IDS_HELP_RECOVER"_text)));
  recover->add_option("DIR", *directory, Said(Message("IDS_HELP_RECOVER_DIR"_text)))->required();
  recover->footer(Said(Message("IDS_HELP_RECOVER_FOOTER"_text)));
  recover->callback([directory, &exitCode] {
    // Throws on failure, in which case the exit code is not set here.
    RunRecover(*directory);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
