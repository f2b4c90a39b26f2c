// The AVIF library is opened by the name the build read from it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "fastimagepipeline/AvifLibrary.hpp"

namespace ovra {
namespace {

TEST(AvifLibrary, IsOpenedByTheSonameOfTheLibraryTheBuildFound) {
    ASSERT_NE(AvifLibrary::instance(), nullptr);
    // The development link names the same library: the loader hands back one
    // handle for one SONAME.
    void* development = dlopen("libavif.so", RTLD_NOW | RTLD_LOCAL);
    if (!development) GTEST_SKIP() << "no development link for libavif";
    void* byName = dlopen(AvifLibrary::soname(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_EQ(byName, development) << AvifLibrary::soname();
    if (byName) dlclose(byName);
    dlclose(development);
}

}  // namespace
}  // namespace ovra
