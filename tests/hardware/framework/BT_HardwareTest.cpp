#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>
