/*
 * Asks the widget layer for a Gothic face and, if there is none, prints one warning; nothing is
 * returned to the caller.
 */
#include "app/fontcheck.h"

#include "widgets/font.h"

#include <cstdio>

namespace lesson {

void WarnIfNoJapaneseFace(const char *program)
{
    if (!widgets::hasGothicFace())
        std::fprintf(stderr,
                     "%s: no Japanese font found, the captions will show as boxes; install the package "
                     "fonts-ipafont-gothic\n",
                     program);
}

} // namespace lesson
