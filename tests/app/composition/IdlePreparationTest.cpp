#include "composition/IdlePreparation.hpp"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

struct PreparationRecorder {
    std::atomic<int> backgroundRuns{0};
    std::atomic<bool> backgroundOffGuiThread{false};
    std::vector<std::string> steps;
    bool stepsOnGuiThread = true;

    IdlePreparation::Work work() {
        IdlePreparation::Work w;
        QThread* gui = QThread::currentThread();
        w.background = [this, gui] {
            backgroundOffGuiThread = QThread::currentThread() != gui;
            ++backgroundRuns;
        };
        for (const char* name : {"timeline", "graph"}) {
            w.steps.push_back([this, gui, name] {
                stepsOnGuiThread = stepsOnGuiThread && QThread::currentThread() == gui;
                steps.emplace_back(name);
            });
        }
        return w;
    }
};

TEST(IdlePreparation, RunsAfterTheFirstPaintInTheBackgroundThenEachStepOnTheGuiThread) {
    PreparationRecorder recorder;
    QWidget window;
    window.resize(200, 100);
    auto* preparation = new IdlePreparation(&window, recorder.work(), 0ms);
    // Nothing before the window has painted.
    QApplication::processEvents();
    EXPECT_FALSE(preparation->started());
    EXPECT_EQ(recorder.backgroundRuns.load(), 0);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(fixtures::waitFor([&] { return preparation->finished(); }));
    EXPECT_EQ(recorder.backgroundRuns.load(), 1);
    EXPECT_TRUE(recorder.backgroundOffGuiThread.load());
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"timeline", "graph"}));
    EXPECT_TRUE(recorder.stepsOnGuiThread);

    // Later frames start nothing again.
    window.repaint();
    QApplication::processEvents();
    EXPECT_EQ(recorder.backgroundRuns.load(), 1);
    EXPECT_EQ(recorder.steps.size(), 2u);
}

TEST(IdlePreparation, AWindowClosedBeforeTheQuietMomentPreparesNothing) {
    PreparationRecorder recorder;
    QWidget window;
    window.resize(200, 100);
    auto* preparation = new IdlePreparation(&window, recorder.work(), 0ms);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Closed before the event loop turns after the frame.
    window.repaint();
    window.close();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(preparation->started());
    EXPECT_EQ(recorder.backgroundRuns.load(), 0);
    EXPECT_TRUE(recorder.steps.empty());
}

}  // namespace
}  // namespace ovra
