/*
 * Constructing an Updater logs kLogLine to syslog at user, notice level.
 */
#include "app/resident/updater.h"

#include <syslog.h>

namespace tilvar {

Updater::Updater() {
    ::syslog(LOG_USER | LOG_NOTICE, "%s", kLogLine);
}

}  // namespace tilvar
