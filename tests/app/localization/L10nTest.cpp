// The string table, byte for byte, in both languages.
#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "localization/L10n.hpp"
#include "services/images/ImagePipelineError.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/RemoteImageTransportError.hpp"
#include "services/wallpaper/AsyncSteps.hpp"

#include <QNetworkReply>

namespace ovra {
namespace {

// Compares the exact text that L10n returns, in English and Japanese, with strings written out
// here. goldenRows() pairs a call on L10n with both expected texts, and the first test runs every
// row in both languages. Further tests cover the edges of counts and percentages and the choice of
// a sentence for a failure: error() wraps a typed exception in an exception_ptr, and L10n picks
// the wording from its type, kind or code. Several of those exceptions carry marked message text,
// so that its appearance in the visible sentence would be noticed.
struct Row {
    const char* member;
    // Takes the L10n to ask, so the same row can run for both languages and methods with different
    // arguments fit one table.
    std::function<QString(const L10n&)> text;
    const char* english;
    const char* japanese;
};

// Decodes explicitly as UTF-8, because the literals hold Japanese text and typographic quotes that
// another encoding would garble.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Stores a copy of e under its static type E, so pass the concrete exception type: through a
// reference to a base class the derived part, and with it the case under test, would be cut off.
template <class E>
std::exception_ptr error(E e) {
    return std::make_exception_ptr(e);
}

// Besides plain labels, the rows fix how arguments enter a sentence. English lowers the case of a
// theme or attribute inside a sentence, so Still Life becomes still life, and ÉCLAT becomes éclat,
// which plain ASCII lowering would miss; Japanese keeps the argument as given. Word order can
// differ too: graphRelation puts the relation first in English and the person first in Japanese.
const std::vector<Row>& goldenRows() {
    using L = const L10n&;
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. Texts must match to the byte: alreadyFits expects two hyphens in English and an em
    // dash in Japanese.
    static const std::vector<Row> rows = {
        {"cropChooseArea", [](L l) { return l.cropChooseArea(); }, "Choose Area", "範囲を選択"},
        {"cropCancel", [](L l) { return l.cropCancel(); }, "Cancel", "キャンセル"},
        {"cropUseThisArea", [](L l) { return l.cropUseThisArea(); }, "Use This Area", "この範囲を使用"},
        {"wallpaperSet", [](L l) { return l.wallpaperSet(q("Water Lilies")); },
         "Wallpaper set to \u201CWater Lilies\u201D", "壁紙を「Water Lilies」に設定しました"},
        {"alreadyFits", [](L l) { return l.alreadyFits(q("T")); },
         "T already fits your screen's proportions -- no cropping needed.",
         "「T」は画面の縦横比に合っています \u2014 切り抜きは不要です。"},
        {"artworkEraContextTitle", [](L l) { return l.artworkEraContextTitle(q("Edo")); },
         "Historical context \u2014 Edo", "時代の背景 \u2014 Edo"},
        {"artworkContextWiderSetting", [](L l) { return l.artworkContextWiderSetting(q("Ukiyo-e")); },
         "Movement background \u2014 Ukiyo-e", "美術運動の背景 \u2014 Ukiyo-e"},
        {"timelineShowArtistArtworks", [](L l) { return l.timelineShowArtistArtworks(q("Monet")); },
         "Show artworks by Monet in Gallery", "Monetの作品をギャラリーで表示"},
        {"graphRelation", [](L l) { return l.graphRelation(q("Friendship"), q("Degas")); }, "Friendship with Degas",
         "Degasとの関係: Friendship"},
        {"graphSpotlightMovement", [](L l) { return l.graphSpotlightMovement(q("Baroque")); }, "Spotlight Baroque",
         "Baroqueの画家にスポットライトを当てる"},
        {"graphPathTitle", [](L l) { return l.graphPathTitle(q("A"), q("B")); }, "A to B", "AからBへ"},
        {"noResults", [](L l) { return l.noResults(q("cat")); },
         "No results for \u201Ccat\u201D. Try a different search.",
         "「cat」に一致する作品はありません。別のキーワードで検索してください。"},
        {"noFilteredResults", [](L l) { return l.noFilteredResults(q("cat")); },
         "No artworks match \u201Ccat\u201D with these filters. Try removing a filter.",
         "この絞り込みでは「cat」に一致する作品がありません。条件を減らしてみてください。"},
        {"browseAttribute", [](L l) { return l.browseAttribute(q("Halo")); }, "Browse artworks with a halo",
         "「Halo」のある作品を見る"},
        {"browseTheme", [](L l) { return l.browseTheme(q("Still Life")); }, "Browse artworks with the still life theme",
         "テーマ「Still Life」の作品を見る"},
        {"attributeGuideHint", [](L l) { return l.attributeGuideHint(q("ÉCLAT")); }, "Read about the éclat",
         "「ÉCLAT」について読む"},
        {"removeFilter", [](L l) { return l.removeFilter(q("Oil")); }, "Remove Oil filter", "「Oil」の絞り込みを解除"},
        {"backToArtwork", [](L l) { return l.backToArtwork(q("Irises")); }, "Back to Irises", "「Irises」に戻る"},
        {"openRelatedArtworksLabel 1", [](L l) { return l.openRelatedArtworksLabel(1); }, "Show 1 artwork connections",
         "1件の作品のつながりを表示"},
        {"timelineArtworkCount 1", [](L l) { return l.timelineArtworkCount(1); }, "1 in Ovra", "Ovraに1作品"},
        {"graphMapSummary", [](L l) { return l.graphMapSummary(12, 30); }, "12 painters, 30 lines between them",
         "12人の画家、30本のつながり"},
        {"graphWalkProgress", [](L l) { return l.graphWalkProgress(2, 5); }, "Step 2 of 5", "5歩のうち2歩目"},
        {"graphAllConnectionsBetween", [](L l) { return l.graphAllConnectionsBetween(3); },
         "See all 3 connections between them", "この二人のつながりをすべて見る（3件）"},
        {"monocularZoomValue 2.345", [](L l) { return l.monocularZoomValue(2.345); }, "235% zoom", "拡大率235%"},
        {"percent 0.125", [](L l) { return l.percent(0.125); }, "13%", "13%"},
        {"percent 1.0", [](L l) { return l.percent(1.0); }, "100%", "100%"},
        {"highlight verifiedInstitutional",
         [](L l) { return l.artworkHighlightSourceBasis(ArtworkHighlightSourceBasis::verifiedInstitutional); },
         "Verified institutional source", "確認済みの所蔵館・研究資料"},
        {"highlight officialRecord",
         [](L l) { return l.artworkHighlightSourceBasis(ArtworkHighlightSourceBasis::officialRecord); },
         "Official collection record", "公式作品記録"},
        {"highlight primaryRecord",
         [](L l) { return l.artworkHighlightSourceBasis(ArtworkHighlightSourceBasis::primaryRecord); },
         "Primary object record", "作品の一次記録"},
        {"highlight scholarlyReference",
         [](L l) { return l.artworkHighlightSourceBasis(ArtworkHighlightSourceBasis::scholarlyReference); },
         "Scholarly art-history reference", "学術的な美術史資料"},
        {"highlight catalogReference",
         [](L l) { return l.artworkHighlightSourceBasis(ArtworkHighlightSourceBasis::catalogReference); },
         "Catalog reference", "カタログ参照"},
        {"license publicDomain", [](L l) { return l.historicalImageLicense(ArtworkLicense::publicDomain); },
         "Public domain", "パブリックドメイン"},
        {"license cc0", [](L l) { return l.historicalImageLicense(ArtworkLicense::cc0); }, "CC0", "CC0"},
        {"license ccBy4", [](L l) { return l.historicalImageLicense(ArtworkLicense::ccBy4); }, "CC BY 4.0",
         "CC BY 4.0"},
        {"license ccBySa3", [](L l) { return l.historicalImageLicense(ArtworkLicense::ccBySa3); }, "CC BY-SA 3.0",
         "CC BY-SA 3.0"},
        {"license ccBySa4", [](L l) { return l.historicalImageLicense(ArtworkLicense::ccBySa4); }, "CC BY-SA 4.0",
         "CC BY-SA 4.0"},
        {"lens time", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::time); }, "Time", "時代"},
        {"lens people", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::people); }, "People",
         "登場人物"},
        {"lens society", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::society); }, "Society",
         "社会"},
        {"lens place", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::place); }, "Place", "場所"},
        {"lens ideas", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::ideas); }, "Ideas", "思想"},
        {"lens making", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::making); }, "Making", "制作"},
        {"lens reception", [](L l) { return l.artworkContextLens(ArtworkContext::LensKind::reception); }, "Reception",
         "受容"},
        {"topic time", [](L l) { return l.historicalContextTopic(HistoricalContextTopic::time); }, "Time", "時代"},
        {"topic society", [](L l) { return l.historicalContextTopic(HistoricalContextTopic::society); }, "Society",
         "社会"},
        {"topic making", [](L l) { return l.historicalContextTopic(HistoricalContextTopic::making); }, "Making",
         "制作"},
        {"topic reception", [](L l) { return l.historicalContextTopic(HistoricalContextTopic::reception); },
         "Reception", "受容"},
        {"relation sharedPlaceAndPeriod",
         [](L l) { return l.artworkRelationKind(ArtworkRelationKind::sharedPlaceAndPeriod); },
         "Shared place and period", "同じ場所と時期"},
        {"relation sameSubject", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::sameSubject); },
         "Same subject", "同じ対象"},
        {"relation samePerson", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::samePerson); },
         "Same person", "同じ人物"},
        {"relation artistPortrait", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::artistPortrait); },
         "Portrait of the artist", "画家を描いた作品"},
        {"relation series", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::series); }, "Same series",
         "同じ連作"},
        {"relation companionPiece", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::companionPiece); },
         "Companion works", "対作品"},
        {"relation preparatoryStudy", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::preparatoryStudy); },
         "Study and final work", "習作と完成作"},
        {"relation influence", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::influence); },
         "Artistic influence", "影響関係"},
        {"relation materialComparison",
         [](L l) { return l.artworkRelationKind(ArtworkRelationKind::materialComparison); }, "Materials and surfaces",
         "素材と表面の比較"},
        {"relation colorComparison", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::colorComparison); },
         "Color comparison", "色彩の比較"},
        {"relation spatialComparison",
         [](L l) { return l.artworkRelationKind(ArtworkRelationKind::spatialComparison); },
         "Pictorial space comparison", "空間表現の比較"},
        {"relation gestureComparison",
         [](L l) { return l.artworkRelationKind(ArtworkRelationKind::gestureComparison); }, "Gesture comparison",
         "身振りの比較"},
        {"relation gazeComparison", [](L l) { return l.artworkRelationKind(ArtworkRelationKind::gazeComparison); },
         "Gaze comparison", "視線の比較"},
        {"graph circle", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::circle); }, "Shared circle",
         "同じグループ"},
        {"graph exhibition", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::exhibition); },
         "Shared exhibition", "同じ展覧会"},
        {"graph friendship", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::friendship); },
         "Friendship", "交友"},
        {"graph influence", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::influence); },
         "Influence", "影響"},
        {"graph mentorship", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::mentorship); },
         "Teacher and pupil", "師弟"},
        {"graph parallel", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::parallel); },
         "Parallel paths", "対比"},
        {"graph rivalry", [](L l) { return l.graphKindName(ArtHistoryTimelineConnectionKind::rivalry); }, "Rivalry",
         "競い合い"},
        {"appearance system", [](L l) { return l.appearanceName(AppearancePreference::system); }, "System", "システム"},
        {"appearance light", [](L l) { return l.appearanceName(AppearancePreference::light); }, "Light", "ライト"},
        {"appearance dark", [](L l) { return l.appearanceName(AppearancePreference::dark); }, "Dark", "ダーク"},
        {"target allDesktops", [](L l) { return l.wallpaperTargetName(WallpaperTarget::allDesktops); }, "All Desktops",
         "すべてのデスクトップ"},
        {"target currentDesktop", [](L l) { return l.wallpaperTargetName(WallpaperTarget::currentDesktop); },
         "Current Desktop", "現在のデスクトップ"},
        {"notice moveToApplications",
         [](L l) { return l.updateSettingsNotice(UpdateSettingsNotice::moveToApplications); },
         "To receive updates, move Ovra to a folder you can write to and reopen it.",
         "アップデートを受け取るには、書き込み可能なフォルダへOvraを移動してから開き直してください。"},
        {"notice installsWhenOvraQuits",
         [](L l) { return l.updateSettingsNotice(UpdateSettingsNotice::installsWhenOvraQuits); },
         "Downloaded updates install when you quit Ovra. If Ovra stays open for a day, it asks to restart and install.",
         "ダウンロードしたアップデートは、Ovraを終了したときにインストールされます。終了しないまま1日たつと、再起動して"
         "インストールするか確認します。"},
        {"apply croppingFailed",
         [](L l) {
             // The exception is created inside the lambda, anew for each language. Its kind, not
             // its type alone, decides the sentence: croppingFailed speaks of the selected area,
             // while invalidImageData in the next row blames the downloaded image.
             return l.wallpaperApplyFailed(error(WallpaperCropError(WallpaperCropError::Kind::croppingFailed)));
         },
         "Couldn\u2019t crop the image to the selected area.", "選択した範囲で画像を切り抜けませんでした。"},
        {"apply invalidImageData",
         [](L l) {
             return l.wallpaperApplyFailed(error(WallpaperCropError(WallpaperCropError::Kind::invalidImageData)));
         },
         "The downloaded wallpaper image wasn\u2019t valid. Please try again.",
         "壁紙用の画像を読み込めませんでした。もう一度お試しください。"},
        {"apply mat", [](L l) { return l.wallpaperApplyFailed(error(WallpaperMatError())); },
         "Couldn\u2019t compose the wallpaper image. Please try again.",
         "壁紙用の画像を作成できませんでした。もう一度お試しください。"},
        {"apply notPersisted", [](L l) { return l.wallpaperApplyFailed(error(ImagePipelineError())); },
         "Couldn\u2019t save the wallpaper image. Check that your disk has free space.",
         "壁紙用の画像を保存できませんでした。ディスクの空き容量を確認してください。"},
        {"catalogLoadFailed", [](L l) { return l.catalogLoadFailed(); },
         "Couldn\u2019t load the artwork catalog. Please reinstall Ovra.",
         "作品カタログを読み込めませんでした。Ovraを再インストールしてください。"},
    };
    return rows;
}

// Nothing ties the table to the class by itself: a text added to L10n is checked here once it has
// a row, and a changed wording must be changed in both places.
TEST(L10n, EveryMemberInBothLanguagesByteForByte) {
    // EXPECT keeps going after a mismatch, so one run lists every wrong text by its label.
    for (const Row& row : goldenRows()) {
        // toStdString() gives UTF-8, so the comparison is of bytes and tells apart characters that
        // look alike, such as a straight and a curly quote.
        EXPECT_EQ(row.text(L10n(AppLanguage::english)).toStdString(), std::string(row.english)) << row.member;
        EXPECT_EQ(row.text(L10n(AppLanguage::japanese)).toStdString(), std::string(row.japanese)) << row.member;
    }
}

// Runs counts around the places where the grammar changes. English has the singular for 1 alone,
// with 0 taking the plural: 0 perspectives, 1 perspective. The Japanese counter つ fits numbers
// from 1 to 9, so 9つの視点 is followed by 10の視点, and 0 goes without it as well. A path length of 1
// has a wording of its own, Directly connected.
TEST(L10n, CountsUseSingularOnlyForOneAndTheJapaneseCounterOnlyFromOneToNine) {
    struct Count {
        const char* member;
        // Points to a const method with one std::int64_t argument. Texts with two numbers, such as
        // graphMapSummary, don't fit this type and are checked in goldenRows().
        QString (L10n::*text)(std::int64_t) const;
        std::int64_t n;
        const char* english;
        const char* japanese;
    };
    // Several rows share a label, so the loop prints the count next to it. Counters with no change
    // at ten, such as 件, are tried there too, to show that the rule for つ isn't applied to them.
    const Count counts[] = {
        {"lens", &L10n::artworkContextLensCount, 0, "0 perspectives", "0の視点"},
        {"lens", &L10n::artworkContextLensCount, 1, "1 perspective", "1つの視点"},
        {"lens", &L10n::artworkContextLensCount, 9, "9 perspectives", "9つの視点"},
        {"lens", &L10n::artworkContextLensCount, 10, "10 perspectives", "10の視点"},
        {"related", &L10n::relatedArtworkCount, 0, "0 connections", "0件"},
        {"related", &L10n::relatedArtworkCount, 1, "1 connection", "1件"},
        {"related", &L10n::relatedArtworkCount, 10, "10 connections", "10件"},
        {"openRelated", &L10n::openRelatedArtworksLabel, 9, "Show 9 artwork connections", "9件の作品のつながりを表示"},
        {"timeline", &L10n::timelineArtworkCount, 0, "0 in Ovra", "Ovraに0作品"},
        {"graphConnections", &L10n::graphConnectionCount, 1, "1 connection", "1人とつながる"},
        {"graphConnections", &L10n::graphConnectionCount, 10, "10 connections", "10人とつながる"},
        {"pathLength", &L10n::graphPathLength, 1, "Directly connected", "直接つながっている"},
        {"pathLength", &L10n::graphPathLength, 3, "3 steps apart", "3歩でつながる"},
        {"pathLength", &L10n::graphPathLength, 0, "0 steps apart", "0歩でつながる"},
        {"works", &L10n::artistWorkCount, 0, "0 works", "作品 0 点"},
        {"works", &L10n::artistWorkCount, 1, "1 work", "作品 1 点"},
        {"works", &L10n::artistWorkCount, 10, "10 works", "作品 10 点"},
    };
    for (const Count& c : counts) {
        // The parentheses are needed, since a call binds more tightly than the member pointer
        // operator; the temporary L10n lives until the whole expression has been evaluated.
        EXPECT_EQ((L10n(AppLanguage::english).*c.text)(c.n).toStdString(), c.english) << c.member << " " << c.n;
        EXPECT_EQ((L10n(AppLanguage::japanese).*c.text)(c.n).toStdString(), c.japanese) << c.member << " " << c.n;
    }
}

TEST(L10n, PercentagesRoundHalvesAwayFromZero) {
    const L10n en(AppLanguage::english);
    // 0.125 is exact in binary, so 12.5 is a true half: rounding to even would give 12, away from
    // zero gives 13.
    EXPECT_EQ(en.percent(0.125).toStdString(), "13%");
    // 13.5 goes to 14 under either rule for halves; the case shows that the fraction isn't cut
    // off.
    EXPECT_EQ(en.percent(0.135).toStdString(), "14%");
    // 0.4 rounds down to 0, so a small share above zero may show as 0%.
    EXPECT_EQ(en.percent(0.004).toStdString(), "0%");
    EXPECT_EQ(en.monocularZoomValue(0.5).toStdString(), "50% zoom");
}

// The whole sentence is compared, so a path or library message anywhere in it would fail the test.
// Failures known by type or error number get fixed wording; others get a general sentence with a
// code, checked after the loop.
TEST(L10n, ErrorsNeverShowTheirRawText) {
    struct Case {
        const char* name;
        // Copies of an exception_ptr refer to the same exception, so both languages describe one
        // object.
        std::exception_ptr error;
        const char* english;
        const char* japanese;
    };
    // The planted texts, such as a path under /home/x, must not appear. The two std::system_error
    // cases get their wording from the error number: ENOSPC asks to free space, EROFS points to
    // permissions. The HTTP status is a detail that is passed on, since 503 appears in the
    // sentence.
    const Case cases[] = {
        {"disk full", error(std::system_error(ENOSPC, std::generic_category(), "/home/x/.cache secret path")),
         "There isn\u2019t enough free space on the disk. Free some space and try again.",
         "ディスクの空き容量が足りません。空き容量を増やしてから、もう一度お試しください。"},
        {"read-only", error(std::system_error(EROFS, std::generic_category(), "/ro")),
         "Ovra doesn\u2019t have permission to write there. Check the folder\u2019s permissions and try again.",
         "書き込む権限がありません。フォルダのアクセス権を確認してから、もう一度お試しください。"},
        {"http", error(RemoteImagePipelineError::badResponse(503)),
         "Couldn\u2019t reach the server (status 503). Check your connection and try again.",
         "サーバーに接続できませんでした（ステータス 503）。接続を確認して、もう一度お試しください。"},
        {"desktop refused", error(DesktopPictureError(DesktopPictureError::Kind::refused, QStringLiteral("raw"))),
         "The desktop didn\u2019t accept the picture. Please try again.",
         "デスクトップが壁紙を受け付けませんでした。もう一度お試しください。"},
        {"no backend", error(DesktopPictureUnavailableError()),
         "Ovra can\u2019t set the desktop picture in this desktop environment.",
         "このデスクトップ環境では、Ovraからデスクトップピクチャを設定できません。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L10n(AppLanguage::english).wallpaperApplyFailed(c.error).toStdString(), c.english) << c.name;
        EXPECT_EQ(L10n(AppLanguage::japanese).wallpaperApplyFailed(c.error).toStdString(), c.japanese) << c.name;
    }

    // An exception type without a sentence of its own, which leads to the general wording.
    const auto runtime = error(std::runtime_error("secret /home/user path"));
    const QString en = L10n(AppLanguage::english).errorDescription(runtime);
    const QString ja = L10n(AppLanguage::japanese).errorDescription(runtime);
    // Compares the beginning alone, because the code that follows isn't fixed by this test. What
    // the code must do is settled below: the same type gives the same code even with another
    // message, and a different type gives a different text.
    EXPECT_TRUE(en.startsWith(q("Something went wrong. Please try again. (code "))) << en.toStdString();
    EXPECT_TRUE(ja.startsWith(q("問題が発生しました。もう一度お試しください。（コード "))) << ja.toStdString();
    // The prefix says nothing about the rest of the text, so the message is searched for
    // separately.
    EXPECT_FALSE(en.contains(q("secret")));
    // The same kind of error always gets the same code.
    EXPECT_EQ(en, L10n(AppLanguage::english).errorDescription(error(std::runtime_error("other"))));
    // A std::logic_error has to differ from a std::runtime_error, or the code wouldn't tell the
    // two failures apart.
    EXPECT_NE(en, L10n(AppLanguage::english).errorDescription(error(std::logic_error("x"))));
}

// Every failure the image pipeline and the wallpaper steps can hand to a
// screen gets a sentence of its own: none of them falls through to the
// generic "something went wrong" with a code. Offline, the transport
// failures say the server could not be reached.
TEST(L10n, EveryImageAndWallpaperFailureHasASentence) {
    // Shared by the cases where no usable answer came back; unlike the sentence for a 503, it
    // names no status because there is none.
    const QString reach = q("Couldn\u2019t reach the server. Check your connection and try again.");
    // Expected for both a timeout and a cancelled network operation; the latter is labelled
    // stalled here, so it must be told as a slow server and not as a cancellation.
    const QString slow = q("The server took too long to answer. Check your connection and try again.");
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString english;  // empty: any sentence that is not the generic one
    };
    // Builds a transport failure from a Qt network code. The text planted in it contains the word
    // raw, which the loop below looks for, so a sentence that repeats the library's message is
    // caught.
    const auto transport = [](QNetworkReply::NetworkError code) {
        return error(RemoteImageTransportError(int(code), "raw library text"));
    };
    // A 404 has a sentence of its own, while badResponse(0), having no status to show, reads like
    // a lost connection. TLS and proxy failures are not pinned to the offline sentence. There are
    // two cancellation types, CancellationError and async::CancelledError, and both have to be
    // recognised.
    const Case cases[] = {
        {"status 503", error(RemoteImagePipelineError::badResponse(503)), {}},
        {"status 404", error(RemoteImagePipelineError::badResponse(404)),
         q("The picture is no longer on the image server.")},
        {"no status", error(RemoteImagePipelineError::badResponse(0)), reach},
        {"invalid image data", error(RemoteImagePipelineError::invalidImageData()), {}},
        {"decode failed", error(RemoteImagePipelineError::decodeFailed()), {}},
        {"missing persistent source", error(RemoteImagePipelineError::missingPersistentSource()), {}},
        {"host not found", transport(QNetworkReply::HostNotFoundError), reach},
        {"connection refused", transport(QNetworkReply::ConnectionRefusedError), reach},
        {"network down", transport(QNetworkReply::NetworkSessionFailedError), reach},
        {"temporary failure", transport(QNetworkReply::TemporaryNetworkFailureError), reach},
        {"remote closed", transport(QNetworkReply::RemoteHostClosedError), reach},
        {"unknown network", transport(QNetworkReply::UnknownNetworkError), reach},
        {"protocol", transport(QNetworkReply::ProtocolFailure), reach},
        {"timeout", transport(QNetworkReply::TimeoutError), slow},
        {"stalled", transport(QNetworkReply::OperationCanceledError), slow},
        {"tls", transport(QNetworkReply::SslHandshakeFailedError), {}},
        {"proxy", transport(QNetworkReply::ProxyConnectionRefusedError), {}},
        {"unknown proxy", transport(QNetworkReply::UnknownProxyError), {}},
        {"not persisted", error(ImagePipelineError()), {}},
        {"cancelled", error(CancellationError()), {}},
        {"step cancelled", error(async::CancelledError()), {}},
        {"crop", error(WallpaperCropError(WallpaperCropError::Kind::croppingFailed)), {}},
        {"crop data", error(WallpaperCropError(WallpaperCropError::Kind::invalidImageData)), {}},
        {"mat", error(WallpaperMatError()), {}},
        {"no desktop backend", error(DesktopPictureUnavailableError()), {}},
    };
    for (const Case& c : cases) {
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
            const QString text = L10n(language).errorDescription(c.error);
            // These are the marks of the general sentence in the two languages, the Japanese one
            // with a full-width bracket; finding either means that the failure had no wording of
            // its own. If the general sentence is reworded, these marks must follow, or the check
            // passes without testing anything.
            EXPECT_FALSE(text.contains(q("(code ")) || text.contains(q("（コード ")))
                << c.name << ": " << text.toStdString();
            // Matters for the transport cases, whose planted message holds this word.
            EXPECT_FALSE(text.contains(q("raw"))) << c.name;
            // An empty text would pass both checks above.
            EXPECT_FALSE(text.isEmpty()) << c.name;
            // The expected text is given in English, so for Japanese the general checks above have
            // to do.
            if (language == AppLanguage::english && !c.english.isEmpty()) {
                EXPECT_EQ(text.toStdString(), c.english.toStdString()) << c.name;
            }
        }
        // A failed wallpaper change says the same as any other place.
        if (std::string(c.name).starts_with("host")) {
            // The label host not found is the one that begins this way, so a single failure is
            // sent through wallpaperApplyFailed() to show that it agrees with errorDescription().
            // Renaming that case would silently skip the check.
            EXPECT_EQ(L10n(AppLanguage::english).wallpaperApplyFailed(c.error), reach);
        }
    }
    // Goes through these kinds apart from the table, since they need one check in one language:
    // that none reaches the general sentence with its code. The exact wording for refused is
    // compared in the test above. A kind added later has to be listed here by hand.
    for (const auto kind : {DesktopPictureError::Kind::noDesktops, DesktopPictureError::Kind::fileMissing,
                            DesktopPictureError::Kind::refused, DesktopPictureError::Kind::declined,
                            DesktopPictureError::Kind::timedOut}) {
        const QString text = L10n(AppLanguage::english).errorDescription(error(DesktopPictureError(kind, q("raw"))));
        EXPECT_FALSE(text.contains(q("(code "))) << int(kind);
    }
}

}  // namespace
}  // namespace ovra
