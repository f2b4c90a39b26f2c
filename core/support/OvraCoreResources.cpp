#include "support/OvraCoreResources.hpp"

#include <dlfcn.h>

#include <mutex>
#include <system_error>
#include <utility>

namespace ovra {
namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<fs::path> executableDirectory() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return std::nullopt;
    return executable.parent_path();
}

// The directory of the file that holds this library's code (the executable
// itself when the library is linked statically).
std::optional<fs::path> libraryDirectory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryDirectory), &info) == 0 || info.dli_fname == nullptr) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path file = fs::canonical(info.dli_fname, error);
    if (error) return std::nullopt;
    return file.parent_path();
}

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const ResourceBundle>& overrideSlot() {
    static std::shared_ptr<const ResourceBundle> slot;
    return slot;
}

}  // namespace

ResourceBundle::ResourceBundle(fs::path directory) : directory_(std::move(directory)) {}

ResourceBundle ResourceBundle::absent(std::string failure) {
    ResourceBundle bundle;
    bundle.failure_ = std::move(failure);
    return bundle;
}

std::optional<fs::path> ResourceBundle::url(std::string_view name, std::string_view extension) const {
    if (!directory_ || name.empty()) return std::nullopt;
    // Resources sit at the top level of the bundle only.
    if (name.find('/') != std::string_view::npos || extension.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string file(name);
    if (!extension.empty()) {
        file += '.';
        file += extension;
    }
    fs::path path = *directory_ / file;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return path;
}

namespace {
OvraCoreResources::DataLayout& layoutSlot() {
    static OvraCoreResources::DataLayout layout{{}, {}, OVRA_BUILD_TREE, OVRA_SOURCE_RESOURCES};
    return layout;
}
}  // namespace

OvraCoreResources::DataLayout OvraCoreResources::configuredLayout() {
    std::lock_guard<std::mutex> guard(overrideMutex());
    return layoutSlot();
}

void OvraCoreResources::setInstalledData(fs::path installedDataDirectory, fs::path dataDirectoryFromProgram) {
    std::lock_guard<std::mutex> guard(overrideMutex());
    layoutSlot().installedDataDirectory = std::move(installedDataDirectory);
    layoutSlot().dataDirectoryFromProgram = std::move(dataDirectoryFromProgram);
}

std::vector<fs::path> OvraCoreResources::searchDirectories(const DataLayout& layout,
                                                           const std::optional<fs::path>& executable,
                                                           const std::optional<fs::path>& library) {
    std::vector<fs::path> directories;
    if (executable) {
        // A program of the build tree reads the data it was built with.
        const fs::path relative = executable->lexically_relative(layout.buildTree);
        if (!layout.buildTree.empty() && !relative.empty() && *relative.begin() != "..") {
            directories.push_back(layout.sourceResources);
        }
        if (!layout.dataDirectoryFromProgram.empty()) {
            directories.push_back((*executable / layout.dataDirectoryFromProgram).lexically_normal());
        }
    }
    if (!layout.installedDataDirectory.empty()) directories.push_back(layout.installedDataDirectory);
    if (library) directories.push_back(*library);
    if (executable) directories.push_back(*executable);
    return directories;
}

std::vector<fs::path> OvraCoreResources::searchDirectories() {
    return searchDirectories(configuredLayout(), executableDirectory(), libraryDirectory());
}

ResourceBundle OvraCoreResources::resolve(const std::vector<fs::path>& directories) {
    for (const fs::path& directory : directories) {
        if (!isDirectory(directory)) continue;
        const fs::path candidate = directory / ResourceBundle::directoryName;
        if (isDirectory(candidate)) return ResourceBundle(candidate);
    }
    return ResourceBundle::absent("unable to find bundle named OvraCore_OvraCore");
}

std::shared_ptr<const ResourceBundle> OvraCoreResources::bundle() {
    {
        std::lock_guard<std::mutex> guard(overrideMutex());
        if (overrideSlot()) return overrideSlot();
    }
    static const std::shared_ptr<const ResourceBundle> resolved =
        std::make_shared<const ResourceBundle>(resolve(searchDirectories()));
    return resolved;
}

std::shared_ptr<const ResourceBundle> OvraCoreResources::exchangeOverride(
    std::shared_ptr<const ResourceBundle> bundle) {
    std::lock_guard<std::mutex> guard(overrideMutex());
    return std::exchange(overrideSlot(), std::move(bundle));
}

void OvraCoreResources::setBundleOverride(std::shared_ptr<const ResourceBundle> bundle) {
    exchangeOverride(std::move(bundle));
}

OvraCoreResources::ScopedOverride::ScopedOverride(std::shared_ptr<const ResourceBundle> bundle)
    : previous_(exchangeOverride(std::move(bundle))) {}

OvraCoreResources::ScopedOverride::ScopedOverride(const fs::path& bundleDirectory)
    : ScopedOverride(std::make_shared<const ResourceBundle>(
          isDirectory(bundleDirectory) ? ResourceBundle(bundleDirectory)
                                       : ResourceBundle::absent("unable to find bundle named OvraCore_OvraCore"))) {}

OvraCoreResources::ScopedOverride::~ScopedOverride() { exchangeOverride(std::move(previous_)); }

}  // namespace ovra
