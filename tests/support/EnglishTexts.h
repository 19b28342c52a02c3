#pragma once

#include <string>
#include <vector>

#include "texts/CompiledTexts.h"
#include "texts/Message.h"

namespace kwc2hx::test {

// Sentences as the command line shows them, for tests that compare or search their words.
inline std::vector<std::string> EnglishTexts(const std::vector<Message>& messages) {
  std::vector<std::string> texts;
  for (const Message& message : messages) texts.push_back(EnglishText(message));
  return texts;
}

}  // namespace kwc2hx::test
