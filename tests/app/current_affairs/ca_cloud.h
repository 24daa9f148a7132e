/*
 * Test fixture that starts the cloud app before each test and waits until auth state is known, so
 * no test races the first sign-in check. It shuts the app down afterwards. createUser blocks until
 * an account with a fixed password exists.
 */
#pragma once
// The embedded backend on the test's own data directory (no sample content).
#include <QCoroTask>

#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#include "support/fixture.h"

namespace zv::test {

class KindsCloudTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        QCoro::waitFor(cloud::initializeApp());
        ASSERT_TRUE(cloud::isInitialized());
        ASSERT_TRUE(waitFor([] { return cloud::Auth::instance().stateKnown(); }));
    }
    void TearDown() override
    {
        cloud::shutdownApp();
        ZTest::TearDown();
    }
    cloud::User createUser(const QString& email = QStringLiteral("candidate@example.com"))
    {
        return QCoro::waitFor(cloud::Auth::instance().createUserWithEmailAndPassword(email, QStringLiteral("secret123")));
    }
};

} // namespace zv::test
