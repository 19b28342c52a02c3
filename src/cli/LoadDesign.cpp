/*
 * Reads an exchange file, or standard input for "-", and turns what goes wrong into a CommandError
 * that names the input. Load runs the loader and translates its exceptions; ThrowUnlessLoaded
 * translates the statuses it returns. LoadDesign and LoadPlannedDesign both go through this pair,
 * so their messages agree.
 */
#include "cli/LoadDesign.h"

#include <filesystem>
#include <memory>

#include "cli/StandardInputSource.h"
#include "cli/UserText.h"
#include "conversion/ReadErrorMessage.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeError.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

LoadResult Load(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole) {
  try {
    // Standard input has no path to open, so it is handed to the loader as a source object
    // instead.
    if (path != kStandardStream) return ExchangeLoader(path, document, scene, partsHeldWhole);
    StandardInputSource input;
    return ExchangeLoader(input, document, scene, partsHeldWhole);
  } catch (const ExchangeError& e) {
    // The English keeps the reader's own words, which scripts have been given to read.
    const UserLanguage language = CommandLineLanguage();
    // In other languages the message is built from the error itself rather than from its English
    // words.
    const Message why =
        language == UserLanguage::kEnglish ? Message(e.what()) : ReadErrorMessage(e, language);
    throw CommandError(Message("IDS_OPTION_PROBLEM"_text, {ExchangeName(path), why}));
  }
}

// A file that is missing or not an exchange file as a CommandError naming it; nothing for one read.
void ThrowUnlessLoaded(const std::string& path, const LoadResult& result) {
  // The system's reason is given just for a file that did not open; a wrong beginning is answered
  // with the expected magic.
  switch (result.status) {
    case LoadStatus::kLoaded:
      return;
    case LoadStatus::kCannotOpen:
      throw CommandError(Message("IDS_CANNOT_OPEN"_text, {path, result.reason}));
    case LoadStatus::kWrongMagic:
      throw CommandError(
          Message("IDS_NOT_AN_EXCHANGE_FILE"_text, {ExchangeName(path), std::string(kExchangeMagic)}));
  }
}

}  // namespace

Message ExchangeName(const std::string& path) {
  return path == kStandardStream ? Message("IDS_STANDARD_INPUT"_text) : Message(path);
}

std::string ExchangeTitle(const std::string& path) {
  // The folders are dropped: "a/b.x" gives "b.x".
  return path == kStandardStream ? std::string() : std::filesystem::path(path).filename().string();
}

void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole) {
  ThrowUnlessLoaded(path, Load(path, document, scene, partsHeldWhole));
}

PlannedDesign LoadPlannedDesign(const std::string& path, SceneSettings& scene, bool allParts) {
  // LoadPlan chooses how many parts are held whole and passes the number to this lambda. The
  // status comes back in the design and is checked before the design is handed out.
  PlannedDesign design =
      LoadPlan([&](DesignDocument& document,
                   std::size_t partsHeldWhole) { return Load(path, document, scene, partsHeldWhole); },
               allParts);
  ThrowUnlessLoaded(path, design.Loaded());
  return design;
}

}  // namespace kwc2hx
