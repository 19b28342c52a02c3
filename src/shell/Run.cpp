#include "shell/Run.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeError.h"
#include "writer/ProjectWriter.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

// The typed directory with one separator at its end, so that a file name can follow it directly;
// an empty field becomes the separator alone, as the dialog has always done.
std::string WithClosingSeparator(std::string directory, char separator) {
  if (directory.empty() || directory.back() != separator) directory += separator;
  return directory;
}

// Makes sure the output directory is there, asking before creating it. False ends the run.
bool EnsureOutputDirectory(Platform& platform, const std::string& directory) {
  if (platform.DirectoryExists(directory)) return true;
  // Only the last directory of the path is created: a typing error higher up is not made into folders.
  const bool created =
      platform.AskYesNo(directory + " does not exist.  Create it?") && platform.MakeDirectory(directory);
  if (!created) platform.ShowMessage("The plugin cannot continue.");
  return created;
}

// All of the writer's warnings in one message, one line each.
std::string WarningsMessage(const std::vector<std::string>& warnings) {
  std::string text = "The project was written, with these warnings:";
  for (const std::string& warning : warnings) text += "\n- " + warning;
  return text;
}

void Convert(Platform& platform, ModuleState& state) {
  const std::optional<DialogTexts> texts = platform.AskOutputSettings();
  if (!texts) return;
  state.output.outputDirectory = WithClosingSeparator(texts->outputDirectory, platform.PathSeparator());
  state.output.projectName = texts->projectName;
  state.output.aircraftName = texts->aircraftName;

  if (!EnsureOutputDirectory(platform, state.output.outputDirectory)) return;

  DesignDocument document;
  const std::string exchangePath =
      platform.GetApplicationPath() + "PlugIns" + platform.PathSeparator() + kExchangeFileName;
  // A missing exchange file is the host's way of handing over no design: the project has no parts.
  const LoadResult loaded = ExchangeLoader(exchangePath, document, state.scene);
  if (loaded.status == LoadStatus::kWrongMagic) platform.ShowMessage("Invalid File Format!");

  std::vector<std::string> warnings;
  WriteProject(state.output, document, platform.Files(), platform.Progress(), warnings);
  if (!warnings.empty()) platform.ShowMessage(WarningsMessage(warnings));
}

// Tells the user why the run stopped; a failure to tell is swallowed, the host must go on.
void Report(Platform& platform, const std::string& text) noexcept {
  try {
    platform.ShowMessage(text);
  } catch (...) {
  }
}

}  // namespace

int RunConversion(Platform& platform, ModuleState& state) {
  try {
    Convert(platform, state);
  } catch (const ExchangeError& e) {
    Report(platform, std::string("The design could not be read: ") + e.what() + ". No project was written.");
  } catch (const WriteError& e) {
    Report(platform, std::string("The project could not be written: ") + e.what() + ".");
  } catch (const std::bad_alloc&) {
    Report(platform, "The plugin ran out of memory and stopped.");
  } catch (const std::exception& e) {
    Report(platform, std::string("The plugin stopped: ") + e.what() + ".");
  } catch (...) {
    Report(platform, "The plugin stopped because of an unexpected error.");
  }
  return kPluginResult;
}

}  // namespace kwc2hx
