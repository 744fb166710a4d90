#pragma once
// A frame: a captioned, etched box that groups buttons placed relative to its corner.

#include "widgets/container.h"
#include "widgets/windowedcontrol.h"

#include <string_view>

namespace widgets {

class Frame : public WindowedControl, public Container {
public:
    explicit Frame(Container &parent);
    void setCaption(std::string_view utf8);
    void setColors(Color back, Color text) override;

private:
    NativeFrame &m_box;
};

} // namespace widgets
