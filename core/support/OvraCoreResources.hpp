#pragma once
// The core resource bundle: the directory "OvraCore_OvraCore.bundle" that
// holds every data file of the model (the catalog, its language overlays, the
// curated content and the art-history timeline).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// One resource bundle directory, or an absent one in which nothing is found.
class ResourceBundle {
public:
    static constexpr std::string_view directoryName = "OvraCore_OvraCore.bundle";

    // A bundle at `directory` (the bundle directory itself).
    explicit ResourceBundle(std::filesystem::path directory);
    // The absent bundle; `failure` says why it could not be found.
    static ResourceBundle absent(std::string failure);

    bool isPresent() const { return directory_.has_value(); }
    const std::optional<std::filesystem::path>& directory() const { return directory_; }
    // Why resolution failed; empty for a present bundle.
    const std::string& failure() const { return failure_; }

    // The regular file "<name>.<extension>" at the top level of the bundle,
    // or nothing (always nothing in an absent bundle).
    std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension) const;

private:
    ResourceBundle() = default;
    std::optional<std::filesystem::path> directory_;
    std::string failure_;
};

class OvraCoreResources {
public:
    OvraCoreResources() = delete;

    // The process-wide core bundle. It is resolved once, on first use, from
    // searchDirectories(): the first directory that holds a bundle directory
    // wins; none gives the absent bundle. Every call returns the same object
    // unless a test has installed an override.
    static std::shared_ptr<const ResourceBundle> bundle();

    // Where the build put the data (see core/CMakeLists.txt).
    struct DataLayout {
        // The configured data directory, absolute ("/usr/share/ovra").
        std::filesystem::path installedDataDirectory;
        // The same seen from the program's folder ("../share/ovra"), for a
        // prefix that was moved (a package staged in DESTDIR, a relocated tree).
        std::filesystem::path dataDirectoryFromProgram;
        // The build folder, and the "resources" folder of the source tree it
        // was configured from.
        std::filesystem::path buildTree;
        std::filesystem::path sourceResources;
    };
    // The layout of this build: its build tree and source tree, and the
    // installed data directories that the program sets (setInstalledData())
    // before the bundle is first asked for.
    static DataLayout configuredLayout();
    static void setInstalledData(std::filesystem::path installedDataDirectory,
                                 std::filesystem::path dataDirectoryFromProgram);

    // The directories searched for the bundle, in order: for a program inside
    // the build tree, the source tree's "resources"; the data directory seen
    // from the program's folder; the configured data directory; the directory
    // of the code of the model library; the program's own directory.
    static std::vector<std::filesystem::path> searchDirectories();
    static std::vector<std::filesystem::path> searchDirectories(
        const DataLayout& layout, const std::optional<std::filesystem::path>& executableDirectory,
        const std::optional<std::filesystem::path>& libraryDirectory);

    // The bundle in the first directory of `directories` that holds one.
    static ResourceBundle resolve(const std::vector<std::filesystem::path>& directories);

    // For tests: while an override is installed, bundle() returns it instead
    // of the resolved bundle. nullptr removes the override.
    static void setBundleOverride(std::shared_ptr<const ResourceBundle> bundle);

    // Installs an override for the lifetime of the object and restores the
    // previous one afterwards.
    class ScopedOverride {
    public:
        explicit ScopedOverride(std::shared_ptr<const ResourceBundle> bundle);
        explicit ScopedOverride(const std::filesystem::path& bundleDirectory);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        std::shared_ptr<const ResourceBundle> previous_;
    };

private:
    static std::shared_ptr<const ResourceBundle> exchangeOverride(std::shared_ptr<const ResourceBundle> bundle);
};

}  // namespace ovra
