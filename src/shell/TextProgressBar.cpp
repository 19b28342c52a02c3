#include "shell/TextProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "shell/TerminalColumns.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {

namespace {

constexpr int kBarWidth = 30;
constexpr int kShortBar = 10;
constexpr int kNarrowestBar = 5;
constexpr std::string_view kCut = "...";

// Columns on the screen: a UTF-8 sequence takes one, as every letter of a Windows-1252 text does.
int Columns(std::string_view text) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `columns` columns of `text`, never ending inside a UTF-8 sequence.
std::string_view Head(std::string_view text, int columns) {
  std::size_t end = 0;
  for (int seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == columns) break;
  }
  return text.substr(0, end);
}

// The last `columns` columns of `text`.
std::string_view Tail(std::string_view text, int columns) {
  const int skip = Columns(text) - columns;
  return skip <= 0 ? text : text.substr(Head(text, skip).size());
}

// `text` in at most `columns` columns: its middle gives way to "...", so that both the part's name and
// its "(part 3 of 9)" keep something; too little room for that, and it goes.
std::string Fitted(const std::string& text, int columns) {
  if (Columns(text) <= columns) return text;
  const int kept = columns - static_cast<int>(kCut.size());
  if (kept < 6) return {};
  const int tail = kept / 2;
  return std::string(Head(text, kept - tail)) + std::string(kCut) + std::string(Tail(text, tail));
}

}  // namespace

TextProgressBar::TextProgressBar(std::FILE* output, Style style)
    : TextProgressBar(output, std::move(style), TerminalTakesEscapes(output)) {}

TextProgressBar::TextProgressBar(std::FILE* output, Style style, bool escapes)
    : output_(output), style_(std::move(style)), terminal_(isatty(fileno(output)) != 0), escapes_(escapes) {}

void TextProgressBar::Open() {
  open_ = true;
  drawn_ = false;
  drawnColumns_ = 0;
  parts_ = 0;
  done_ = 0;
  text_.clear();
  if (terminal_ && style_.drawOnOpen) Draw();
}

void TextProgressBar::SetRange(int parts) {
  parts_ = parts > 0 ? parts : 0;
  if (terminal_) Draw();
}

void TextProgressBar::SetText(const Message& text) {
  // The terminal speaks English, as the command line does.
  text_ = EnglishText(text);
  if (terminal_) Draw();
}

void TextProgressBar::Step() {
  // A step too many leaves the bar full instead of running past its end.
  if (done_ < parts_) ++done_;
  if (terminal_) Draw();
}

void TextProgressBar::Close() {
  if (!open_) return;
  open_ = false;
  if (style_.ending == Ending::kErase) {
    if (drawn_) {
      if (escapes_) {
        std::fputs("\r\033[K", output_);
      } else {
        std::fprintf(output_, "\r%s\r", std::string(drawnColumns_, ' ').c_str());
      }
    }
  } else {
    // The one line a log gets says how far the writing came, not which part it was at.
    text_.clear();
    if (!terminal_) Draw();
    std::fputc('\n', output_);
  }
  std::fflush(output_);
}

void TextProgressBar::Draw() {
  const std::string counts = std::to_string(done_) + "/" + std::to_string(parts_);
  int barWidth = kBarWidth;
  std::string text = text_;
  // A line redrawn in place must never wrap, or every redraw scrolls: the last column stays free, as
  // some terminals wrap on writing it. The bar gives way first, down to a third of its width, then the
  // text, cut in its middle; without room for any text the bar narrows on, and goes.
  const int room = terminal_ ? TerminalColumns(output_) - 1 : 0;
  // The counts stay whole: the label goes first when the line is too narrow for it beside them and the
  // narrowest bar.
  std::string label = style_.label;
  const int counted = static_cast<int>(counts.size());
  if (terminal_ && !label.empty() && Columns(label) + 1 + counted + 3 + kNarrowestBar > room) label.clear();
  if (terminal_) {
    const int fixed = (label.empty() ? 0 : Columns(label) + 1) + counted + 3;  // "[", "] "
    text = Fitted(text_, room - fixed - kShortBar - 1);
    barWidth = text.empty() ? std::min(room - fixed, kBarWidth)
                            : std::clamp(room - fixed - Columns(text) - 1, kShortBar, kBarWidth);
  }
  std::string line = label;
  if (barWidth >= kNarrowestBar) {
    const int empty = style_.emptyRangeIsFull ? barWidth : 0;
    const int filled = parts_ > 0 ? done_ * barWidth / parts_ : empty;
    line +=
        (line.empty() ? "[" : " [") + std::string(filled, '#') + std::string(barWidth - filled, ' ') + "]";
  }
  line += (line.empty() ? "" : " ") + counts + (text.empty() ? "" : " " + text);
  if (!terminal_) {
    std::fputs(line.c_str(), output_);
  } else {
    line = std::string(Head(line, std::max(room, 0)));
    // Redrawn in place, the line is cleared after it: a shorter part name leaves nothing of a longer one.
    // A console that takes no escapes gets blanks over what the last drawing left.
    const int columns = Columns(line);
    if (escapes_) {
      std::fprintf(output_, "\r%s\033[K", line.c_str());
    } else {
      const std::string blanks(static_cast<std::size_t>(std::max(drawnColumns_ - columns, 0)), ' ');
      std::fprintf(output_, "\r%s%s", line.c_str(), blanks.c_str());
    }
    drawnColumns_ = columns;
  }
  std::fflush(output_);
  drawn_ = true;
}

}  // namespace kwc2hx
