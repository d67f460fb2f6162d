/*
 * Builds the shared values on the first call, so even code run during static initialisation gets a
 * finished object.
 */
#include "app/settings/qbAppValues.h"

qbAppValues& qbGetAppValues()
{
    static qbAppValues values;
    return values;
}
