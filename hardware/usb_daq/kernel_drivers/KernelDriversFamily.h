#pragma once
// The USB boxes on their own kernel drivers: the SERAI 8/12 USB and the
// CompuLAB USB.

#include "core/ComponentFamily.h"

extern const TComponentFamily KernelDriversFamily;
