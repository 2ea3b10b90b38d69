/*
 * Maps a reading to the group shown, the button Return presses and, without access, the problem
 * text.
 */
#include "app/onboarding/onboarding_texts.h"

namespace tilvar {

OnboardingView onboardingView(const WindowAccessReading& reading) {
    if (reading.trusted()) return {OnboardingGroup::granted, onboarding_text::start, {}};
    return {OnboardingGroup::missing, onboarding_text::checkAgain, reading.problem};
}

}  // namespace tilvar
