// The art-history timeline document: decoding, validation, writing it back,
// and the models built on a valid document.

#include "FuzzSupport.hpp"
#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/ArtHistoryTimelineDocumentJson.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArtHistoryTimelineDocument document;
    try {
        document = json::decode(fuzz::bytes(data, size), fromJson<ArtHistoryTimelineDocument>);
    } catch (const json::JsonError&) {
        return 0;
    }
    const std::string written = json::dump(toJson(document));
    fuzz::require(json::decode(written, fromJson<ArtHistoryTimelineDocument>) == document,
                  "decode, write, decode gives the same document");

    const auto issues = document.validationIssues();
    try {
        fuzz::require(ArtHistoryTimelineDocument::decode(written) == document && issues.empty(),
                      "a document that passes validation has no issues");
    } catch (const ValidationError& error) {
        fuzz::require(error.issues() == issues, "validation reports the issues it lists");
        return 0;
    }
    const ArtHistoryTimeline timeline(document);
    const ArtistRelationGraph graph(document);
    for (const auto& component : graph.components()) fuzz::require(!component.empty(), "components are not empty");
    return 0;
}
