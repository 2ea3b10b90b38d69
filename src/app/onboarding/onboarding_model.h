#pragma once

// The welcome window's one piece of state: the last reading of window
// access. Views follow changed(), which fires only when the reading differs.

#include <QObject>
#include <utility>

#include "app/onboarding/onboarding_texts.h"

namespace tilvar {

class OnboardingModel : public QObject {
    Q_OBJECT

  public:
    explicit OnboardingModel(WindowAccessReading reading, QObject* parent = nullptr)
        : QObject(parent), reading_(std::move(reading)) {}

    const WindowAccessReading& reading() const { return reading_; }
    bool trusted() const { return reading_.trusted(); }
    void set(WindowAccessReading reading);

  signals:
    void changed();

  private:
    WindowAccessReading reading_;
};

}  // namespace tilvar
