/*
 * Millisecond clock in 32 bits, which wraps after about 49.7 days.
 */
#include "platform/win32/win32.h"

#include <mmsystem.h>

uint32_t platformMilliseconds() { return timeGetTime(); }
