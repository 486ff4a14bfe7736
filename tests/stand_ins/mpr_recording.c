/* A stand-in mpr whose password change notes its provider name as text and its other arguments as numbers,
 * and returns at once without a dialog. */
#include <stdio.h>

#include "stand_in_core.h"

STAND_IN_EXPORT unsigned STAND_IN_STDCALL PwdChangePasswordA(const char* provider, unsigned parent, unsigned reserved1,
                                                            unsigned reserved2) {
    char line[300];
    snprintf(line, sizeof line, "PwdChangePasswordA provider=%s parent=%u reserved=%u,%u",
             provider ? provider : "(null)", parent, reserved1, reserved2);
    stand_in_note(line);
    return 0;
}
