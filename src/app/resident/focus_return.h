#pragma once

// When the last of tilvar's own windows (settings, onboarding) is closed
// by the user, the window they were in before gets the focus back, so that
// closing Settings never leaves them on the bare desktop. A window closed
// while another program has the focus changes nothing.

#include <QObject>
#include <functional>

namespace tilvar {

class FocusReturn : public QObject {
    Q_OBJECT

  public:
    // Watches every window of the application; `activatePrevious` asks the
    // window manager to activate the window that was active before.
    explicit FocusReturn(std::function<void()> activatePrevious, QObject* parent = nullptr);
    ~FocusReturn() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> activatePrevious_;
};

}  // namespace tilvar
