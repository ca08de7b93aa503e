#pragma once
// The progress bar of a batch on standard error: forms done and total, the
// current form and the elapsed time, redrawn in place on one line.

#include <chrono>
#include <iosfwd>
#include <string>

namespace lumivex {

class ProgressBar {
 public:
  // Draws nothing unless `shown` (standard error is a terminal).
  ProgressBar(std::ostream& out, int total, bool shown, int columns);

  void Update(int done, const std::string& current);
  // Prints `text` (whole lines) above the bar.
  void Print(const std::string& text);
  // Redraws with the elapsed time.
  void Tick() { Draw(); }
  // Removes the bar from the line.
  void Close();

 private:
  void Draw();
  void Clear();

  std::ostream& out_;
  int total_;
  bool shown_;
  int columns_;
  int done_ = 0;
  std::string current_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace lumivex
