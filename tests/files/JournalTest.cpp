#include "files/Journal.h"

#include <gtest/gtest.h>

namespace kwc2hx {
namespace {

Journal Sample() {
  Journal journal;
  journal.folder = ".kwc2hx-staging-1-0-0";
  const FileIdentity staged{FileIdentity::System::kPosix, 2049, 131, 4096, 1766998503123456789};
  const FileIdentity old{FileIdentity::System::kWindows, 3735928559, 281474976710661};
  journal.entries = {
      {Journal::Step::kInstall, "Flügel.hxc", staged},
      {Journal::Step::kReplace, "glider wing.hxa", staged, old},  // a blank in the name, which comes last
      {Journal::Step::kWriteOver, "a%b\r\nc.hxp", staged, old},   // bytes a line would not hold
      {Journal::Step::kRemove, "Gone_0.hxp", {}, old},
  };
  return journal;
}

TEST(Journal, ReadsBackWhatItWrote) {
  const Journal journal = Sample();
  EXPECT_EQ(Journal::Parse(journal.Text()), journal);
  EXPECT_EQ(journal.Text().find('\r'), std::string::npos);
}

// A journal cut short at any byte, or with any byte changed, is no journal: the run that wrote it had
// not reached its commit point.
TEST(Journal, OneCutShortOrDamagedIsNone) {
  const std::string text = Sample().Text();
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_FALSE(Journal::Parse(text.substr(0, size))) << size;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string damaged = text;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(Journal::Parse(damaged)) << at;
  }
  EXPECT_FALSE(Journal::Parse(text + "install x\n"));
}

}  // namespace
}  // namespace kwc2hx
