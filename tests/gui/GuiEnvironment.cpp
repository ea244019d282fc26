// One QApplication for the whole test run, on the offscreen platform: the tests never need a
// display and never wait for a user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

  private:
    int argc_ = 1;
    char name_[16] = "test_gui";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

// A test's pending waits end with it: they refer to its objects.
class StopWaits : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!qApp) return;
        for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("qzWhen"), Qt::FindDirectChildrenOnly)) {
            t->stop();
            t->deleteLater();
        }
    }
};

class QtEnvironmentWithListener : public QtEnvironment {
  public:
    void SetUp() override {
        QtEnvironment::SetUp();
        ::testing::UnitTest::GetInstance()->listeners().Append(new StopWaits);
    }
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironmentWithListener);

}  // namespace
