/*
 * Gives the shared listener matrix its storage, one for the whole program.
 */
#include "sound/listener.h"

mat4 listenerMatrix;
