/*
 * Turns a language choice, and often a title, count, enum value or exception, into a finished
 * sentence for the user. Most texts go through pick(), which chooses between two UTF-8 literals;
 * others come from the shared text tables or from the free functions that return std::string and
 * are converted here. Error texts form a chain: wallpaperApplyFailed() tries its own error types
 * and then falls back on errorDescription(), which sorts the rest by type and passes image and
 * network failures to helpers. The only state is the language, so calls need no order.
 */
#include "localization/L10n.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "fastimagepipeline/CancellationError.hpp"
#include "localization/GraphText.hpp"
#include "services/images/ImagePipelineError.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "support/Text.hpp"

#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/RemoteImageTransportError.hpp"
#include "services/wallpaper/AsyncSteps.hpp"

#include <QNetworkReply>

namespace ovra {

namespace {

// Literals here hold Japanese text and typographic quotes, so they are decoded explicitly as
// UTF-8. Both overloads decode the same way, which lets literals and the std::string results of
// the free functions be mixed in one sentence.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

// QString::number ignores the locale, so 12000 becomes "12000" with no grouping mark.
QString number(std::int64_t n) { return QString::number(static_cast<qlonglong>(n)); }

// Goes through UTF-8 and back because the shared lowercasing helper works on std::string. It is
// used just in English sentences, where a label written with a capital ends up in mid-sentence.
QString lowered(const QString& text) { return QString::fromStdString(text::lowercased(text.toStdString())); }

// The fraction times 100, halves away from zero.
QString percentage(double fraction) { return QString::number(static_cast<qlonglong>(std::round(fraction * 100.0))); }

}  // namespace

// Only the chosen literal is converted. This suits texts that are fixed, or where the inserted
// part comes last in both languages; where the word order differs, the members build each sentence
// separately.
QString L10n::pick(const char* english, const char* japanese) const { return u(isJapanese() ? japanese : english); }

QString L10n::offlineNotice() const {
    return pick("Ovra is offline. Pictures will load when the network is back.",
                "オフラインです。ネットワークに接続すると画像が読み込まれます。");
}

QString L10n::offlinePlaceholder() const { return pick("Offline", "オフライン"); }

QString L10n::pictureWaitsForNetwork() const {
    return pick("This picture will load when the network is back.",
                "ネットワークに接続すると、この画像が読み込まれます。");
}

QString L10n::pictureFailed() const { return pick("The picture couldn’t be loaded.", "画像を読み込めませんでした。"); }

QString L10n::tryAgain() const { return pick("Try Again", "再試行"); }

// The address comes last and no punctuation follows it, so a reader who copies it by hand does not
// pick up a stray full stop.
QString L10n::browserDidNotOpen(const QString& address) const {
    return isJapanese() ? u("ウェブブラウザを開けませんでした。次のアドレスを開いてください: ") + address
                        : u("No web browser opened. You can visit this address instead: ") + address;
}

QString L10n::exportedToPath(const QString& path) const {
    return isJapanese() ? path + u(" に書き出しました") : u("Exported to ") + path;
}

QString L10n::cropChooseArea() const { return pick("Choose Area", "範囲を選択"); }
QString L10n::cropCancel() const { return pick("Cancel", "キャンセル"); }
QString L10n::cropWillBeMatted() const {
    return pick(
        "The picture available is too small to fill your screen, so no area can be chosen: it will be set "
        "whole, centred on a white mat.",
        "取得できた画像は画面を埋めるには小さいため、範囲は選べません。画像全体が白い余白の中央に表示されます。");
}
QString L10n::cropSetWholePicture() const { return pick("Set Whole Picture", "画像全体を設定"); }
QString L10n::cropUseThisArea() const { return pick("Use This Area", "この範囲を使用"); }

// This label and the others that call text() take their wording from the shared tables, so a
// change there also changes every other place that uses the same row.
QString L10n::detailClose() const { return text(AppText::close); }
QString L10n::detailSetAsWallpaper() const { return pick("Set as Wallpaper", "壁紙に設定"); }
QString L10n::detailCurrentWallpaper() const { return pick("Current Wallpaper", "壁紙に設定中"); }
QString L10n::detailSetAsWallpaperHelp() const {
    return pick("Set this artwork as your desktop wallpaper", "この作品をデスクトップの壁紙に設定");
}
QString L10n::detailAlreadyWallpaperHelp() const {
    return pick("This artwork is already your desktop wallpaper", "現在デスクトップの壁紙に設定されています");
}
QString L10n::detailSave() const { return text(UiText::panelSave); }
QString L10n::detailRemoveFromSaved() const { return text(UiText::panelRemoveFromSaved); }
QString L10n::detailMoreActions() const { return pick("More artwork actions", "その他の操作"); }
QString L10n::detailHideHighlights() const { return pick("Hide highlights", "ガイドを非表示"); }
QString L10n::detailShowHighlights() const { return pick("Show highlights", "ガイドを表示"); }
QString L10n::detailHighlightSources() const { return pick("Sources", "出典"); }
QString L10n::detailHighlightHint() const { return pick("Opens the commentary", "クリックすると解説が開きます"); }
QString L10n::detailWorkContextTitle() const { return text(AppText::detailWorkContextTitle); }
QString L10n::detailArtworkConnections() const { return pick("Artwork connections", "作品のつながり"); }
QString L10n::detailViewArtwork() const { return text(AppText::viewArtwork); }
QString L10n::detailConnectionSources() const { return pick("Sources for this connection", "つながりの出典"); }

// Titles are joined with + instead of being put into a numbered placeholder, so a title that
// itself contains something like "%1" appears unchanged. The other members that insert a name or
// query do the same.
QString L10n::wallpaperSet(const QString& title) const {
    return isJapanese() ? u("壁紙を「") + title + u("」に設定しました") : u("Wallpaper set to “") + title + u("”");
}

QString L10n::alreadyFits(const QString& title) const {
    return isJapanese() ? u("「") + title + u("」は画面の縦横比に合っています — 切り抜きは不要です。")
                        : title + u(" already fits your screen's proportions -- no cropping needed.");
}

// The era follows the dash in both languages, so pick() can choose the prefix and the name is
// simply appended. artworkContextWiderSetting() works the same way.
QString L10n::artworkEraContextTitle(const QString& era) const {
    return pick("Historical context — ", "時代の背景 — ") + era;
}

QString L10n::artworkContextWiderSetting(const QString& name) const {
    return pick("Movement background — ", "美術運動の背景 — ") + name;
}

QString L10n::timelineShowArtistArtworks(const QString& artist) const {
    return u(showArtistArtworks(artist.toStdString(), language_));
}

// The kind is inserted as it is given, so it must already be in this object's language, as
// graphKindName() returns it. "Friendship" and "Painter A" give "Friendship with Painter A"; in
// Japanese the painter comes first.
QString L10n::graphRelation(const QString& kind, const QString& artist) const {
    return isJapanese() ? artist + u("との関係: ") + kind : kind + u(" with ") + artist;
}

QString L10n::graphSpotlightMovement(const QString& movement) const {
    return isJapanese() ? movement + u("の画家にスポットライトを当てる") : u("Spotlight ") + movement;
}

QString L10n::graphPathTitle(const QString& from, const QString& to) const {
    // The ovra:: prefix is needed: inside the class the member of the same name hides the free
    // function. The other graph members that forward to a free function need it for the same
    // reason.
    return u(ovra::graphPathTitle(from.toStdString(), to.toStdString(), language_));
}

QString L10n::noResults(const QString& query) const {
    return isJapanese() ? u("「") + query + u("」に一致する作品はありません。別のキーワードで検索してください。")
                        : u("No results for “") + query + u("”. Try a different search.");
}

// Kept apart from noResults() because the advice differs: here the search may succeed once a
// filter is removed, so the sentence suggests that instead of a new query.
QString L10n::noFilteredResults(const QString& query) const {
    return isJapanese()
               ? u("この絞り込みでは「") + query + u("」に一致する作品がありません。条件を減らしてみてください。")
               : u("No artworks match “") + query + u("” with these filters. Try removing a filter.");
}

// The Japanese sentence quotes the attribute as written, while the English one lowercases it to
// read as part of the sentence: "Soft Light" gives "Browse artworks with a soft light".
QString L10n::browseAttribute(const QString& attribute) const {
    return isJapanese() ? u("「") + attribute + u("」のある作品を見る")
                        : u("Browse artworks with a ") + lowered(attribute);
}

QString L10n::browseTheme(const QString& theme) const {
    return isJapanese() ? u("テーマ「") + theme + u("」の作品を見る")
                        : u("Browse artworks with the ") + lowered(theme) + u(" theme");
}

QString L10n::attributeGuideHint(const QString& attribute) const {
    return isJapanese() ? u("「") + attribute + u("」について読む") : u("Read about the ") + lowered(attribute);
}

QString L10n::removeFilter(const QString& filter) const {
    return isJapanese() ? u("「") + filter + u("」の絞り込みを解除") : u("Remove ") + filter + u(" filter");
}

QString L10n::backToArtwork(const QString& title) const {
    return isJapanese() ? u("「") + title + u("」に戻る") : u("Back to ") + title;
}

QString L10n::artworkContextLensCount(std::int64_t n) const {
    // Japanese uses the counter つ only with 1 to 9, so 3 gives "3つの視点" but 10 gives "10の視点". Zero
    // also takes the form without つ.
    if (isJapanese()) return number(n) + (n >= 1 && n <= 9 ? u("つの視点") : u("の視点"));
    return n == 1 ? u("1 perspective") : number(n) + u(" perspectives");
}

QString L10n::relatedArtworkCount(std::int64_t n) const {
    if (isJapanese()) return number(n) + u("件");
    return n == 1 ? u("1 connection") : number(n) + u(" connections");
}

QString L10n::openRelatedArtworksLabel(std::int64_t count) const {
    return isJapanese() ? number(count) + u("件の作品のつながりを表示")
                        : u("Show ") + number(count) + u(" artwork connections");
}

QString L10n::timelineArtworkCount(std::int64_t n) const { return u(artistArtworkCount(n, language_)); }

QString L10n::graphMapSummary(std::int64_t artists, std::int64_t lines) const {
    return isJapanese() ? number(artists) + u("人の画家、") + number(lines) + u("本のつながり")
                        : number(artists) + u(" painters, ") + number(lines) + u(" lines between them");
}

// The English wording equals that of relatedArtworkCount(), but the Japanese one counts people (人)
// where the other counts items (件). The two members therefore can't be merged.
QString L10n::graphConnectionCount(std::int64_t n) const {
    if (isJapanese()) return number(n) + u("人とつながる");
    return n == 1 ? u("1 connection") : number(n) + u(" connections");
}

// Step and total swap places between the languages: step 2 of 5 is "Step 2 of 5" in English and
// "5歩のうち2歩目" in Japanese. Neither number is checked or shifted, so the caller passes a step that
// already counts from 1.
QString L10n::graphWalkProgress(std::int64_t step, std::int64_t total) const {
    return isJapanese() ? number(total) + u("歩のうち") + number(step) + u("歩目")
                        : u("Step ") + number(step) + u(" of ") + number(total);
}

QString L10n::graphAllConnectionsBetween(std::int64_t n) const {
    return u(ovra::graphAllConnectionsBetween(n, language_));
}

QString L10n::graphPathLength(std::int64_t n) const { return u(ovra::graphPathLength(n, language_)); }

QString L10n::artistWorkCount(std::int64_t n) const {
    if (isJapanese()) return u("作品 ") + number(n) + u(" 点");
    return n == 1 ? u("1 work") : number(n) + u(" works");
}

// A zoom of 1 is the natural size, so 1.5 gives "150% zoom" or "拡大率150%". The value must be
// finite, because the rounded result is cast to a whole number.
QString L10n::monocularZoomValue(double zoom) const {
    return isJapanese() ? u("拡大率") + percentage(zoom) + u("%") : percentage(zoom) + u("% zoom");
}

// Rounding happens after the multiplication: 0.125 becomes 12.5 and then "13%". Values outside 0
// to 1 are not clamped, so 1.2 gives "120%".
QString L10n::percent(double fraction) const { return percentage(fraction) + u("%"); }

QString L10n::artworkHighlightSourceBasis(ArtworkHighlightSourceBasis basis) const {
    // This switch and the other enum lookups below have no default, so a compiler can warn when a
    // new enumerator has no text. A value that matches no case falls through to the empty string
    // at the end, which a widget would show as a blank label.
    switch (basis) {
    case ArtworkHighlightSourceBasis::verifiedInstitutional:
        return pick("Verified institutional source", "確認済みの所蔵館・研究資料");
    case ArtworkHighlightSourceBasis::officialRecord: return pick("Official collection record", "公式作品記録");
    case ArtworkHighlightSourceBasis::primaryRecord: return pick("Primary object record", "作品の一次記録");
    case ArtworkHighlightSourceBasis::scholarlyReference:
        return pick("Scholarly art-history reference", "学術的な美術史資料");
    case ArtworkHighlightSourceBasis::catalogReference: return pick("Catalog reference", "カタログ参照");
    }
    return {};
}

QString L10n::historicalImageLicense(ArtworkLicense license) const {
    // Creative Commons names are the same in both languages and skip pick(); only the public
    // domain has a translated name.
    switch (license) {
    case ArtworkLicense::publicDomain: return pick("Public domain", "パブリックドメイン");
    case ArtworkLicense::cc0: return u("CC0");
    case ArtworkLicense::ccBy4: return u("CC BY 4.0");
    case ArtworkLicense::ccBySa3: return u("CC BY-SA 3.0");
    case ArtworkLicense::ccBySa4: return u("CC BY-SA 4.0");
    }
    return {};
}

QString L10n::artworkContextLens(ArtworkContext::LensKind lens) const {
    using K = ArtworkContext::LensKind;
    switch (lens) {
    case K::time: return pick("Time", "時代");
    case K::people: return pick("People", "登場人物");
    case K::society: return pick("Society", "社会");
    case K::place: return pick("Place", "場所");
    case K::ideas: return pick("Ideas", "思想");
    case K::making: return pick("Making", "制作");
    case K::reception: return pick("Reception", "受容");
    }
    return {};
}

QString L10n::historicalContextTopic(HistoricalContextTopic topic) const {
    // Each topic borrows the name of the matching lens, so the two sets of labels can't drift
    // apart. Renaming one of these four lenses renames the topic too.
    switch (topic) {
    case HistoricalContextTopic::time: return artworkContextLens(ArtworkContext::LensKind::time);
    case HistoricalContextTopic::society: return artworkContextLens(ArtworkContext::LensKind::society);
    case HistoricalContextTopic::making: return artworkContextLens(ArtworkContext::LensKind::making);
    case HistoricalContextTopic::reception: return artworkContextLens(ArtworkContext::LensKind::reception);
    }
    return {};
}

QString L10n::artworkRelationKind(ArtworkRelationKind kind) const {
    using K = ArtworkRelationKind;
    switch (kind) {
    case K::sharedPlaceAndPeriod: return pick("Shared place and period", "同じ場所と時期");
    case K::sameSubject: return pick("Same subject", "同じ対象");
    case K::samePerson: return pick("Same person", "同じ人物");
    case K::artistPortrait: return pick("Portrait of the artist", "画家を描いた作品");
    case K::series: return pick("Same series", "同じ連作");
    case K::companionPiece: return pick("Companion works", "対作品");
    case K::preparatoryStudy: return pick("Study and final work", "習作と完成作");
    case K::influence: return pick("Artistic influence", "影響関係");
    case K::materialComparison: return pick("Materials and surfaces", "素材と表面の比較");
    case K::colorComparison: return pick("Color comparison", "色彩の比較");
    case K::spatialComparison: return pick("Pictorial space comparison", "空間表現の比較");
    case K::gestureComparison: return pick("Gesture comparison", "身振りの比較");
    case K::gazeComparison: return pick("Gaze comparison", "視線の比較");
    }
    return {};
}

QString L10n::graphKindName(ArtHistoryTimelineConnectionKind kind) const {
    return u(ovra::graphKindName(kind, language_));
}

QString L10n::appearanceName(AppearancePreference appearance) const {
    switch (appearance) {
    case AppearancePreference::system: return pick("System", "システム");
    case AppearancePreference::light: return pick("Light", "ライト");
    case AppearancePreference::dark: return pick("Dark", "ダーク");
    }
    return {};
}

QString L10n::wallpaperTargetName(WallpaperTarget target) const {
    switch (target) {
    case WallpaperTarget::allDesktops: return pick("All Desktops", "すべてのデスクトップ");
    case WallpaperTarget::currentDesktop: return pick("Current Desktop", "現在のデスクトップ");
    }
    return {};
}

QString L10n::updateSettingsNotice(UpdateSettingsNotice notice) const {
    switch (notice) {
    case UpdateSettingsNotice::moveToApplications:
        return pick("To receive updates, move Ovra to a folder you can write to and reopen it.",
                    "アップデートを受け取るには、書き込み可能なフォルダへOvraを移動してから開き直してください。");
    // The text promises a question after one day. That delay is not set here, so the sentence has
    // to be changed together with it.
    case UpdateSettingsNotice::installsWhenOvraQuits:
        return pick(
            "Downloaded updates install when you quit Ovra. If Ovra stays open for a day, it asks to "
            "restart and install.",
            "ダウンロードしたアップデートは、Ovraを終了したときにインストールされます。終了しないまま1日"
            "たつと、再起動してインストールするか確認します。");
    }
    return {};
}

QString L10n::wallpaperApplyFailed(std::exception_ptr error) const {
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer must not
        // be rethrown, so it skips the handlers and reaches errorDescription(), which has its own
        // answer for it.
        if (error) std::rethrow_exception(error);
    } catch (const WallpaperCropError& crop) {
        // Only a failed crop blames the selected area. Any other kind of crop error is told as an
        // unusable image.
        if (crop.kind() == WallpaperCropError::Kind::croppingFailed)
            return pick("Couldn’t crop the image to the selected area.", "選択した範囲で画像を切り抜けませんでした。");
        return pick("The downloaded wallpaper image wasn’t valid. Please try again.",
                    "壁紙用の画像を読み込めませんでした。もう一度お試しください。");
    } catch (const WallpaperMatError&) {
        return pick("Couldn’t compose the wallpaper image. Please try again.",
                    "壁紙用の画像を作成できませんでした。もう一度お試しください。");
    } catch (const ImagePipelineError&) {
        // The kind of pipeline error is not looked at: each one is told as a failure to save the
        // image.
        return diskFullSentence();
    } catch (const DesktopPictureError& desktop) {
        return desktopPictureFailed(desktop.kind());
    } catch (...) {}
    // Errors caught by the empty handler above arrive here with the original pointer, so
    // errorDescription() can rethrow them and see their full type. It sends crop and mat errors
    // back to this method, so their handlers above must stay and must return; without them the two
    // methods would call each other without end.
    return errorDescription(error);
}

// Shared by wallpaperApplyFailed() and errorDescription(), so a desktop error reads the same
// whichever of them receives it. Cancelling in the desktop's own prompt has a sentence of its own,
// with no request to try again.
QString L10n::desktopPictureFailed(DesktopPictureError::Kind kind) const {
    switch (kind) {
    case DesktopPictureError::Kind::noDesktops:
        return pick("Couldn’t set the desktop picture: no desktop was found to show it.",
                    "壁紙を設定するデスクトップが見つかりませんでした。");
    case DesktopPictureError::Kind::fileMissing:
        return pick("Couldn’t set the desktop picture: the picture file no longer exists.",
                    "壁紙の画像ファイルが見つからないため、設定できませんでした。");
    case DesktopPictureError::Kind::refused:
        return pick("The desktop didn’t accept the picture. Please try again.",
                    "デスクトップが壁紙を受け付けませんでした。もう一度お試しください。");
    case DesktopPictureError::Kind::declined:
        return pick("Setting the desktop picture was cancelled.", "壁紙の設定がキャンセルされました。");
    case DesktopPictureError::Kind::timedOut:
        return pick("The desktop didn’t answer in time. Please try again.",
                    "デスクトップから応答がありませんでした。もう一度お試しください。");
    }
    return {};
}

QString L10n::diskFullSentence() const {
    return pick("Couldn’t save the wallpaper image. Check that your disk has free space.",
                "壁紙用の画像を保存できませんでした。ディスクの空き容量を確認してください。");
}

namespace {

// A short, stable code for an error kind, so a report can tell kinds apart.
QString shortCode(const char* kind, int value) {
    // This is the 32-bit FNV-1a hash, whose unsigned multiplication is meant to wrap around.
    // Changing either constant would change every code, and older reports could no longer be
    // matched.
    std::uint32_t hash = 2166136261u;
    // The cast to an unsigned byte makes the hash the same whether plain char is signed or not.
    for (const char* p = kind; *p; ++p) hash = (hash ^ std::uint8_t(*p)) * 16777619u;
    char code[32];
    // Only the low 16 bits are printed, so two kinds can, rarely, share a code. The longest result
    // is 4 hex digits, a dash, 11 characters of an int and the closing zero: 17 bytes, well within
    // the 32 of the buffer.
    std::snprintf(code, sizeof code, "%04X-%d", unsigned(hash & 0xFFFFu), value);
    return QString::fromLatin1(code);
}

}  // namespace

QString L10n::errorDescription(std::exception_ptr error) const {
    // Returns an empty string for a number without a sentence of its own, which tells the caller
    // to use the generic text. A used-up quota counts as a full disk, and a read-only file system
    // as a missing permission. The return type is spelled out because it can't be deduced from the
    // empty braces.
    const auto fromErrno = [this](int value) -> QString {
        if (value == ENOSPC || value == EDQUOT)
            return pick("There isn’t enough free space on the disk. Free some space and try again.",
                        "ディスクの空き容量が足りません。空き容量を増やしてから、もう一度お試しください。");
        if (value == EACCES || value == EPERM || value == EROFS)
            return pick("Ovra doesn’t have permission to write there. Check the folder’s permissions and try again.",
                        "書き込む権限がありません。フォルダのアクセス権を確認してから、もう一度お試しください。");
        return {};
    };
    // Used when no better sentence exists. The kind goes only into the hash, so the user sees a
    // code and never the type name itself.
    const auto generic = [this](const char* kind, int value) {
        return (isJapanese() ? u("問題が発生しました。もう一度お試しください。（コード ")
                             : u("Something went wrong. Please try again. (code ")) +
               shortCode(kind, value) + (isJapanese() ? u("）") : u(")"));
    };
    // Handlers are tried from top to bottom, so the specific types must stay above
    // std::system_error, and that above std::exception, its base class. Moved higher, a general
    // handler would swallow the errors below it and turn their sentences into generic codes.
    try {
        if (!error) return generic("none", 0);
        std::rethrow_exception(error);
    } catch (const RemoteImagePipelineError& pipeline) {
        return imageFailed(pipeline.kind(), pipeline.statusCode());
    } catch (const RemoteImageTransportError& transport) {
        return transportFailed(transport.code());
    } catch (const ImagePipelineError&) {
        return diskFullSentence();
    } catch (const WallpaperCropError& crop) {
        // The crop sentences live in wallpaperApplyFailed(), so the error is wrapped again and
        // handed over. That method catches this type itself and does not come back here. The mat
        // error below takes the same path.
        return wallpaperApplyFailed(std::make_exception_ptr(crop));
    } catch (const WallpaperMatError& mat) {
        return wallpaperApplyFailed(std::make_exception_ptr(mat));
    } catch (const DesktopPictureUnavailableError&) {
        return pick("Ovra can’t set the desktop picture in this desktop environment.",
                    "このデスクトップ環境では、Ovraからデスクトップピクチャを設定できません。");
    } catch (const DesktopPictureError& desktop) {
        return desktopPictureFailed(desktop.kind());
    } catch (const CancellationError&) {
        // Cancellation reaches this point as two unrelated types, one from the image pipeline and
        // one from the asynchronous steps; both get the same sentence.
        return wallpaperApplyInterrupted();
    } catch (const async::CancelledError&) {
        return wallpaperApplyInterrupted();
    } catch (const std::system_error& system) {
        // Error numbers have a meaning only within their category. The comparison with errno
        // values is therefore limited to the two standard ones, as an equal number from another
        // category could mean something else entirely.
        if (system.code().category() == std::generic_category() || system.code().category() == std::system_category()) {
            if (QString sentence = fromErrno(system.code().value()); !sentence.isEmpty()) return sentence;
        }
        // typeid on a reference to a polymorphic class names the actual derived type, so different
        // exceptions get different codes. The names are up to the compiler, so codes compare only
        // between builds that name types alike.
        return generic(typeid(system).name(), system.code().value());
    } catch (const std::exception& other) {
        return generic(typeid(other).name(), 0);
    } catch (...) {
        // Catches objects that do not derive from std::exception; nothing is known about them, so
        // a fixed word stands in for the type name.
        return generic("unknown", 0);
    }
}

QString L10n::connectionFailed(int statusCode) const {
    // A status of 503 appears as "(status 503)". Zero or less means that no HTTP answer came, and
    // the sentence leaves the number out.
    if (statusCode > 0)
        return isJapanese() ? u("サーバーに接続できませんでした（ステータス ") + QString::number(statusCode) +
                                  u("）。接続を確認して、もう一度お試しください。")
                            : u("Couldn’t reach the server (status ") + QString::number(statusCode) +
                                  u("). Check your connection and try again.");
    return pick("Couldn’t reach the server. Check your connection and try again.",
                "サーバーに接続できませんでした。接続を確認して、もう一度お試しください。");
}

QString L10n::imageFailed(RemoteImagePipelineError::Kind kind, int statusCode) const {
    switch (kind) {
    case RemoteImagePipelineError::Kind::badResponse:
        // 404 and 410 say that the picture itself is gone, so advice to check the connection would
        // mislead. Any other status, such as 503, goes to connectionFailed() with its number. The
        // remaining kinds ignore the status.
        if (statusCode == 404 || statusCode == 410)
            return pick("The picture is no longer on the image server.", "画像サーバーにこの画像がありません。");
        return connectionFailed(statusCode);
    case RemoteImagePipelineError::Kind::invalidImageData:
        return pick("The server didn’t send a picture Ovra can use. Please try again later.",
                    "サーバーから使える画像が届きませんでした。しばらくしてから、もう一度お試しください。");
    case RemoteImagePipelineError::Kind::decodeFailed:
        return pick("The picture arrived damaged and couldn’t be shown. Please try again.",
                    "画像が壊れていたため表示できませんでした。もう一度お試しください。");
    case RemoteImagePipelineError::Kind::missingPersistentSource:
        return pick("Couldn’t keep a copy of the picture on disk. Please try again.",
                    "画像をディスクに保存できませんでした。もう一度お試しください。");
    }
    // Covers a kind without a case, so that a failed picture always has some sentence, unlike the
    // name lookups, which return an empty string.
    return connectionFailed(statusCode);
}

QString L10n::transportFailed(int networkError) const {
    // The code travels as a plain int, so that it can be carried without Qt's types, and is turned
    // back into Qt's enum here. A number that is no known enumerator is harmless and lands in the
    // default.
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::TimeoutError:
    // Qt reports a reply ended by abort() with this code, so an aborted request reads like a
    // timeout.
    case QNetworkReply::OperationCanceledError:
        return pick("The server took too long to answer. Check your connection and try again.",
                    "サーバーの応答に時間がかかりすぎました。接続を確認して、もう一度お試しください。");
    case QNetworkReply::SslHandshakeFailedError:
        return pick("Couldn’t make a secure connection to the server. Please try again later.",
                    "サーバーと安全に接続できませんでした。しばらくしてから、もう一度お試しください。");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return pick("Couldn’t reach the server through the proxy. Check your proxy settings.",
                    "プロキシ経由でサーバーに接続できませんでした。プロキシの設定を確認してください。");
    // Covers the rest, for example an unknown host. The failure lies below HTTP, so 0 is passed
    // and no status is shown.
    default: return connectionFailed(0);
    }
}

QString L10n::catalogLoadFailed() const {
    return pick("Couldn’t load the artwork catalog. Please reinstall Ovra.",
                "作品カタログを読み込めませんでした。Ovraを再インストールしてください。");
}

QString L10n::preferencesRecovered(std::int64_t likes, std::int64_t settings, const QString& damagedCopy) const {
    // With nothing recovered, the list built below would be empty and leave a gap in the sentence,
    // so this case has its own text. Both counts are expected to be zero or more.
    if (likes == 0 && settings == 0) {
        return isJapanese()
                   ? u("設定ファイルが破損していて読み取れなかったため、初期設定で起動しました。破損したファイルは ") +
                         damagedCopy + u(" に保存してあります。")
                   : u("The settings file was damaged and nothing in it could be read, so Ovra started with "
                       "its default settings. The damaged copy was kept at ") +
                         damagedCopy + u(".");
    }
    if (isJapanese()) {
        // Builds the list from the parts that are above zero and joins them with と only when both
        // exist: 2 likes and 3 settings give "お気に入り2件と設定3件".
        QString recovered;
        if (likes > 0) recovered += u("お気に入り") + number(likes) + u("件");
        if (likes > 0 && settings > 0) recovered += u("と");
        if (settings > 0) recovered += u("設定") + number(settings) + u("件");
        return u("設定ファイルが破損していました。") + recovered + u("を復元しました。破損したファイルは ") +
               damagedCopy + u(" に保存してあります。");
    }
    QString recovered;
    // Each noun takes its plural from its own count: 1 like and 3 settings give "1 liked artwork
    // and 3 settings", while 0 likes and 1 setting give just "1 setting".
    if (likes > 0) recovered += number(likes) + (likes == 1 ? u(" liked artwork") : u(" liked artworks"));
    if (likes > 0 && settings > 0) recovered += u(" and ");
    if (settings > 0) recovered += number(settings) + (settings == 1 ? u(" setting") : u(" settings"));
    return u("The settings file was damaged. Ovra recovered ") + recovered + u("; the damaged copy was kept at ") +
           damagedCopy + u(".");
}

// Also the text for both cancellation types in errorDescription(), so the wording must fit any
// cancelled change and not name a cause.
QString L10n::wallpaperApplyInterrupted() const {
    return pick("Setting the wallpaper was interrupted. Please try again.",
                "壁紙の設定が中断されました。もう一度お試しください。");
}

}  // namespace ovra
