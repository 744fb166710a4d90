#pragma once
// Before the toolkit starts: is there a desktop to show the window on?

namespace lesson {

// True when the X display the window would open on answers (`xConnected`: it took a
// connection), or when another window system was chosen. Otherwise says so in one line on
// standard error, prefixed with `program`, and returns false: the toolkit itself would abort
// with advice that does not fit (reinstalling).
bool DisplayReachable(const char *program, bool xConnected);

} // namespace lesson
