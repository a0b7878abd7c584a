#pragma once
// Work the first window would wait for, done meanwhile on threads of their own once the toolkit
// is up: the design faces and the toolkit's list of font families, which the first control's
// font asks for, and the connection to the session bus, which the toolkit's accessibility bridge
// opens when the first control is shown, before its window reaches the screen.
#include <thread>

namespace win {

// Starts both when the toolkit's application exists; joins them when it goes, which must be
// before the program's statics go (the toolkit's own go with them).
class StartUpWarmUp {
public:
  StartUpWarmUp();
  ~StartUpWarmUp();
  StartUpWarmUp(const StartUpWarmUp&) = delete;
  StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

private:
  std::thread fonts_;
  std::thread bus_;
};

} // namespace win
