#pragma once
// Once the toolkit has started: can the captions be drawn at all?

namespace lesson {

// Every caption is Japanese. Without a Japanese face each one would show as a row of boxes
// and nothing would say why: says so in one line on standard error, prefixed with
// `program`, naming the package to install. The lesson goes on either way.
void WarnIfNoJapaneseFace(const char *program);

} // namespace lesson
