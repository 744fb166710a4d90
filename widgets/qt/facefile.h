#pragma once
// Face files read rather than mapped. Qt hands FreeType each face by its file's name, and
// FreeType maps the whole file; every glyph it then reads makes the kernel map the 64 KB of the
// file around it into the program as well. A Japanese face is several megabytes with its glyphs
// spread all over it, so a window's few hundred glyphs kept megabytes of it resident. The
// program's own opening of a face by name (facefile.cpp) reads the file through a stream
// instead: what stays in memory is what FreeType keeps of the face and a few pages.

namespace widgets::qt {

// Whether faces opened by name from now on, by Qt or by the font system, are read through the
// stream: true where the program's link let its opening stand for FreeType's own.
bool readFacesWithoutMapping();

} // namespace widgets::qt
