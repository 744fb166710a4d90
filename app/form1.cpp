/*
 * Finishes a newly constructed Form1 by applying its layout, then its accessible names.
 */
#include "app/form1.h"
#include "screen/accessiblenames.h"
#include "screen/layout.h"

namespace lesson {

Form1::Form1(widgets::Runtime &rt) : runtime(rt), form(rt)
{
    ApplyLayout(*this);
    ApplyAccessibleNames(*this);
}

} // namespace lesson
