#include "catalog/SourcePageTitle.hpp"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace ovra {
namespace {

struct Site {
    std::vector<std::string_view> hosts;
    std::string_view title;
};

// Collection websites of the institutions the catalog cites, each with the
// exact host names it is served from.
const std::vector<Site>& institutions() {
    static const std::vector<Site> sites{
        {{"metmuseum.org", "www.metmuseum.org"}, "The Metropolitan Museum of Art"},
        {{"rijksmuseum.nl", "www.rijksmuseum.nl"}, "Rijksmuseum"},
        {{"nga.gov", "www.nga.gov"}, "National Gallery of Art"},
        {{"artic.edu", "www.artic.edu"}, "The Art Institute of Chicago"},
        {{"musee-orsay.fr", "www.musee-orsay.fr"}, "Musée d’Orsay"},
        {{"nationalgallery.org.uk", "www.nationalgallery.org.uk"}, "The National Gallery"},
        {{"museodelprado.es", "www.museodelprado.es"}, "Museo Nacional del Prado"},
        {{"clevelandart.org", "www.clevelandart.org"}, "The Cleveland Museum of Art"},
        {{"vangoghmuseum.nl", "www.vangoghmuseum.nl"}, "Van Gogh Museum"},
        {{"mauritshuis.nl", "www.mauritshuis.nl"}, "Mauritshuis"},
        {{"uffizi.it", "www.uffizi.it"}, "Gallerie degli Uffizi"},
        {{"tnm.jp", "www.tnm.jp"}, "東京国立博物館"},
        {{"tate.org.uk", "www.tate.org.uk"}, "Tate"},
        {{"pinakothek.de", "www.pinakothek.de"}, "Bayerische Staatsgemäldesammlungen"},
        {{"philamuseum.org", "www.philamuseum.org"}, "Philadelphia Museum of Art"},
        {{"lacma.org", "www.lacma.org"}, "Los Angeles County Museum of Art"},
        {{"nationalmuseum.se", "www.nationalmuseum.se"}, "Nationalmuseum"},
        {{"hermitagemuseum.org", "www.hermitagemuseum.org"}, "State Hermitage Museum"},
        {{"npm.gov.tw", "www.npm.gov.tw"}, "國立故宮博物院"},
        {{"musee-orangerie.fr", "www.musee-orangerie.fr"}, "Musée de l’Orangerie"},
        {{"khm.at", "www.khm.at", "bilddatenbank.khm.at"}, "Kunsthistorisches Museum Wien"},
        {{"mfa.org", "www.mfa.org", "collections.mfa.org"}, "Museum of Fine Arts, Boston"},
        {{"belvedere.at", "www.belvedere.at", "sammlung.belvedere.at"}, "Belvedere"},
        {{"smb.museum", "www.smb.museum", "recherche.smb.museum"}, "Staatliche Museen zu Berlin"},
        {{"collections.louvre.fr"}, "Musée du Louvre"},
        {{"sammlung.staedelmuseum.de"}, "Städel Museum"},
    };
    return sites;
}

}  // namespace

std::string SourcePageTitle::resolved(const Url& url) {
    if (!url.hasHost()) return url.text();
    const std::string host = url.lowercasedHost();
    if (host == "wikidata.org" || host == "www.wikidata.org") return "Wikidata";
    if (host == "wikipedia.org" || host.ends_with(".wikipedia.org")) return "Wikipedia";
    for (const Site& site : institutions()) {
        for (std::string_view candidate : site.hosts) {
            if (host == candidate) return std::string(site.title);
        }
    }
    return host;
}

}  // namespace ovra
