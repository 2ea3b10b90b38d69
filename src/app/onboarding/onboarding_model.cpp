/*
 * Stores a new access reading and emits changed() only when it differs.
 */
#include "app/onboarding/onboarding_model.h"

namespace tilvar {

void OnboardingModel::set(WindowAccessReading reading) {
    if (reading == reading_) return;
    reading_ = std::move(reading);
    emit changed();
}

}  // namespace tilvar
