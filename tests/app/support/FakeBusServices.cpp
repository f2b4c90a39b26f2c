// The fakes are header-only; this file gives their meta-objects a home.
#include "support/FakeBusServices.hpp"
