#pragma once

#include <cstdio>
#include <string>

#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// The progress window as a line of text: "LABEL [#####                         ] 5/30 Wing (part 1 of 9)",
// the part being written at its end. On a terminal it is redrawn in place at every change, never
// reaching the last column: the label and the bar give way first, a long part name is shortened in its
// middle, and the counts stay whole. Elsewhere it never draws in between, so that a log gets no carriage
// returns and not thirty bars; and an escape goes only to a terminal that takes it (a Windows console
// that cannot be switched to them gets its line's rest blanked instead).
class TextProgressBar : public ProgressDisplay {
 public:
  enum class Ending {
    // The line is cleared, so that what is printed next takes its place; off a terminal nothing shows.
    kErase,
    // The bar stays and its line ends; off a terminal it is printed once, at the end.
    kNewLine,
  };
  struct Style {
    std::string label;
    Ending ending = Ending::kNewLine;
    // The empty bar shows from Open on, before the writer knows how many parts there are.
    bool drawOnOpen = true;
    // A range of no parts shows as a full bar (nothing left to do) rather than an empty one.
    bool emptyRangeIsFull = false;
  };

  // Escapes go to `output` when it is a terminal that takes them (TerminalTakesEscapes).
  TextProgressBar(std::FILE* output, Style style);
  // The same, told whether the terminal takes escapes.
  TextProgressBar(std::FILE* output, Style style, bool escapes);

  void Open() override;
  void SetRange(int parts) override;
  void SetText(const Message& text) override;
  void Step() override;
  void Close() override;

 private:
  void Draw();

  std::FILE* output_;
  Style style_;
  bool terminal_;
  bool escapes_;          // the terminal clears a line's rest when told to
  int drawnColumns_ = 0;  // how wide the line last drawn is
  bool open_ = false;
  bool drawn_ = false;
  int parts_ = 0;
  int done_ = 0;
  std::string text_;
};

}  // namespace kwc2hx
