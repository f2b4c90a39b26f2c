// KDE Plasma and the desktop portal against fake services on a private bus.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "services/wallpaper/DesktopPictureBackendSelection.hpp"
#include "services/wallpaper/KdeDesktopPictureBackend.hpp"
#include "services/wallpaper/KdeWallpaperScript.hpp"
#include "services/wallpaper/PortalDesktopPictureBackend.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperTestSupport.hpp"

namespace ovra {
namespace {

using namespace ovra::fixtures;

// Takes the place of the Plasma shell on the private bus. It runs no script: it stores the text
// and returns a prepared answer, so the tests judge the script by its text and the backend by how
// it reads the answer.
class FakePlasmaShell : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    // Holds the scripts in order of arrival, so `back()` is the latest and the size tells whether
    // a call reached the shell.
    QStringList scripts;
    QString answer;
    // As long as this is not empty, a call is answered with a D-Bus error of this name.
    QString errorName;

public slots:
    QString evaluateScript(const QString& script) {
        scripts << script;
        // Once an error reply is sent, Qt drops the slot's return value, so the caller sees the
        // error and not `answer`.
        if (!errorName.isEmpty()) sendErrorReply(errorName, "Could not set the wallpaper: the layout is locked");
        return answer;
    }
};

// Takes the place of the desktop portal. As in the real protocol, a call has two results: the
// reply returns the path of a request object, and a later Response signal on that path carries the
// outcome. The fields let a test choose the outcome and see what was received.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")

public:
    explicit FakePortal(QDBusConnection connection) : connection_(connection) {}
    std::optional<uint> response = 0u;  // none: never answers
    QByteArray receivedBytes;
    QString receivedTarget;
    QVariantMap receivedOptions;
    bool refuseCall = false;

public slots:
    QDBusObjectPath SetWallpaperFile(const QString&, const QDBusUnixFileDescriptor& fd, const QVariantMap& options) {
        receivedOptions = options;
        char target[4096] = {};
        // The link in /proc names the file behind the received descriptor, which shows which file
        // the client opened although no path was sent.
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd.fileDescriptor());
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        // `readlink` adds no terminating zero and returns -1 on failure, so the text is cut to the
        // returned length, or left empty on failure.
        receivedTarget = QString::fromUtf8(target, n > 0 ? int(n) : 0);
        QFile file;
        // The QFile closes its handle, and the descriptor in `fd` is closed by its own object.
        // Each needs its own number, hence the `dup`; without it the same one would be closed
        // twice.
        if (file.open(::dup(fd.fileDescriptor()), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            receivedBytes = file.readAll();
        }
        // A refused call ends here, so no Response signal follows, whatever `response` holds.
        if (refuseCall) {
            sendErrorReply(QDBusError::AccessDenied, "not allowed");
            return {};
        }
        // The path is built from the caller's bus name and the token it sent, so the client can
        // work out the same path and listen on it before the reply arrives.
        const QString path =
            PortalDesktopPictureBackend::requestPath(message().service(), options.value("handle_token").toString());
        if (response) {
            // Copied now because the timer runs after this method has returned, when a test may
            // have changed `response`.
            const uint code = *response;
            // The timer fires only after control is back in the event loop, so the reply with the
            // request path leaves before the signal. With `this` as context, the callback is
            // dropped if the fake is destroyed first.
            QTimer::singleShot(0, this, [this, path, code] {
                auto signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
                signal << code << QVariantMap();
                connection_.send(signal);
            });
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection connection_;
};

// The JSON literal assigned to `name` in a script, decoded.
std::optional<std::string> scriptLiteral(const QString& script, const QString& name) {
    // With the multiline option `^` and `$` match at each line. The greedy group runs to the last
    // semicolon of the line, so semicolons inside the literal, as in "; evil(); ", stay part of
    // it.
    const QRegularExpression line("^var " + name + " = (.*);$", QRegularExpression::MultilineOption);
    const auto match = line.match(script);
    if (!match.hasMatch()) return std::nullopt;
    // Exceptions are turned off here, so text that is not valid JSON gives a discarded value and
    // thus no result.
    const auto parsed = nlohmann::json::parse(match.captured(1).toStdString(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    // Dumping the parsed value again evens out spacing, so `["1", "7"]` and `["1","7"]` compare as
    // equal.
    return parsed.dump();
}

TEST(KdeWallpaperScript, OutsideTextsEnterOnlyAsInertJsonLiterals) {
    // Pasted in raw, several of these would end the string literal or break its line; U+2028
    // counts as a line end in older JavaScript.
    const QStringList hostile{"plain",
                              "with \"quote\"",
                              "back\\slash",
                              "line\nbreak",
                              "\"; evil(); \"",
                              QString::fromUtf8("sep\u2028arator"),
                              "</script>'single'"};
    const QString baseline = KdeWallpaperScript::setting("", {});
    for (const QString& text : hostile) {
        const QString script = KdeWallpaperScript::setting(text, {text});
        EXPECT_EQ(scriptLiteral(script, "uri"), nlohmann::json(text.toStdString()).dump()) << text.toStdString();
        EXPECT_EQ(scriptLiteral(script, "ids"), nlohmann::json::array({text.toStdString()}).dump());
        // Only the two literal lines differ from the script for empty values.
        QStringList lines = script.split('\n'), base = baseline.split('\n');
        // A raw line break in a text would add a line to the script, so the count is compared
        // first. That also keeps the index into `base` valid in the loop.
        ASSERT_EQ(lines.size(), base.size()) << text.toStdString();
        // Starts at 2 because the first two lines hold the `uri` and `ids` literals, which are
        // meant to differ.
        for (int i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], base[i]);
    }
}

// Connects the KDE backend to the fake shell over a private bus, so the calls go through real
// D-Bus messages without reaching the user's own shell.
class Plasma : public ::testing::Test {
protected:
    PrivateSessionBus bus;
    FakePlasmaShell shell;
    QTemporaryDir root;
    QString picture;
    // Being the last member it is destroyed first, while the bus, the fake shell and the folder
    // still exist.
    std::unique_ptr<KdeDesktopPictureBackend> kde;

    void SetUp() override {
        // A skip in SetUp also skips the test body, so the tests can rely on `kde` being set.
        if (!bus.isRunning()) GTEST_SKIP() << "dbus-daemon missing";
        auto service = bus.serviceConnection();
        ASSERT_TRUE(service.registerService("org.kde.plasmashell"));
        ASSERT_TRUE(service.registerObject("/PlasmaShell", &shell, QDBusConnection::ExportAllSlots));
        QDir().mkpath(root.filePath("a \"b\" \\ c"));
        picture = writeImage(solidImage(8, 8, Qt::red), root.filePath("a \"b\" \\ c/pic.jpg"), "JPEG");
        kde = std::make_unique<KdeDesktopPictureBackend>(bus.connection());
    }
};

TEST_F(Plasma, ListsContainmentsOfTheScopeWithTheirPictures) {
    // The first entry checks that the id gets the prefix "kde:", that the screen number becomes
    // text and that %20 in the image is decoded. The second has an empty image, which must be
    // reported as no picture and not as an empty path.
    shell.answer = R"([{"id":"1","screen":0,"activity":"act-a","image":"file:///home/u/x%20y.png"},)"
                   R"({"id":"7","screen":1,"activity":"act-a","image":""}])";
    for (auto scope : {DesktopScope::allDesktops, DesktopScope::currentDesktop}) {
        auto listed = kde->desktops(scope);
        waitFor(listed);
        const auto desktops = async::take(listed);
        ASSERT_EQ(desktops.size(), 2u);
        EXPECT_EQ(desktops[0], (DesktopPicture{"kde:1", "0", "act-a", QString("/home/u/x y.png")}));
        EXPECT_EQ(desktops[1], (DesktopPicture{"kde:7", "1", "act-a", std::nullopt}));
        // The current desktop is the current activity, filtered in the shell.
        const bool current = scope == DesktopScope::currentDesktop;
        // The fake returns both entries for either scope, so only the flag in the script text can
        // show that the scope was passed on.
        EXPECT_EQ(shell.scripts.back().contains("var onlyCurrent = true;"), current);
        EXPECT_TRUE(shell.scripts.back().contains("d.activity != current"));
    }
}

TEST_F(Plasma, SetsThePathIntactAndReportsEachContainment) {
    shell.answer = R"([{"id":"1","ok":true,"error":""},{"id":"7","ok":false,"error":"Error: locked"}])";
    // "gnome" is not an id of this backend: it appears neither in the script's ids nor among the
    // outcomes. The two others lose their prefix, go out in one script and get it back in the
    // result.
    auto written = kde->setPicture(picture, {"kde:1", "kde:7", "gnome"});
    waitFor(written);
    EXPECT_EQ(async::take(written),
              (std::vector<DesktopWriteOutcome>{{"kde:1", true, {}}, {"kde:7", false, "Error: locked"}}));
    ASSERT_EQ(shell.scripts.size(), 1);
    const auto uri = scriptLiteral(shell.scripts.back(), "uri");
    ASSERT_TRUE(uri);
    // Two encodings are undone in turn: the JSON literal gives the URI, and the URI gives the path
    // with its quotes and backslash.
    const QString decoded = QString::fromStdString(nlohmann::json::parse(*uri).get<std::string>());
    EXPECT_EQ(QUrl(decoded).toLocalFile(), picture);
    EXPECT_EQ(scriptLiteral(shell.scripts.back(), "ids"), R"(["1","7"])");
}

TEST_F(Plasma, AnErrorReplyOrAMissingFileIsAnError) {
    shell.errorName = "org.kde.PlasmaShell.Error";
    auto written = kde->setPicture(picture, {"kde:1"});
    waitFor(written);
    try {
        async::take(written);
        FAIL();
    } catch (const DesktopPictureError& e) {
        EXPECT_EQ(e.kind(), DesktopPictureError::Kind::refused);
        // The shell's own message has to survive in the detail, so that the reason is not lost.
        EXPECT_TRUE(e.detail().contains("locked")) << e.detail().toStdString();
    }
    // With the shell answering normally again, the next failure can only come from the missing
    // file.
    shell.errorName.clear();
    const auto before = shell.scripts.size();
    auto missing = kde->setPicture(root.filePath("gone.jpg"), {"kde:1"});
    waitFor(missing);
    EXPECT_TRUE(failureOf(missing));
    EXPECT_EQ(shell.scripts.size(), before);  // nothing reached the shell
}

// Connects the portal backend to the fake portal over a private bus. Each test sets the fake's
// fields first and then calls `set`, because the fake reads them when the call arrives.
class Portal : public ::testing::Test {
protected:
    PrivateSessionBus bus;
    // QDBusConnection has no default constructor, so the member needs some value until SetUp
    // assigns the service connection.
    QDBusConnection service{QString()};
    std::unique_ptr<FakePortal> portal;
    QTemporaryDir root;
    QString picture;

    void SetUp() override {
        if (!bus.isRunning()) GTEST_SKIP() << "dbus-daemon missing";
        service = bus.serviceConnection();
        // The descriptor type must be known before the fake is exported, or
        // its introspection leaves SetWallpaperFile out.
        qRegisterMetaType<QDBusUnixFileDescriptor>();
        // The fake sends its signals over the same connection it is exported on, so they come from
        // the sender that also answers the call.
        portal = std::make_unique<FakePortal>(service);
        ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
        ASSERT_TRUE(
            service.registerObject("/org/freedesktop/portal/desktop", portal.get(), QDBusConnection::ExportAllSlots));
        QDir().mkpath(root.filePath("a \"b\" \\ c"));
        picture = writeImage(solidImage(8, 8, Qt::red), root.filePath("a \"b\" \\ c/pic.jpg"), "JPEG");
    }

    // Makes a new backend with the given timeout, sends the picture and returns the future once it
    // has finished. The backend stays in the member, so a test can still question it afterwards.
    QFuture<std::vector<DesktopWriteOutcome>> set(int timeoutMs = 10000) {
        backend = std::make_unique<PortalDesktopPictureBackend>(bus.connection(), timeoutMs);
        auto future = backend->setPicture(picture, {"portal"});
        waitFor(future);
        return future;
    }
    std::unique_ptr<PortalDesktopPictureBackend> backend;
};

TEST_F(Portal, OnlyResponseZeroIsSuccessAndTheFileArrivesAsAnOpenDescriptor) {
    auto future = set();
    EXPECT_EQ(async::take(future), (std::vector<DesktopWriteOutcome>{{"portal", true, {}}}));
    // The path, including quotes and backslash, must match exactly; a descriptor needs no URI
    // encoding.
    EXPECT_EQ(portal->receivedTarget, picture);
    EXPECT_EQ(portal->receivedBytes, readAll(picture));
    EXPECT_EQ(portal->receivedOptions.value("set-on").toString(), "background");
    EXPECT_FALSE(portal->receivedOptions.value("show-preview").toBool());
    // The portal can set a picture but not tell which one is shown, and the backend has to say so.
    EXPECT_FALSE(backend->reportsPictures());
}

TEST_F(Portal, OtherResponsesErrorRepliesAndSilenceAreErrors) {
    struct Case {
        const char* name;
        std::optional<uint> response;
        bool refuseCall;
        int timeoutMs;
        DesktopPictureError::Kind kind;
    };
    // Codes 1 and 2 both mean declined. The "error reply" row has response 0 and must still fail,
    // because the call itself is refused before any signal. In the last row the call succeeds but
    // no signal follows, so the 50 ms limit ends the wait.
    for (const Case& c : {Case{"cancelled", 1u, false, 10000, DesktopPictureError::Kind::declined},
                          Case{"other", 2u, false, 10000, DesktopPictureError::Kind::declined},
                          Case{"error reply", 0u, true, 10000, DesktopPictureError::Kind::refused},
                          Case{"no answer", std::nullopt, false, 50, DesktopPictureError::Kind::timedOut}}) {
        portal->response = c.response;
        portal->refuseCall = c.refuseCall;
        auto future = set(c.timeoutMs);
        try {
            async::take(future);
            // Unlike `FAIL`, this does not leave the function, so the remaining rows still run.
            ADD_FAILURE() << c.name << " counted as success";
        } catch (const DesktopPictureError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
        }
    }
}

TEST_F(Portal, APortalChosenWithoutAskingChecksItsInterfaceBeforeTheFirstPicture) {
    backend = std::make_unique<PortalDesktopPictureBackend>(bus.connection(), 10000);
    // Has to come before the first picture, since it is that call which waits for the interface
    // check.
    backend->checkInterfaceBeforeUse();
    // The first round includes the check, the second comes after it, and both must reach the
    // portal and succeed.
    for (int i = 0; i < 2; ++i) {
        auto future = backend->setPicture(picture, {"portal"});
        waitFor(future);
        EXPECT_EQ(async::take(future), (std::vector<DesktopWriteOutcome>{{"portal", true, {}}}));
    }
}

// Where nothing else matches, the portal is chosen without being asked (a
// portal that is slow to answer cannot hold up the start); it learns on its
// first picture that it lacks the wallpaper interface, which fails as "no
// desktop picture backend".
TEST(SessionBackendChoice, ThePortalIsNotAskedBeforeItIsUsed) {
    PrivateSessionBus bus;
    if (!bus.isRunning()) GTEST_SKIP() << "dbus-daemon missing";
    QDBusConnection service = bus.serviceConnection();
    // An object without the wallpaper interface: the portal's name and path exist on the bus, but
    // the method to set a picture does not.
    QObject withoutWallpaper;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &withoutWallpaper,
                                       QDBusConnection::ExportAllContents));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end for the tests that run later.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    // This name matches no desktop with a backend of its own, which leaves the portal as the
    // choice.
    qputenv("XDG_CURRENT_DESKTOP", "Unknown");

    auto backend = makeSessionDesktopPictureBackend(bus.connection());
    ASSERT_TRUE(backend);
    // The portal is chosen here although it cannot set a picture, which shows that the choice did
    // not depend on its interface.
    EXPECT_EQ(backend->name(), "portal");

    QTemporaryDir root;
    const QString picture = writeImage(solidImage(8, 8, Qt::red), root.filePath("pic.jpg"), "JPEG");
    auto future = backend->setPicture(picture, {"portal"});
    waitFor(future);
    // Only the first use brings the error to light, and it arrives through the future, not from
    // the call.
    EXPECT_THROW(async::take(future), DesktopPictureUnavailableError);

    // An unset variable reads as null, while one set to an empty text does not, so each is
    // restored to the state it had.
    if (desktop.isNull())
        qunsetenv("XDG_CURRENT_DESKTOP");
    else
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    service.unregisterService("org.freedesktop.portal.Desktop");
    service.unregisterObject("/org/freedesktop/portal/desktop");
}

}  // namespace
}  // namespace ovra

#include "KdeAndPortalBackendTest.moc"
