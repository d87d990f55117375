/*
 * Defines the one mutex that all users of the header share.
 */
#include "sound/audio_lock.h"

std::mutex audioLock;
