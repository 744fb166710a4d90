#pragma once
// A frame: a captioned, etched box that groups buttons placed relative to its corner.

#include "widgets/container.h"
#include "widgets/windowedcontrol.h"

namespace widgets {

class Frame : public WindowedControl, public Container {
public:
    explicit Frame(Container &parent);
    Surface &surface() override;
    void setCaption(const QString &caption);
    void setColors(const QColor &back, const QColor &text) override;

private:
    class Box;
    Box *m_box;
};

} // namespace widgets
