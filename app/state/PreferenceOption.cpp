#include "state/PreferenceOption.hpp"

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_PreferenceOption.cpp"
