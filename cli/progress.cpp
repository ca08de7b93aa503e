/*
 * Draws a one-line bar that each redraw erases and writes afresh. Update stores the state that
 * Draw shows, Print clears the bar before writing so that its text does not land behind it, and
 * Close ends the drawing for good.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace lumivex {
namespace {

constexpr int kBarWidth = 24;
constexpr const char* kClearLine = "\r\033[K";

std::string Elapsed(std::chrono::steady_clock::duration elapsed) {
  // Minutes are not carried into hours: 125 seconds give 2:05 and 3700 give 61:40.
  const long seconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, int total, bool shown, int columns)
    : out_(out), total_(total), shown_(shown), columns_(std::max(columns, 20)) {
  Draw();
}

void ProgressBar::Update(int done, const std::string& current) {
  done_ = done;
  current_ = current;
  Draw();
}

void ProgressBar::Print(const std::string& text) {
  if (text.empty()) return;
  Clear();
  out_ << text;
  Draw();
}

void ProgressBar::Close() {
  Clear();
  // Later calls of Update or Tick then draw nothing, while Print still writes its text.
  shown_ = false;
}

void ProgressBar::Clear() {
  if (shown_) out_ << kClearLine << std::flush;
}

void ProgressBar::Draw() {
  if (!shown_) return;
  // Multiplying first keeps the fraction: 3 of 8 gives 3 * 24 / 8 = 9 marks. An empty batch shows
  // a full bar.
  const int filled = total_ == 0 ? kBarWidth : done_ * kBarWidth / total_;
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                     std::to_string(done_) + "/" + std::to_string(total_) + " " +
                     Elapsed(std::chrono::steady_clock::now() - start_);
  if (!current_.empty()) line += " " + current_;
  // Keep within the line: a wrapped bar could not be redrawn in place.
  if (static_cast<int>(line.size()) >= columns_)
    line.resize(static_cast<std::size_t>(columns_ - 1));
  out_ << kClearLine << line << std::flush;
}

}  // namespace lumivex
