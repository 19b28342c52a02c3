// The bar on a real pseudo-terminal of a given width: a redrawn line that wraps scrolls the screen once
// per file written, so no drawing may reach the last column.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/TerminalColumns.h"
#include "shell/TextProgressBar.h"

namespace kwc2hx {
namespace {

// A pseudo-terminal of `columns` columns; what is written to `Output()` is read back from its other end.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(int columns) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    // Raw, so that the terminal hands back what was written, with no CR added to a line's end.
    termios mode{};
    ::tcgetattr(slave_, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave_, TCSANOW, &mode);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    output_ = ::fdopen(slave_, "w");
  }
  ~PseudoTerminal() {
    if (output_ != nullptr) std::fclose(output_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  std::FILE* Output() const { return output_; }

  // Everything written since the last call.
  std::string Written() {
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(master_, block, sizeof block)) > 0;) bytes.append(block, got);
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* output_ = nullptr;
};

int Columns(const std::string& text) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Each drawing of the line: what follows a carriage return, without the clearing of the line's rest.
std::vector<std::string> Drawings(const std::string& written) {
  std::vector<std::string> drawings;
  std::size_t start = 0;
  while ((start = written.find('\r', start)) != std::string::npos) {
    const std::size_t end = written.find('\r', start + 1);
    std::string drawing =
        written.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (const std::size_t clear = drawing.find("\033[K"); clear != std::string::npos) drawing.erase(clear);
    drawings.push_back(drawing);
    start = start + 1;
  }
  return drawings;
}

// COLUMNS set for one test, as it was afterwards.
class ColumnsVariable {
 public:
  explicit ColumnsVariable(const char* value) {
    if (const char* old = std::getenv("COLUMNS")) old_ = old;
    if (value != nullptr) {
      ::setenv("COLUMNS", value, 1);
    } else {
      ::unsetenv("COLUMNS");
    }
  }
  ~ColumnsVariable() {
    if (old_) {
      ::setenv("COLUMNS", old_->c_str(), 1);
    } else {
      ::unsetenv("COLUMNS");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(TextProgressBar, NoDrawingReachesTheLastColumn) {
  struct Case {
    int terminalColumns;
    const char* columnsVariable;  // COLUMNS, or none
    int expectedColumns;
    const char* partName;
  };
  const std::string longName(120, 'W');
  const Case cases[] = {
      {80, nullptr, 80, "Wing"},
      {80, nullptr, 80, "Höhenleitwerk mit einem sehr langen Namen, wie ihn Modellbauer gern vergeben"},
      {40, nullptr, 40, "Fuselage"},
      {40, nullptr, 40, "Élévateur"},
      {20, nullptr, 20, "Fin"},
      {80, "30", 30, "Wing"},
      {30, "132", 132, "Wing"},
      {40, "wide", 40, "Wing"},  // no number: the terminal's own width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminalColumns) + " columns, COLUMNS " +
                 (c.columnsVariable ? c.columnsVariable : "unset") + ", part " + c.partName);
    const ColumnsVariable columns(c.columnsVariable);
    PseudoTerminal terminal(c.terminalColumns);
    ASSERT_NE(terminal.Output(), nullptr) << "no pseudo-terminal";
    EXPECT_EQ(TerminalColumns(terminal.Output()), c.expectedColumns);

    TextProgressBar bar(terminal.Output(),
                        {.label = "writing files", .ending = TextProgressBar::Ending::kErase});
    std::string written;
    bar.Open();
    bar.SetRange(300);
    for (int i = 0; i < 300; ++i) {
      bar.SetText(std::string(c.partName) + " (part " + std::to_string(i / 10 + 1) + " of 30)");
      bar.Step();
      written += terminal.Written();  // the terminal's buffer is small: a writer blocks once it is full
    }
    bar.Close();
    written += terminal.Written();
    std::vector<std::string> drawings = Drawings(written);
    ASSERT_GE(drawings.size(), 2u);
    EXPECT_EQ(drawings.back(), "") << "the bar is erased at the end";
    drawings.pop_back();
    for (const std::string& drawing : drawings) {
      ASSERT_LT(Columns(drawing), c.expectedColumns) << drawing;
      ASSERT_EQ(drawing.find('\n'), std::string::npos) << drawing;
    }
    const std::string& last = drawings.back();
    if (c.expectedColumns >= 30) {
      EXPECT_NE(last.find("300/300"), std::string::npos) << "the counts show: " << last;
    }
    if (Columns("writing files [] 300/300 " + std::string(c.partName) + " (part 30 of 30)") + 30 <
        c.expectedColumns) {
      EXPECT_NE(last.find(std::string(c.partName) + " (part 30 of 30)"), std::string::npos)
          << "room enough, nothing cut: " << last;
    } else if (c.expectedColumns >= 60) {
      EXPECT_NE(last.find("..."), std::string::npos) << "a name too long is cut in its middle: " << last;
      EXPECT_NE(last.find("30)"), std::string::npos) << "and keeps its end: " << last;
    }
  }
}

// However narrow the terminal, the counts stay whole: the label and the bar give way first. And a console
// that takes no escapes gets none: the rest of a longer line before is blanked instead.
TEST(TextProgressBar, TheCountsStayWholeAndEscapesGoOnlyWhereTheyAreTaken) {
  struct Case {
    int columns;
    bool escapes;
  };
  const Case cases[] = {{25, true},  {40, true},  {60, true}, {80, true},
                        {120, true}, {25, false}, {80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns" + (c.escapes ? "" : ", no escapes"));
    const ColumnsVariable columns(nullptr);
    PseudoTerminal terminal(c.columns);
    ASSERT_NE(terminal.Output(), nullptr) << "no pseudo-terminal";
    TextProgressBar bar(terminal.Output(),
                        {.label = "writing the project files", .ending = TextProgressBar::Ending::kErase},
                        c.escapes);
    std::string written;
    bar.Open();
    bar.SetRange(6003);
    for (int i = 0; i < 2907; ++i) {
      if (i % 100 == 0) {
        bar.SetText(std::string(i % 200 == 0 ? "Höhenleitwerk mit einem langen Namen" : "Fin") +
                    " (part 9 of 9)");
      }
      bar.Step();
      // The terminal's buffer is small: a writer blocks once it is full.
      written += terminal.Written();
    }
    bar.Close();
    written += terminal.Written();
    EXPECT_EQ(written.find("\033") != std::string::npos, c.escapes);
    std::vector<std::string> drawings = Drawings(written);
    // The erasing: a clearing, or blanks and a return.
    while (!drawings.empty() && drawings.back().find_first_not_of(' ') == std::string::npos)
      drawings.pop_back();
    ASSERT_GE(drawings.size(), 2u);
    drawings.erase(drawings.begin());  // the empty bar before the range is known
    for (const std::string& drawing : drawings) {
      std::string shown = drawing;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      EXPECT_LT(Columns(drawing), c.columns) << drawing;
      ASSERT_NE(shown.find("/6003"), std::string::npos) << "the total is whole: " << shown;
    }
    EXPECT_NE(drawings.back().find("2907/6003"), std::string::npos) << drawings.back();
  }
}

}  // namespace
}  // namespace kwc2hx
