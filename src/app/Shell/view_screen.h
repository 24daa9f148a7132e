#pragma once
#include "ui/screen.h"

namespace zv::app::shell {

// A screen that can also be the view of the first route's AuthWrapper
// (shown in place, not pushed). It learns of its first frame and of its end
// in both cases.
class ViewScreen : public ui::Screen {
    Q_OBJECT
public:
    using ui::Screen::Screen;
    // Called once when the screen leaves the stack or stops being the
    // wrapper's view.
    void endView();

protected:
    virtual void onViewFirstFrame() {}
    virtual void onViewEnded() {}
    void onClosed() override { endView(); }
    void paintEvent(QPaintEvent* e) override;

private:
    bool _firstFrameAsked = false;
    bool _ended = false;
};

} // namespace zv::app::shell
