/* Shared by the stand-in DLLs' hand-written exports (cmake/stand_in.cmake). */
#pragma once

/* The platform headers declare the functions stood in for as imported; here they are defined. */
#define _GDI32_
#include <windows.h>

#include "stand_in_core.h"
