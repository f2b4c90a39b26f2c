#pragma once
// The main window's dependencies over the recording navigator environment.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/MainWindow.hpp"
#include "mainwindow/model/FakeNavigatorEnvironment.hpp"

namespace ovra::fixtures {

inline MainWindowDependencies dependencies(FakeMainWindowEnvironment& env) {
    MainWindowDependencies deps;
    deps.environment = &env;
    return deps;
}

}  // namespace ovra::fixtures
