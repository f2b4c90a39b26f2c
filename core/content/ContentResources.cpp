#include "content/ContentResources.hpp"

#include "catalog/CatalogError.hpp"
#include "support/File.hpp"

namespace ovra::content {

std::string readJsonResource(const ResourceBundle& bundle, std::string_view name) {
    const auto file = bundle.url(name, "json");
    if (!file) throw CatalogError::resourceNotFound(std::string(name) + ".json");
    return readFile(*file);
}

}  // namespace ovra::content
