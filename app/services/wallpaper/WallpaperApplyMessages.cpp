#include "services/wallpaper/WallpaperApplyMessages.hpp"

#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperImageSource.hpp"

namespace ovra {

namespace {

struct Text {
    const char* english;
    const char* japanese;
};

QString pick(const Text& text, AppLanguage language)
{
    return QString::fromUtf8(language == AppLanguage::japanese ? text.japanese : text.english);
}

constexpr Text notPersisted{"Couldn’t save the wallpaper image. Check that your disk has free space.",
                            "壁紙用の画像を保存できませんでした。ディスクの空き容量を確認してください。"};
constexpr Text invalidImageData{"The downloaded wallpaper image wasn’t valid. Please try again.",
                                "壁紙用の画像を読み込めませんでした。もう一度お試しください。"};
constexpr Text croppingFailed{"Couldn’t crop the image to the selected area.",
                              "選択した範囲で画像を切り抜けませんでした。"};
constexpr Text renderingFailed{"Couldn’t compose the wallpaper image. Please try again.",
                               "壁紙用の画像を作成できませんでした。もう一度お試しください。"};
constexpr Text unsupportedDesktop{"Couldn’t set the desktop picture: this desktop environment isn’t supported.",
                                  "このデスクトップ環境では壁紙を設定できません。"};
constexpr Text noDesktops{"Couldn’t set the desktop picture: no desktop was found to show it.",
                          "壁紙を設定するデスクトップが見つかりませんでした。"};
constexpr Text fileMissing{"Couldn’t set the desktop picture: the picture file no longer exists.",
                           "壁紙の画像ファイルが見つからないため、設定できませんでした。"};
constexpr Text refused{"The desktop didn’t accept the picture. Please try again.",
                       "デスクトップが壁紙を受け付けませんでした。もう一度お試しください。"};
constexpr Text declined{"Setting the desktop picture was cancelled.", "壁紙の設定がキャンセルされました。"};
constexpr Text timedOut{"The desktop didn’t answer in time. Please try again.",
                        "デスクトップから応答がありませんでした。もう一度お試しください。"};

const Text& desktopText(DesktopPictureError::Kind kind)
{
    switch (kind) {
    case DesktopPictureError::Kind::unsupportedDesktop: return unsupportedDesktop;
    case DesktopPictureError::Kind::noDesktops: return noDesktops;
    case DesktopPictureError::Kind::fileMissing: return fileMissing;
    case DesktopPictureError::Kind::refused: return refused;
    case DesktopPictureError::Kind::declined: return declined;
    case DesktopPictureError::Kind::timedOut: return timedOut;
    }
    return refused;
}

}  // namespace

QString wallpaperApplyFailedMessage(const std::exception_ptr& error, AppLanguage language)
{
    try {
        std::rethrow_exception(error);
    } catch (const WallpaperNotPersistedError&) {
        return pick(notPersisted, language);
    } catch (const CropError& e) {
        return pick(e.kind() == CropError::Kind::invalidImageData ? invalidImageData : croppingFailed, language);
    } catch (const MatError&) {
        return pick(renderingFailed, language);
    } catch (const DesktopPictureError& e) {
        return pick(desktopText(e.kind()), language);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace ovra
